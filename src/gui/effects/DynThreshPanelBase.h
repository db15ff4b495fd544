#pragma once

#include <functional>

#include "gui/lookandfeel/QxCLAF_Numbox3.h"
#include "gui/rack/FX_UnitPanelBase.h"
#include "gui/widgets/QxPathLayers.h"

/** What the Compressor and Gate panels share: a display of the threshold curve that follows the
    panel's threshold and ratio, the "Attack" and "Release" number boxes with their painted
    captions, and the delayed pushes that keep the display in line (after construction, after
    the panel shows, after it is enabled, after an undo or redo).

    A subclass adds its display as a child, calls initChrome() in its constructor and
    attachTimes() when it binds, and says what a push hands to its display. Message thread
    only. */
class DynThreshPanelBase : public FX_UnitPanelBase
{
public:
    DynThreshPanelBase (int unitId, juce::String title, juce::ValueTree& unitTree, juce::UndoManager& undoManager,
                        MasterData& masterData);
    ~DynThreshPanelBase() override;

    void enablementChanged() override;
    void undoRedoTrigged() override;

    /** Hands the panel's threshold and ratio to the display (counted in numPushes). */
    void pushToDisplay();

    static constexpr juce::uint32 labelColour = 0xffeeeeee;
    static constexpr int shownDelayMs = 1000, enabledDelayMs = 100;

    juce::SharedResourcePointer<QxCLAF_Numbox3> numboxLaf;
    QxStaticPath labelPath;
    juce::Slider attackSlider, releaseSlider;
    int numPushes = 0;

protected:
    /** Adds the decoration and caption paths and the display, sets up the two number boxes under
        their names, and schedules the first push startupDelayMs from now. */
    void initChrome (juce::Component& display, const juce::String& attackName, const juce::String& releaseName, int numLines,
                     int startupDelayMs);

    /** Binds the number boxes to their properties, with their texts and value pop-ups. */
    void attachTimes (const juce::String& attackKey, float attackDefault, const juce::String& releaseKey, float releaseDefault,
                      std::function<juce::String (double)> attackText, std::function<juce::String (double)> releaseText);

    /** Shows the captions and enables the number boxes exactly while the unit is on; returns the
        power state. */
    bool showTimesForPower();

    /** Schedules a push shownDelayMs after the panel shows. */
    void pushWhenShown();

    /** What a push hands to the display. */
    virtual void sendToDisplay() = 0;

private:
    JUCE_DECLARE_NON_COPYABLE (DynThreshPanelBase)
};

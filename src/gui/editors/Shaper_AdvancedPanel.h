#pragma once

#include <memory>

#include <juce_audio_processors/juce_audio_processors.h>

#include "ShapeEditPanel.h"
#include "ShaperEditCtrlPanel.h"
#include "addDelButtonOption.h"
#include "gui/lookandfeel/QxCLAF_IconButton.h"
#include "gui/lookandfeel/QxCLAF_Label.h"
#include "gui/modulation/ShaperPosPanel.h"
#include "gui/widgets/SharedFuncs.h"

class MasterData;

/** The curve editor of one shaper unit, laid over the routing strip: the canvas on the left with
    the playback-position strip under it, and on the right the control column (dice), the
    add/delete option and its hint below it, and the close button in the corner. It watches the
    unit panel that opened it and closes itself (through the main panel) when that panel goes or
    the close button is clicked. Draws nothing itself. Message thread only. */
class Shaper_AdvancedPanel : public QxGuiBase,
                             public juce::Value::Listener,
                             public juce::MultiTimer,
                             public juce::ComponentListener
{
public:
    Shaper_AdvancedPanel (juce::AudioProcessorValueTreeState& apvts, juce::ValueTree& unitTree, juce::UndoManager& undoManager,
                          MasterData& masterData, int unitId, juce::Component& unitPanel);
    ~Shaper_AdvancedPanel() override;

    /** Asks the main panel among the ancestors to close this window, which deletes it. */
    void closePanel();

    void resized() override;
    void valueChanged (juce::Value&) override {}
    void timerCallback (int) override {}
    void componentBeingDeleted (juce::Component&) override;

    int getUnitId() const noexcept { return unitId; }
    juce::UndoManager& getUndoManager() noexcept { return undoManager; }

    /** The playback-position strip under the canvas. */
    ShaperPosPanel& getPositionStrip() noexcept { return positionStrip; }

    juce::SharedResourcePointer<QxCLAF_Label> labelLaf;
    juce::SharedResourcePointer<QxCLAF_IconButton> iconLaf;
    juce::SharedResourcePointer<SharedFuncs> sharedFuncs;

    juce::Label hintLabel;
    ShapeEditPanel editPanel;
    juce::TextButton closeButton;
    ShaperEditCtrlPanel ctrlPanel;
    ShaperPosPanel positionStrip;
    addDelButtonOption addDelOption;

    static constexpr const char* hintText = "to add/delete a control point. You can't delete the first one.";

private:
    const int unitId;
    const juce::Identifier curveTreeType { "edtrvt" };
    juce::ValueTree unitTree;
    juce::UndoManager& undoManager;
    juce::Component::SafePointer<juce::Component> watched;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Shaper_AdvancedPanel)
};

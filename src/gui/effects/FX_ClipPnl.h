#pragma once

#include <array>

#include "ClipModeButton.h"
#include "DistPanelKit.h"
#include "gui/widgets/QxPathLayers.h"

/** The panel of the Clipper (type 30, "CLIPPER", 200 wide): the clip-curve selector beside a
    display of the selected curve's transfer function, the "HP" and "LP" number boxes in the band
    below, and the "Drive", "Gain" and "Mix" knobs.

    The curve is drawn with the unit's own clipping function and follows the mode the selector
    shows: it is rebuilt on every layout, every click and every relight (so an undo, Initialize
    or preset redraws it). While the panel is disabled, the rebuild retries every 800 ms as long
    as the panel and its parents below the top level are visible, and is done the moment the panel is enabled again;
    while its display has no room, the next layout that gives it some builds the curve. A panel
    in a collapsed lane (hidden and disabled) thus costs nothing. Message thread only. */
class FX_ClipPnl final : public FX_UnitPanelBase
{
public:
    FX_ClipPnl (int unitId, juce::String title, juce::ValueTree unitTree, juce::UndoManager& undoManager, MasterData& masterData);
    ~FX_ClipPnl() override;

    static std::unique_ptr<FX_UnitPanelBase> make (const FxPanelRow& row, int unitId, juce::ValueTree unitTree,
                                                   juce::UndoManager& undoManager, MasterData& masterData, AudioBufferQueue<float>*);

    void resized() override;

    /** Power on, unfolded, knobs at their defaults with their slots cleared, "HP" 0, "LP" 1, the
        first curve. */
    void initialize() override;
    void setAttaches (juce::ValueTree& tree) override;
    int getPnlW() const override { return panelWidth; }
    void checkMacroAssignState (std::array<int, 8>& used) override { knobs.checkMacroAssignState (used); }

    /** Enables the controls while on; the curve and the captions show while on. */
    void pwrStateChanged() override;
    void undoRedoTrigged() override;

    /** Rebuilds the curve for the selector's mode; returns whether it did (else, while disabled
        and visible, a retry is due in 800 ms unless one is pending already; hidden, or without
        room, none: enablementChanged or resized calls it again). */
    bool createShapePath();

    /** Builds the curve when the panel (or an ancestor) is enabled again. */
    void enablementChanged() override;

    static constexpr int numPoints = 1024;

    /** The transfer curve of a mode (held to 0..3) at u = (i / 1024 - 0.5) x 6, i = 0 .. 1023,
        through the unit's clipping function. */
    static std::array<float, numPoints> curveSamples (int mode);
    /** The input of point i. */
    static float inputAt (int i) noexcept { return ((float) i / (float) numPoints - 0.5f) * 2.0f * 3.0f; }

    /** The stroked curve fitted into the display's inner rectangle (empty when it has no area). */
    static juce::Path curvePath (int mode, juce::Rectangle<float> displayRect);

    static constexpr int panelWidth = 200;
    static constexpr int startupDelayMs = 300, retryDelayMs = 800;

    juce::SharedResourcePointer<QxCLAF_Numbox3> numboxLaf;
    ClipModeButton modeSelector;
    qx::dist::Knobs knobs;
    juce::Slider hpBox, lpBox;
    juce::Rectangle<float> displayRect;
    QxStaticPath curveDrawable, axesDrawable, labelDrawable;
    int rebuilds = 0;
    bool retryPending = false;

private:
    bool isVisibleUpToTheTop() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FX_ClipPnl)
};

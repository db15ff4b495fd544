#pragma once

#include <array>

#include "EnvDispPanel.h"
#include "gui/lookandfeel/QxCLAF_IconButton.h"
#include "gui/lookandfeel/QxCLAF_Numbox3.h"
#include "gui/lookandfeel/QxCLAF_RangeSlider.h"
#include "gui/rack/FX_UnitPanelBase.h"
#include "gui/rack/FxPanelTable.h"
#include "gui/widgets/MBtnPanel.h"
#include "gui/widgets/MKnobPanel.h"
#include "gui/widgets/QxPathLayers.h"

/** The panel of the Env Trig unit, a volume envelope its trigger starts: in a framed box at the
    top left the momentary trigger (on while held), at the top right the drawing of the envelope,
    below them the "Shape" (curvature) and "Gain" number bars, and at the bottom the knobs
    "Attack", "Hold", "Decay" and "Mix".

    The drawing follows the four controls that shape it: each change restarts a 3 ms timer, so a
    burst of changes redraws once; an undo or redo redraws at once. Switching the unit off leaves
    the trigger as it is. Nothing the panel does on its own writes to the unit. Message thread
    only. */
class FX_TrigEnvPnl final : public FX_UnitPanelBase,
                            public juce::Value::Listener,
                            public juce::MultiTimer
{
public:
    FX_TrigEnvPnl (int unitId, juce::String title, juce::ValueTree unitTree, juce::UndoManager& undoManager, MasterData& masterData);
    ~FX_TrigEnvPnl() override;

    /** The factory's maker for the Env Trig row. */
    static std::unique_ptr<FX_UnitPanelBase> make (const FxPanelRow& row, int unitId, juce::ValueTree unitTree,
                                                   juce::UndoManager& undoManager, MasterData& masterData, AudioBufferQueue<float>*);

    void visibilityChanged() override;
    void resized() override;

    /** A new unit's settings, with undo: on, unfolded, knobs at their defaults with empty slots,
        "Shape" and "Gain" at the middle, trigger off with empty slots. */
    void initialize() override;

    /** Binds every control to the unit's tree (the panel's own; the argument is not used). */
    void setAttaches (juce::ValueTree& tree) override;
    int getPnlW() const override { return pnlW; }

    /** The macros the knobs' slots hold; the trigger's slots are left out. */
    void checkMacroAssignState (std::array<int, 8>& used) override;

    /** Enables or disables the controls and shows or hides the labels and the drawing. Writes
        nothing; the trigger stays as it is. */
    void pwrStateChanged() override;

    /** Applies the power state and redraws the envelope from the restored values. */
    void undoRedoTrigged() override;

    /** Timer 0: one redraw of the envelope. */
    void timerCallback (int timerId) override;

    void valueChanged (juce::Value&) override;

    /** The controls inside contentArea (resized() after the base's items, unless folded). */
    void layoutContent();

    /** Copies the four controls into the drawing and rebuilds it. */
    void refreshEnvelope();

    enum Knob
    {
        attackKnob,
        holdKnob,
        decayKnob,
        mixKnob
    };

    static constexpr int panelWidth = 262;
    static constexpr int refreshTimer = 0;
    static constexpr int refreshDelayMs = 3;
    static constexpr int firstRefreshDelayMs = 100;

    juce::SharedResourcePointer<QxCLAF_IconButton> iconBtnLaf;
    juce::SharedResourcePointer<QxCLAF_RangeSlider> rangeSliderLaf;
    juce::SharedResourcePointer<QxCLAF_Numbox3> numboxLaf;

    MBtnPanel trigBtnPnl;
    std::array<MKnobPanel, 4> knobPnls;
    juce::Slider shapeSlider, gainSlider;
    QxStaticPath framePath, labelPath;
    EnvDispPanel envDisp;

    static constexpr juce::uint32 labelColour = 0xffeeeeee;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FX_TrigEnvPnl)
};

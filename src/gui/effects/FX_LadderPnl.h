#pragma once

#include "DistPanelKit.h"
#include "FxFilterDispPanel.h"
#include "LadderModeButton.h"
#include "gui/widgets/QxPathLayers.h"

/** The panel of the Ladder unit (type 25, "LADDER", 200 wide): the response display over the
    three-way type selector and the "Smooth" number box, and the "Cutoff", "Q" and "Drive" knobs.
    Dragging in the display sets Cutoff and Q. Message thread only. */
class FX_LadderPnl final : public FX_UnitPanelBase,
                           public FxFilterDispOwner
{
public:
    FX_LadderPnl (int unitId, juce::String title, juce::ValueTree unitTree, juce::UndoManager& undoManager, MasterData& masterData);
    ~FX_LadderPnl() override;

    static std::unique_ptr<FX_UnitPanelBase> make (const FxPanelRow& row, int unitId, juce::ValueTree unitTree,
                                                   juce::UndoManager& undoManager, MasterData& masterData, AudioBufferQueue<float>*);

    void resized() override;

    /** Power on, unfolded, the knobs at their defaults with their slots cleared, "Smooth" 0.3,
        "LP". */
    void initialize() override;
    void setAttaches (juce::ValueTree& tree) override;
    int getPnlW() const override { return panelWidth; }
    void checkMacroAssignState (std::array<int, 8>& used) override { knobs.checkMacroAssignState (used); }

    /** The selector, the label and the display show while on; the knobs and "Smooth" are
        enabled while on. */
    void pwrStateChanged() override;
    void undoRedoTrigged() override { pwrStateChanged(); }

    // The unit's cutoff is 20 Hz x 1100^v, the display's own axis: the default mapping holds.
    juce::Slider* filterDispFirstKnob() override { return &knobs[0].knob; }
    juce::Slider* filterDispSecondKnob() override { return &knobs[1].knob; }

    static constexpr int panelWidth = 200;
    static constexpr int startupDelayMs = 300;
    static constexpr float smoothDefault = 0.3f;

    juce::SharedResourcePointer<QxCLAF_Numbox3> numboxLaf;
    LadderModeButton modeSelector;
    qx::dist::Knobs knobs;
    juce::Slider smoothBox;
    FxFilterDispPanel display;
    QxStaticPath labelDrawable;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FX_LadderPnl)
};

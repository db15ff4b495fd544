#pragma once

#include "GateSeqGridPanel.h"
#include "Mod_UnitPanelBase.h"
#include "gui/lookandfeel/QxCLAF_IconButton.h"
#include "gui/lookandfeel/QxCLAF_Numbox2.h"
#include "gui/widgets/AniButton.h"
#include "gui/widgets/MKnobPanel.h"
#include "gui/widgets/ShapeSelComp.h"

/** The panel of a gate-sequencer unit: the 4 x 4 step grid with the playing step marked, under
    it "sync", the step-order selector, the "size" box (2 to 16 steps) and "Dice", and the
    "Rate" and "Prob" knobs at the bottom. Its drag handle ("MA" + unit id) assigns the sequencer
    to parameters.

    Properties of the unit's child: "a" power, "b" sync, "d" step order (1..10), "e" rate and
    "f" probability (modulatable, with their slots), "g10".."g25" the cells, "h0" the size minus
    one (1..15). Switching the power off disables every control and hides the handle. Message
    thread only. */
class Mod_GateSeqPanel final : public Mod_UnitPanelBase,
                               public juce::Value::Listener
{
public:
    Mod_GateSeqPanel (int unitId, juce::String title, juce::ValueTree& unitTree, juce::UndoManager& undoManager, MasterData& masterData);
    ~Mod_GateSeqPanel() override;

    void resized() override;

    /** A new unit's settings, with undo: on, unfolded, knobs at their defaults with empty
        slots, 16 steps, sync on, order 1, every cell off. */
    void initialize() override;

    void setAttaches (juce::ValueTree& tree) override;
    int getPnlW() const override { return panelWidth; }
    void checkMacroAssignState (std::array<int, 8>& used) override;
    void pwrStateChanged() override;
    void undoRedoTrigged() override { pwrStateChanged(); }

    /** What a restored sequencer plays without its settings (rate 0.5, not a new unit's 0.85). */
    int fillMissingSettings() override;

    void valueChanged (juce::Value&) override;

    /** Randomises the sixteen cells, each its own write in one undo step. */
    void diceClicked();

    /** The texts of the controls. */
    static juce::String freeRateText (double v);
    static juce::String probText (double v);
    static juce::String sizeText (double v);

    static juce::String cellProperty (int index) { return "g" + juce::String (index + 10); }

    static constexpr int panelWidth = 148;
    static constexpr int themeColour = 23;
    static constexpr float rateDefault = 0.85f, probDefault = 1.0f, sizeDefault = 15.0f;

    juce::SharedResourcePointer<QxCLAF_IconButton> iconBtnLaf;
    juce::SharedResourcePointer<QxCLAF_Numbox2> numboxLaf;

    GateSeqGridPanel grid;
    AniButton syncBtn, diceBtn;
    MKnobPanel rateKnob, probKnob;
    ShapeSelComp orderSel { 2 };
    juce::Slider sizeBox;

private:
    void initButton (AniButton& button, const juce::String& text, bool toggles, const juce::String& tooltip, const juce::String& corners);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Mod_GateSeqPanel)
};

#pragma once

#include "Mod_UnitPanelBase.h"
#include "StpSqDispPanel.h"
#include "gui/lookandfeel/QxCLAF_IconButton.h"
#include "gui/widgets/AniButton.h"
#include "gui/widgets/MKnobPanel.h"
#include "gui/widgets/RangeSlider.h"
#include "gui/widgets/RndButton.h"

/** The panel of a step-sequencer unit: at the top the range of played steps over the sixteen
    step bars (the multi-slider, where the levels are drawn), under them the "sync", "Bi", "Dice"
    and "Open" buttons, and the "Rate", "Jitter", "Gate" and "Level" knobs at the bottom. Its drag
    handle ("MA" + unit id) assigns the sequencer to parameters.

    Properties of the unit's child: "a" power, "b" sync, "c" bipolar, "d" rate, "e" jitter,
    "f" gate and "g" level (modulatable, with their slots), "h10".."h25", "i10".."i25" and
    "j10".."j24" the steps (levels, shapes, joins), "k" and "l" the first and last played step.

    "Dice" randomises every step (ctrl or right click: clears them) in one undo step; "Open"
    shows the step editor window of the unit in place of the display and the range, which come
    back when the window closes (command 1000). Switching the power off disables every control
    and the handle and hides the range. Message thread only. */
class Mod_StepSeqPanel final : public Mod_UnitPanelBase,
                               public juce::MultiTimer,
                               public juce::Value::Listener,
                               private juce::ValueTree::Listener,
                               private juce::Slider::Listener
{
public:
    Mod_StepSeqPanel (int unitId, juce::String title, juce::ValueTree& unitTree, juce::UndoManager& undoManager, MasterData& masterData);
    ~Mod_StepSeqPanel() override;

    void resized() override;
    void handleCommandMessage (int commandId) override;

    /** A new unit's settings, in one undo step: on, unfolded, knobs at their defaults with empty
        slots, sync on, Bi off, all steps played and every step cleared. */
    void initialize() override;

    /** Binds every control to the unit's tree (the panel's own; the argument is not used). */
    void setAttaches (juce::ValueTree& tree) override;
    int getPnlW() const override { return panelWidth; }

    /** The macros the slots of the four knobs hold. */
    void checkMacroAssignState (std::array<int, 8>& used) override;

    /** Enables the display, the handle, the buttons and the knobs and shows the range by the
        power state ("Dice" and the range stay off while the editor window is open). */
    void pwrStateChanged() override;

    /** The power state, then the bars' polarity, gate, level, shapes and joins. */
    void undoRedoTrigged() override;

    /** Closes the unit's editor window when it is open. */
    void closeAdvPanel() override;

    /** Whether "Open" is on. */
    bool isAdvPnlActive() const override { return openBtn.getToggleState(); }

    /** What a restored sequencer plays without its settings. */
    int fillMissingSettings() override;

    void valueChanged (juce::Value&) override;

    /** Timer 1: gate to the bars; 2: level to the bars; 4: shapes and joins to the bars. */
    void timerCallback (int timerId) override;

    /** Shows or hides the display and range by "Open" and opens or closes the editor window. */
    void advButtonClicked();

    /** Hands the unit's joins and shapes, as the processor reads them, to the bars. */
    void updateMsliderSteps();

    /** "Dice": randomises the steps (a ctrl or right click clears them), one undo step. */
    void diceClicked();

    /** Shows the stored first and last step ("k", "l") in the range selector. */
    void showRange();

    /** The texts of the controls. */
    static juce::String jitterText (double v);
    static juce::String gateText (double v);
    static juce::String levelText (double v);

    static constexpr int panelWidth = 262;
    static constexpr int themeColour = 22;
    static constexpr int gateTimerId = 1, levelTimerId = 2, stepsTimerId = 4;
    static constexpr int factorDelayMs = 10, stepsDelayMs = 20, refreshDelayMs = 300;

    juce::SharedResourcePointer<QxCLAF_IconButton> iconBtnLaf;

    StpSqDispPanel display;
    AniButton syncBtn, biBtn;
    RndButton diceBtn;
    AniButton openBtn;
    MKnobPanel rateKnob, gateKnob, jitterKnob, levelKnob;
    RangeSlider rangeSlider;

private:
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void pushFactors();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Mod_StepSeqPanel)
};

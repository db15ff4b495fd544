#pragma once

#include "EnvFiltButton.h"
#include "EnvfDispPanel.h"
#include "Mod_UnitPanelBase.h"
#include "gui/lookandfeel/QxCLAF_TxtButton.h"
#include "gui/widgets/AniButton.h"
#include "gui/widgets/MKnobPanel.h"

/** The panel of an envelope follower: the level display at the top, under it the "SC"
    (side chain) and "DYN" (dynamic mode) switches, then the filter-type selector with the "Freq"
    and "InGain" knobs, and at the bottom "Thresh", "Rise" and "Fall". Its drag handle
    ("MA" + unit id) assigns the source to parameters.

    Properties of the unit's child: "a" power, "b" side chain, "g" dynamic mode, "i" filter type
    (0..3), and the modulatable "c" input gain, "d" filter frequency, "e" rise, "f" fall and
    "h" threshold. In dynamic mode "Rise" and "Fall" are named "Atk/Rel" and "Hold" and
    "Thresh" is enabled; "Freq" is enabled only with a filter. Switching the power off disables
    every control, the display and the handle. Message thread only. */
class Mod_EnvfPanel final : public Mod_UnitPanelBase,
                            public juce::Value::Listener
{
public:
    Mod_EnvfPanel (int unitId, juce::String title, juce::ValueTree& unitTree, juce::UndoManager& undoManager, MasterData& masterData);
    ~Mod_EnvfPanel() override;

    void resized() override;

    /** A new unit's settings, with undo: on, unfolded, knobs at their defaults with empty slots,
        no filter, "SC" and "DYN" off. */
    void initialize() override;

    /** Binds every control to the unit's tree (the panel's own). */
    void setAttaches (juce::ValueTree& tree) override;
    int getPnlW() const override { return panelWidth; }

    /** The macros the slots of the five knobs hold. */
    void checkMacroAssignState (std::array<int, 8>& used) override;

    /** Enables or disables everything by the power state, "Thresh" by "DYN" and "Freq" by the
        filter type as well. */
    void pwrStateChanged() override;
    void undoRedoTrigged() override { pwrStateChanged(); }

    /** What a restored envelope follower plays without its settings. */
    int fillMissingSettings() override;

    void valueChanged (juce::Value&) override;

    /** Names, tooltips and enablement of the dynamic mode; the stored values stay. */
    void dynBtnClicked();

    /** The texts of the knobs. */
    static juce::String inGainText (double v);
    static juce::String freqText (double v);
    static juce::String freqTextOfHz (double hz);
    static juce::String threshText (double v);
    static double freqHz (double v) noexcept;

    static constexpr int panelWidth = 200;
    static constexpr int themeColour = 20;

    juce::SharedResourcePointer<QxCLAF_TxtButton> txtBtnLaf;

    EnvfDispPanel display;
    EnvFiltButton filterSel;
    AniButton scBtn, dynBtn;
    MKnobPanel threshKnob, freqKnob, inGainKnob, riseKnob, fallKnob;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Mod_EnvfPanel)
};

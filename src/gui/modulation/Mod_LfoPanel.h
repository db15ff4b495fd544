#pragma once

#include "LfoWaveDispPanel.h"
#include "Mod_UnitPanelBase.h"
#include "gui/lookandfeel/QxCLAF_IconButton.h"
#include "gui/lookandfeel/QxCLAF_Numbox.h"
#include "gui/widgets/AniButton.h"
#include "gui/widgets/MKnobPanel.h"
#include "gui/widgets/ShapeSelComp.h"
#include "gui/widgets/QxPathLayers.h"

/** The panel of an LFO unit: the wave display at the top, under it the "sync" and "Bi"
    switches and the two wave selectors, then the "Rate" knob with the two phase boxes ("Ph1",
    "Ph2") and the "Morph" and "Level" knobs. Its drag handle ("MA" + unit id) assigns the LFO to
    parameters. A line through the middle of the display shows while the LFO is bipolar.

    Properties of the unit's child: "a" power, "b" sync, "c" bipolar, "d" and "e" the waves,
    "f" rate, "g" morph and "h" level (modulatable, with their slots), "i" and "j" the phases.
    Switching the power off disables every control and the handle. Message thread only. */
class Mod_LfoPanel final : public Mod_UnitPanelBase,
                           public juce::Value::Listener
{
public:
    Mod_LfoPanel (int unitId, juce::String title, juce::ValueTree& unitTree, juce::UndoManager& undoManager, MasterData& masterData);
    ~Mod_LfoPanel() override;

    void resized() override;

    /** A new unit's settings, with undo: on, unfolded, knobs at their defaults with empty slots,
        phases 0, sync and Bi off, waves 1 and 17. */
    void initialize() override;

    /** Binds every control to the unit's tree (the panel's own; the argument is not used). */
    void setAttaches (juce::ValueTree& tree) override;
    int getPnlW() const override { return panelWidth; }

    /** The macros the slots of Rate, Morph and Level hold. */
    void checkMacroAssignState (std::array<int, 8>& used) override;

    /** Enables or disables the display, the handle and every control by the power state. */
    void pwrStateChanged() override;

    /** Rebuilds the wave, shows the zero line by Bi, then the power state. */
    void undoRedoTrigged() override;

    /** What a restored LFO plays without its settings (a missing "e" plays wave 1). */
    int fillMissingSettings() override;

    void valueChanged (juce::Value&) override;

    /** The texts of the controls. */
    static juce::String morphText (double v);
    static juce::String levelText (double v);
    static juce::String degreeText (double v);

    static constexpr int panelWidth = 148;
    static constexpr int themeColour = 17;

    juce::SharedResourcePointer<QxCLAF_IconButton> iconBtnLaf;
    juce::SharedResourcePointer<QxCLAF_Numbox> numboxLaf;

    QxStaticPath zeroLine;
    LfoWaveDispPanel display;
    AniButton syncBtn, biBtn;
    MKnobPanel rateKnob, morphKnob, levelKnob;
    juce::Slider ph1, ph2;
    ShapeSelComp wave1 { 0 }, wave2 { 0 };

    /** Selector boxes as last laid out (the background path holds them). */
    juce::Rectangle<int> box1, box2;

private:
    void showZeroLine();
    void initNumberBox (juce::Slider& box, const juce::String& name, const juce::String& tooltip);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Mod_LfoPanel)
};

#pragma once

#include "Mod_UnitPanelBase.h"
#include "SahDispPanel.h"
#include "gui/lookandfeel/QxCLAF_IconButton.h"
#include "gui/widgets/AniButton.h"
#include "gui/widgets/MKnobPanel.h"
#include "gui/widgets/QxPathLayers.h"

/** The panel of a random (sample-and-hold) source: the running display at the top, under it the
    "sync", "Bi" and "lin" switches, then the "Rate" and "Smooth" knobs and the "Level" knob at
    the bottom right. Its drag handle ("MA" + unit id) assigns the source to parameters. A line
    through the middle of the display shows while the source is bipolar.

    Properties of the unit's child: "a" power, "b" sync, "c" bipolar, "d" linear glide, "e" rate,
    "f" smoothing and "g" level (modulatable, with their slots). Switching the power off disables
    every control, the display and the handle. Message thread only. */
class Mod_RndPanel final : public Mod_UnitPanelBase,
                           public juce::Value::Listener
{
public:
    Mod_RndPanel (int unitId, juce::String title, juce::ValueTree& unitTree, juce::UndoManager& undoManager, MasterData& masterData);
    ~Mod_RndPanel() override;

    void resized() override;

    /** A new unit's settings, with undo: on, unfolded, knobs at their defaults with empty slots,
        the three switches off. */
    void initialize() override;

    /** Binds every control to the unit's tree (the panel's own). */
    void setAttaches (juce::ValueTree& tree) override;
    int getPnlW() const override { return panelWidth; }

    /** The macros the slots of Rate, Smooth and Level hold. */
    void checkMacroAssignState (std::array<int, 8>& used) override;

    /** Enables or disables the display, the handle and every control by the power state. */
    void pwrStateChanged() override;

    /** Shows the centre line by Bi, then the power state. */
    void undoRedoTrigged() override;

    /** What a restored random source plays without its settings. */
    int fillMissingSettings() override;

    void valueChanged (juce::Value&) override;

    static constexpr int panelWidth = 148;
    static constexpr int themeColour = 19;

    juce::SharedResourcePointer<QxCLAF_IconButton> iconBtnLaf;

    SahDispPanel display;
    AniButton syncBtn, biBtn, linBtn;
    MKnobPanel rateKnob, smoothKnob, levelKnob;
    QxStaticPath centreLine;

private:
    void showCentreLine();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Mod_RndPanel)
};

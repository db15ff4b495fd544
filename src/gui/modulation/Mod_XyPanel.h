#pragma once

#include "Mod_UnitPanelBase.h"
#include "XyDispPanel.h"
#include "gui/widgets/DdItem.h"
#include "gui/widgets/MKnobPanel.h"
#include "gui/widgets/QxPathLayers.h"

/** The panel of an XY pad: a square pad with a handle the user drags, the "X" and "Y" knobs
    that hold the handle's place (drawn from the centre), and under the pad one drag handle per
    output: X assigns "MA" + unit id, Y "MA" + (unit id + 1000). The title bar's own handle is
    hidden. The pad also shows where the engine's modulated output is.

    Properties of the unit's child: "a" power, "b" X and "c" Y (modulatable, 0..1, with their
    slots). Switching the power off disables the pad, the knobs and both handles and hides the
    letters. Message thread only. */
class Mod_XyPanel final : public Mod_UnitPanelBase,
                          public juce::Value::Listener,
                          public juce::MultiTimer
{
public:
    Mod_XyPanel (int unitId, juce::String title, juce::ValueTree& unitTree, juce::UndoManager& undoManager, MasterData& masterData);
    ~Mod_XyPanel() override;

    void resized() override;

    /** A new unit's settings, with undo: on, unfolded, X and Y at 0.5 with empty slots. */
    void initialize() override;

    /** Binds the power and both knobs to the unit's tree (the panel's own). */
    void setAttaches (juce::ValueTree& tree) override;
    int getPnlW() const override { return panelWidth; }

    /** The macros the slots of X and Y hold. */
    void checkMacroAssignState (std::array<int, 8>& used) override;

    /** Enables or disables the pad, the knobs and the handles, shows the letters by the power;
        the title bar's handle stays hidden. */
    void pwrStateChanged() override;

    /** Redraws the handle, then the power state. */
    void undoRedoTrigged() override;

    /** What a restored XY pad plays without its settings. */
    int fillMissingSettings() override;

    void valueChanged (juce::Value&) override;

    /** Timer 0 (once): redraws the pad's handle. */
    void timerCallback (int timerId) override;

    /** "+" above the centre, then floor(v x 200 - 100): -100 .. 0 .. +100. */
    static juce::String xyText (double v);

    static constexpr int panelWidth = 148;
    static constexpr int themeColour = 21;
    static constexpr int redrawTimerId = 0;

    QxStaticPath crosshair, letters;
    XyDispPanel display;
    MKnobPanel xKnob, yKnob;
    DdItem xHandle, yHandle;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Mod_XyPanel)
};

#pragma once

#include "Mod_UnitPanelBase.h"
#include "ShapeDispPanel.h"
#include "ShaperPosPanel.h"
#include "gui/lookandfeel/QxCLAF_IconButton.h"
#include "gui/widgets/AniButton.h"
#include "gui/widgets/MKnobPanel.h"

/** The panel of a curve-shaper unit: the picture of its curve with the playback position under
    it, the "sync", "Bi", "Dice" and "Open" buttons, and the "Rate", "Jitter", "Smooth" and
    "Level" knobs. Its drag handle ("MA" + unit id) assigns the shaper to parameters.

    Properties of the unit's child: "a" power, "b" sync, "c" bipolar, "d" rate, "e" jitter,
    "f" smooth and "g" level (modulatable, with their slots); the curve lives in the child
    "edtrvt", which the shaper engine reads itself. The picture reads it and writes nothing;
    "Dice" (one undo step) and initialize write a new curve. "Open" shows the curve editor window
    of the unit in place of the picture; the picture comes back, reloaded, when the window closes
    (command 1000). Switching the power off disables every control, the handle and the position
    bar. Message thread only. */
class Mod_ShaperPanel final : public Mod_UnitPanelBase,
                              public juce::Value::Listener
{
public:
    Mod_ShaperPanel (int unitId, juce::String title, juce::ValueTree& unitTree, juce::UndoManager& undoManager, MasterData& masterData);
    ~Mod_ShaperPanel() override;

    void resized() override;
    void handleCommandMessage (int commandId) override;

    /** A new unit's settings, in one undo step: on, unfolded, knobs at their defaults with empty
        slots, sync and Bi off, and the default triangle as the curve. */
    void initialize() override;

    /** Binds every control to the unit's tree (the panel's own; the argument is not used). */
    void setAttaches (juce::ValueTree& tree) override;
    int getPnlW() const override { return panelWidth; }

    /** The macros the slots of the four knobs hold. */
    void checkMacroAssignState (std::array<int, 8>& used) override;

    /** Enables the picture, the position bar, the handle, the buttons and the knobs by the power
        state ("Dice" and the bar stay off while the editor window is open). */
    void pwrStateChanged() override;

    /** The power state, then the picture reloaded with its frame. */
    void undoRedoTrigged() override;

    /** Closes the unit's curve editor window when it is open. */
    void closeAdvPanel() override;

    /** Whether "Open" is on. */
    bool isAdvPnlActive() const override { return openBtn.getToggleState(); }

    /** What a restored shaper plays without its settings. */
    int fillMissingSettings() override;

    void valueChanged (juce::Value&) override;

    /** Shows or hides the picture by "Open" and opens or closes the curve editor window. */
    void advButtonClicked();

    /** "Dice": a random curve in one undo step, shown at once. */
    void diceClicked();

    static constexpr int panelWidth = 262;
    static constexpr int themeColour = 24;
    static constexpr int refreshDelayMs = 300, biDelayMs = 50;

    juce::SharedResourcePointer<QxCLAF_IconButton> iconBtnLaf;

    ShapeDispPanel display;
    ShaperPosPanel posBar;
    AniButton syncBtn, biBtn, diceBtn, openBtn;
    MKnobPanel rateKnob, smoothKnob, jitterKnob, levelKnob;

private:
    ModShaperHandler handler;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Mod_ShaperPanel)
};

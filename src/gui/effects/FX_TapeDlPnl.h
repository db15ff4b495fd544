#pragma once

#include "DelayControls.h"
#include "WowFlutterDispPanel.h"
#include "gui/rack/FX_UnitPanelBase.h"

/** The panel of the Tape Delay (type 14, "TAPE DELAY", 383 wide): the delay controls of the
    Simple Delay on the left, and on the right the wow/flutter display over the four tape knobs
    "Wow Spd", "Wow Dep" (top row) and "Fltr Spd", "Fltr Dep" (bottom row). The display's curve
    follows Wow Dep, Fltr Spd and Fltr Dep; its dot rides the unit's live wow phase. Message
    thread only. */
class FX_TapeDlPnl : public FX_UnitPanelBase,
                     public WowFlutterDispOwner
{
public:
    FX_TapeDlPnl (int unitId, juce::String title, juce::ValueTree unitTree, juce::UndoManager& undoManager, MasterData& masterData);
    ~FX_TapeDlPnl() override;

    void resized() override;

    /** Power on, unfolded, the twelve knobs at their defaults with their slots cleared, sync
        on, ping-pong and reverse off; the ducker and the note character stay. */
    void initialize() override;

    void setAttaches (juce::ValueTree& tree) override;
    int getPnlW() const override { return panelWidth; }
    void checkMacroAssignState (std::array<int, 8>& used) override;

    /** Enables the controls while the unit is on; the captions and the display show while on.
        The selector's visibility follows the sync switch's clicks only. */
    void pwrStateChanged() override;
    void undoRedoTrigged() override;

    Shape wowFlutterShape() const override;

    /** "Wow Spd" and "Fltr Spd": the nearest integer to 100 v; "Wow Dep" and "Fltr Dep" the
        same with " %". */
    static juce::String speedText (double v);
    static juce::String depthText (double v);

    /** Letters, labels, defaults and tooltips of the four tape knobs, in their order. */
    static const std::array<DelayControls::KnobSpec, 4> tapeSpecs;

    DelayControls controls;
    std::array<std::unique_ptr<MKnobPanel>, 4> tapeKnobs; // Wow Spd, Wow Dep, Fltr Spd, Fltr Dep
    WowFlutterDispPanel wowDisp;

    static constexpr int panelWidth = 383;
    static constexpr int dispColW = 121;
    static constexpr int startupDelayMs = 300;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FX_TapeDlPnl)
};

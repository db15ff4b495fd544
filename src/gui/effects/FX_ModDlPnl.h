#pragma once

#include "DelayControls.h"
#include "SinTriBtn.h"
#include "TwoChoiceButton.h"
#include "gui/rack/FX_UnitPanelBase.h"
#include "gui/widgets/QxPathLayers.h"

/** The panel of the Mod Delay (type 13, "MOD DELAY", 383 wide): the delay controls of the Simple
    Delay on the left, and on the right the "MODULATION" column: the rate with its own sync
    switch (stored, not heard: the wave follows the delay's sync), the sine or triangle wave,
    the depth, the stereo spread and the "Time" / "Amp" target. Message thread only. */
class FX_ModDlPnl : public FX_UnitPanelBase
{
public:
    FX_ModDlPnl (int unitId, juce::String title, juce::ValueTree unitTree, juce::UndoManager& undoManager, MasterData& masterData);
    ~FX_ModDlPnl() override;

    void resized() override;

    /** Power on, unfolded, the eleven knobs at their defaults with their slots cleared, delay
        sync on, ping-pong, reverse and rate sync off, sine, "Time"; the ducker and the note
        character stay. */
    void initialize() override;

    void setAttaches (juce::ValueTree& tree) override;
    int getPnlW() const override { return panelWidth; }
    void checkMacroAssignState (std::array<int, 8>& used) override;

    /** Enables the controls while the unit is on; the captions and the title show while on.
        The selector's visibility follows the sync switch's clicks only. */
    void pwrStateChanged() override;
    void undoRedoTrigged() override { pwrStateChanged(); }

    /** "Rate": with the delay synced, the note value the unit plays; else the free rate in Hz
        with two decimals. */
    static juce::String rateText (double v, bool synced, const TimeData& names);

    DelayControls controls;
    MKnobPanel rateKnob, depthKnob, stereoKnob;
    AniButton rateSyncBtn;
    ModTypButton modTyp;
    SinTriBtn sinTri;
    QxStaticPath titlePath;
    juce::Rectangle<int> waveBackdrop;

    static constexpr int panelWidth = 383;
    static constexpr int modColW = 121;
    static constexpr int startupDelayMs = 300;
    static constexpr float rateDefault = 0.3f, depthDefault = 0.5f, stereoDefault = 0.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FX_ModDlPnl)
};

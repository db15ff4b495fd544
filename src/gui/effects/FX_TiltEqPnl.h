#pragma once

#include "DistPanelKit.h"
#include "TiltEqDispPanel.h"
#include "gui/widgets/QxPathLayers.h"

/** The panel of the tilt EQ (type 28, "TILT EQ", 200 wide): the response display with its
    position circle over the "HP" and "LP" strip, and the "Center", "Tilt" and "Q" knobs. A click
    or drag on the display sets Center and Tilt. Message thread only. */
class FX_TiltEqPnl final : public FX_UnitPanelBase,
                           public TiltEqDispOwner
{
public:
    FX_TiltEqPnl (int unitId, juce::String title, juce::ValueTree unitTree, juce::UndoManager& undoManager, MasterData& masterData);
    ~FX_TiltEqPnl() override;

    static std::unique_ptr<FX_UnitPanelBase> make (const FxPanelRow& row, int unitId, juce::ValueTree unitTree,
                                                   juce::UndoManager& undoManager, MasterData& masterData, AudioBufferQueue<float>*);

    void resized() override;

    /** Power on, unfolded, the knobs at 0.5 with their slots cleared, "HP" 0, "LP" 1. */
    void initialize() override;
    void setAttaches (juce::ValueTree& tree) override;
    int getPnlW() const override { return panelWidth; }
    void checkMacroAssignState (std::array<int, 8>& used) override { knobs.checkMacroAssignState (used); }

    /** The labels show while on; the display, the knobs and the boxes are enabled while on. */
    void pwrStateChanged() override;
    void undoRedoTrigged() override { pwrStateChanged(); }

    juce::Slider* tiltDispCentreKnob() override { return &knobs[0].knob; }
    juce::Slider* tiltDispTiltKnob() override { return &knobs[1].knob; }
    void tiltDispGestureStarted() override { undoManager.beginNewTransaction(); }

    /** "Center": the unit's centre (50 Hz .. 12 kHz), two decimals cut below 100 Hz, else one. */
    static juce::String centreText (double v);
    /** "Tilt": exactly 0.5 "0dB", else the shelf gain in dB cut to one decimal, no sign. */
    static juce::String tiltText (double v);
    /** "Q": 0.38 + 0.52 v cut to two decimals. */
    static juce::String qText (double v);
    /** "HP" and "LP": the cutoffs the unit plays, one decimal then "Hz". */
    static juce::String highPassText (double v);
    static juce::String lowPassText (double v);

    static constexpr int panelWidth = 200;
    static constexpr int startupDelayMs = 300;

    juce::SharedResourcePointer<QxCLAF_Numbox3> numboxLaf;
    qx::dist::Knobs knobs; // Center, Tilt, Q
    juce::Slider hpBox, lpBox;
    TiltEqDispPanel display;
    QxStaticPath labelDrawable;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FX_TiltEqPnl)
};

#pragma once

#include "DistPanelKit.h"
#include "EqDispPanel.h"

/** The panel of the three-band EQ (type 26, "3BAND EQ", 200 wide): the response display with a
    handle per band over two rows of knobs, the band gains "Low G", "Mid G", "Hi G" and the band
    frequencies "Low F", "Mid F", "Hi F". A knob change moves its band's handle 5 ms later (not
    while a handle is dragged); a handle drag sets its band's gain and frequency, one undo step
    per drag. Two number boxes "HP" and "LP" hold the unit's "i" and "j" but are never given a
    size: they keep both properties in every saved unit. Message thread only. */
class FX_3BndEQPnl final : public FX_UnitPanelBase,
                           public EqDispOwner,
                           public juce::MultiTimer,
                           private juce::ValueTree::Listener
{
public:
    FX_3BndEQPnl (int unitId, juce::String title, juce::ValueTree unitTree, juce::UndoManager& undoManager, MasterData& masterData);
    ~FX_3BndEQPnl() override;

    static std::unique_ptr<FX_UnitPanelBase> make (const FxPanelRow& row, int unitId, juce::ValueTree unitTree,
                                                   juce::UndoManager& undoManager, MasterData& masterData, AudioBufferQueue<float>*);

    void visibilityChanged() override;
    void resized() override;

    /** Power on, unfolded, the six knobs at 0.5 with their slots cleared, "HP" and "LP" at
        their defaults. */
    void initialize() override;
    void setAttaches (juce::ValueTree& tree) override;
    int getPnlW() const override { return panelWidth; }
    void checkMacroAssignState (std::array<int, 8>& used) override { knobs.checkMacroAssignState (used); }

    /** The knobs and the display are enabled while on (a disabled display hides curve and
        handles). */
    void pwrStateChanged() override;
    void undoRedoTrigged() override;

    /** Timer 0: moves the changed band's handle; timer 1: redraws the curve and places every
        handle. */
    void timerCallback (int timerId) override;

    /** Places the three handles from their knobs. */
    void setAllBandVals();

    juce::Slider* bandGainKnob (int band) override { return band >= 0 && band < 3 ? &knobs[(size_t) band].knob : nullptr; }
    juce::Slider* bandFreqKnob (int band) override { return band >= 0 && band < 3 ? &knobs[(size_t) band + 3].knob : nullptr; }
    void eqDragStarted() override { undoManager.beginNewTransaction(); }

    /** The frequency in Hz band 0, 1 or 2 plays at a position (ThrBndEQEngine::bandHz at the
        usual rates: 25..500, 220..5000, 800..20000 Hz, logarithmic). */
    static double bandHz (int band, double position) noexcept;
    /** The band frequency texts: Hz with two decimals cut below 100, one cut below 1000, then
        kHz cut to two decimals (the low band stays in Hz). */
    static juce::String bandFreqText (int band, double position);
    /** The band gain: 20 v - 10 dB, one decimal, "+" above 0.5. */
    static juce::String bandGainText (double v);

    static constexpr int panelWidth = 200;
    static constexpr int startupDelayMs = 600, moveTimerId = 0, moveDelayMs = 5, showTimerId = 1, showDelayMs = 1000;

    static constexpr float hpDefault = 0.0f, lpDefault = 0.8f;

    juce::SharedResourcePointer<QxCLAF_Numbox3> numboxLaf;
    int changedBand = 0;
    qx::dist::Knobs knobs; // Low G, Mid G, Hi G, Low F, Mid F, Hi F
    juce::Slider hpBox, lpBox;
    EqDispPanel display;

private:
    /** A stored band value changed (a knob, a drag, undo, redo, a preset): its handle follows. */
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FX_3BndEQPnl)
};

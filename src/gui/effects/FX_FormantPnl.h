#pragma once

#include "DistPanelKit.h"
#include "VowelModeButton.h"
#include "gui/widgets/QxPathLayers.h"

/** The panel of the Formant unit (type 27, "FORMANT", 200 wide): the stepped "Vowel" knob in a
    framed box beside a large readout of the vowel the unit is playing (modulation included), the
    three-way voice selector, and the "Smooth", "Gain" and "Mix" knobs.

    The readout polls the unit's published vowel index every 60 ms while the panel is showing,
    enabled and unfolded (a check every second starts and stops the poll), and rebuilds its
    glyphs only when the index changes. Message thread only. */
class FX_FormantPnl final : public FX_UnitPanelBase,
                            public juce::MultiTimer
{
public:
    FX_FormantPnl (int unitId, juce::String title, juce::ValueTree unitTree, juce::UndoManager& undoManager, MasterData& masterData);
    ~FX_FormantPnl() override;

    static std::unique_ptr<FX_UnitPanelBase> make (const FxPanelRow& row, int unitId, juce::ValueTree unitTree,
                                                   juce::UndoManager& undoManager, MasterData& masterData, AudioBufferQueue<float>*);

    void resized() override;

    /** Power on, unfolded, the knobs at their defaults with their slots cleared, "Men". */
    void initialize() override;
    void setAttaches (juce::ValueTree& tree) override;
    int getPnlW() const override { return panelWidth; }
    void checkMacroAssignState (std::array<int, 8>& used) override;

    /** The selector and the readout show while on; the knobs are enabled while on. */
    void pwrStateChanged() override;
    void undoRedoTrigged() override { pwrStateChanged(); }

    /** Timer 3: starts or stops the poll; timer 0: reads the published vowel index. */
    void timerCallback (int timerId) override;

    /** Rebuilds the readout's glyphs for the shown index (nothing while it is negative). */
    void updateVowelDisp();

    /** The published index as the readout draws it: truncated, held to 0..4 (0 if not finite). */
    static int clampVowel (float published) noexcept;

    static constexpr int panelWidth = 200;
    static constexpr int startupDelayMs = 300;
    static constexpr int checkTimerId = 3, checkIntervalMs = 1000, pollTimerId = 0, pollIntervalMs = 60;
    static constexpr int vowelKey = 51;

    VowelModeButton modeSelector;
    MKnobPanel vowelKnob;
    qx::dist::Knobs knobs; // Smooth, Gain, Mix
    juce::Rectangle<float> letterArea;
    QxStaticPath vowelBox, vowelReadout;
    int shownVowel = -1;
    int rebuilds = 0; // readout rebuilds, for the tests

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FX_FormantPnl)
};

#pragma once

#include "DelayedDryBlend.h"
#include "WetTone.h"
#include "dsp/QxBitCrusher.h"
#include "dsp/QxSrr.h"
#include "engine/QxFxEngineBase.h"

/** Unit type 29, "LOFI": a sample-and-hold rate reducer (100 to 44054 new samples per 44100),
    a quantiser of 1 to 16 bits in three modes with an adjustable quality (input gain K, output
    gain 1 / K), a first-order high-pass (20 to 1500 Hz) and low-pass (100 Hz to 21 kHz),
    blended with the dry signal (square-root rule). Publishes the target rate (key 51) and the
    number of levels (key 52) for the panel's staircase. The unit is not reset when its power
    returns: its wet path keeps running while off. */
class LofiEngine final : public QxFxEngineBase
{
public:
    LofiEngine (int unitId, juce::ValueTree& root, MasterData& data);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;
    void setDryBlk (juce::dsp::AudioBlock<float>& block) override { blend.setDryStorage (block); }

    /** New samples per 44100 of a rate control 0..1: truncate (100 + 44000 (P (v ln 20) - 1) / 19). */
    static int targetRateFor (float v) noexcept;
    /** Input gain K of a quality control q (0..1) in a mode: (1 - k0) q^1.5 + k0, at least 0.2,
        with k0 = 0.85 in mode 2 and 0.33 otherwise. */
    static float qualityGainFor (float q, int mode) noexcept;

private:
    enum
    {
        rateStage,
        crusherStage
    };

    juce::dsp::ProcessorChain<QxSrr, QxBitCrusher> chain;
    WetTone tone;
    DelayedDryBlend blend;
    juce::dsp::LookupTableTransform<float> levelTable;
};

#pragma once

#include "QxModEngineBase.h"
#include "core/EnvfData.h"
#include "dsp/QxAHDR2.h"
#include "dsp/QxMorphSvf.h"

/** Envelope follower source (type 14): turns the level of the main input (the block the host
    passes on; two channels are summed and scaled by 0.707) or, with "SC" on, of the side-chain
    block into a modulation value. The signal passes an optional saturating filter (low, band x 2.2
    or high pass, 20 Hz .. 22 kHz held below 0.49 x the sample rate), an RMS detector of 1000
    samples and an input gain of -24..+24 dB. Normal mode follows the level with rise and fall
    times (0.1..500 ms and 5 ms..1 s); dynamic mode starts an attack-hold-release envelope whenever
    a block's peak reaches the threshold. Unipolar output: from 0 up in normal mode (above 1 when
    the gained level is), 0..1 in dynamic mode.

    Display keys (id x 100 +): 0..4 the modulation offsets of input gain, frequency, rise, fall
    and threshold; 50 the current value (0..0.9999999) of the mode in use. */
class QxEnvfEngine : public QxModEngineBase
{
public:
    QxEnvfEngine (int sourceId, juce::ValueTree& root, MasterData& data);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& ctx) override;
    void reset() override;
    void updateDispSig() override;
    void setParamVal (const juce::String& name, float value) override;

    const EnvfData& getData() const noexcept { return data; }
    const QxMorphSvf& getFilter() const noexcept { return filter; }
    const QxAHDR2& getEnvelope() const noexcept { return envelope; }
    float getFollowerState() const noexcept { return followerState; }

    /** Filter cutoff in Hz of the frequency value x (0..1): 20 x 1100^x (before the hold below
        0.49 x the sample rate). */
    static float cutoffHzFor (float x) noexcept;

    /** Overshoot ratio of the dynamic mode's envelope. */
    static constexpr float envelopeRatio = 0.8902435f;
    /** Largest detector input: louder samples are held here so the squares stay finite. */
    static constexpr float maxInputLevel = 1.0e4f;

private:
    void readInput (const juce::dsp::AudioBlock<const float>& input, float* work, int n) noexcept;
    void updateParameters() noexcept;

    float meanSquareCoef = 0.0f;
    float meanSquare = 0.0f;
    QxMorphSvf filter;
    float followerRate = 44100.0f, attackCoef = 0.0f, releaseCoef = 0.0f, followerState = 0.0f;
    float threshold = 0.8f;
    QxAHDR2 envelope;
    bool dynamicMode = false;
    float filterGain = 1.0f;
    int filterType = 0;
    juce::HeapBlock<float> workMemory, followerMemory;
    int capacity = 0;
    juce::dsp::AudioBlock<float> sideChainBlock;
    EnvfData data;
};

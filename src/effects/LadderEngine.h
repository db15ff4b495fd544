#pragma once

#include "DelayedDryBlend.h"
#include "dsp/QxLadderFilter.h"
#include "dsp/QxOversampledPath.h"
#include "engine/QxFxEngineBase.h"

/** Unit type 25, "LADDER": a four-pole saturating ladder filter (24 dB low-, band- or high-pass)
    run at twice the sample rate, with a modulatable cutoff (20 Hz..22 kHz, held below 0.49 x the
    sample rate; the pole is computed against the base rate, so it sounds an octave higher),
    resonance and drive, and a cutoff glide
    that advances once per 64 oversampled samples. Reports the oversampler's latency and delays
    its own dry path by as much. Publishes a second-order approximation of its response for the
    panel. */
class LadderEngine final : public QxFxEngineBase
{
public:
    LadderEngine (int unitId, juce::ValueTree& root, MasterData& data);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;
    void setDryBlk (juce::dsp::AudioBlock<float>& block) override { blend.setDryStorage (block); }
    int getNumLatency() override { return path.getLatencySamples(); }

    /** Glide state (cutoff position actually in use, 0..1). */
    float getGlideState() const noexcept { return glideState; }

    static constexpr int subBlockLength = 64;

private:
    void publishDisplay() noexcept;

    float glideRate = 88200.0f;
    float cutoffTarget = 0.7f, glideCoefficient = 0.0f, glideState = 0.0f;
    float publishedCutoffPos = -1.0f, publishedQPos = -1.0f;
    int publishedResponse = -1;
    float cutoffPos = 0.7f, qPos = 0.5f;
    int displayResponse = 0;
    QxLadderFilter<float> filter;
    DelayedDryBlend blend;
    QxOversampledPath path;
    juce::dsp::LookupTableTransform<float> cutoffTable;
};

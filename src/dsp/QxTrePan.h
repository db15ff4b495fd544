#pragma once

#include <array>

#include <juce_dsp/juce_dsp.h>

#include "QxGain.h"
#include "QxOnePassDryWetMixer.h"
#include "QxStereoPhasor.h"

/** Tremolo and auto-pan: an LFO of four shapes (sine, triangle, falling and rising saw), bent
    toward a square by a shape amount, gives each channel a gain of 0.5 + 0.5 x the bent wave.
    The right channel's LFO runs at a phase offset from the left's (0.5 pans), a start phase
    shifts both, an output gain follows and a square-root-law mixer blends with the dry signal.

    The owner sets the ramp targets (rate, shape, left/right offset), the wave index, the start
    phase, the output gain and the wet proportion, then calls process(); a tempo-synced owner
    writes the LFO's tempo and phase through getLfo(). Audio thread only after prepare. */
class QxTrePan : public juce::dsp::ProcessorBase
{
public:
    QxTrePan();

    /** May allocate. */
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    /** Resets the mixer, the LFO (phase 0) and the gain and snaps the ramps. */
    void reset() override;

    /** Target of the rate ramp in Hz (one step per block over 1 ms worth of blocks). */
    void setRateHz (float hz) noexcept { qx::setTargetIfChanged (rate, hz); }
    /** Squareness 0..1 (0: the plain wave); applies from the next block. */
    void setShape (float amount) noexcept { qx::setTargetIfChanged (shape, amount); }
    /** Target of the right channel's phase offset in cycles (0..1). */
    void setLeftRightOffset (float cycles) noexcept { qx::setTargetIfChanged (lrOffset, cycles); }
    /** Start phase of both channels in cycles (0..0.9999), ramped over 10 ms. */
    void setStartPhase (float cycles) noexcept { lfo.setPhaseOffset (cycles); }
    /** Wave: 0 sine, 1 triangle, 2 falling saw, 3 rising saw (held to that range). */
    void setWaveIndex (int index) noexcept { waveIndex = juce::jlimit (0, 3, index); }
    /** Output gain (linear), applied at once. */
    void setOutputGain (float linearGain) noexcept { outputGain.setGainLinear (linearGain); }
    /** Wet proportion 0..1. */
    void setWetProportion (float proportion) noexcept { mixer.setWetMixProportion (juce::jlimit (0.0f, 1.0f, proportion)); }

    int getWaveIndex() const noexcept { return waveIndex; }
    /** The depth curve x^0.75 over 0..1 that turns a depth control into a wet proportion. */
    const juce::dsp::LookupTableTransform<float>& getDepthTable() const noexcept { return depthTable; }
    QxStereoPhasor& getLfo() noexcept { return lfo; }
    float getLfoSampleRate() const noexcept { return juce::jmax (1000.0f, (float) sampleRate); }

    /** The gain of one channel for a wave value y (-1..1) at squareness k: 0.5 + 0.5 x the bent y. */
    static float gainFor (float y, float k) noexcept
    {
        return 0.5f + 0.5f * y * (1.0f + k) / (1.0f - k + 2.0f * k * std::abs (y));
    }

private:
    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    Ramp rate { 0.5f }, shape { 0.0f }, lrOffset { 0.0f };
    std::array<juce::dsp::LookupTableTransform<float>, 4> waves;
    juce::dsp::LookupTableTransform<float> depthTable;
    int waveIndex = 0;
    QxOnePassDryWetMixer mixer;
    QxGain outputGain;
    QxStereoPhasor lfo;
    double sampleRate = 44100.0;
    juce::AudioBuffer<float> lfoBuffer;
    int maxBlock = 0;
};

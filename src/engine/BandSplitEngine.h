#pragma once

#include <array>

#include <juce_dsp/juce_dsp.h>

// Crossovers whose bands sum to an allpass-filtered copy of the input, so that bands can be
// processed apart and recombined without a dip or bump in the magnitude response. The engine
// root splits the wet signal with them and the dry path gives the dry copy the same phase.

/** Second-order Linkwitz-Riley split at one frequency, from first-order TPT sections: the low band
    is two cascaded one-pole low-passes, the high band a first-order allpass minus the low band, so
    low + high is exactly the allpass. At most two channels. */
template <typename SampleType>
class XoverFilter
{
public:
    XoverFilter();

    /** Rate-dependent factors, a cutoff glide of floor(0.0008 x rate) calls, cleared state. */
    void prepare (const juce::dsp::ProcessSpec& spec) noexcept;

    /** Clears the filter state; the cutoff glide keeps its place. */
    void reset() noexcept;

    /** Splits numSamples samples of each channel of `in` into `low` and `high` at cutoffHz (held
        below 0.49 x the sample rate). The cutoff moves one glide step per call. `in` may be the
        same block as `low` or `high`. */
    void processBlock (juce::dsp::AudioBlock<SampleType>& in, juce::dsp::AudioBlock<SampleType>& low,
                       juce::dsp::AudioBlock<SampleType>& high, SampleType cutoffHz, int numSamples) noexcept;

    /** Allpass coefficient a of the last call: H(z) = (a + z^-1) / (1 + a z^-1). */
    SampleType getAllpassCoefficient() const noexcept { return apCoef; }

    /** Cutoff in Hz used by the last call. */
    SampleType getCurrentCutoffHz() const noexcept { return cutoffSmoother.getCurrentValue(); }

private:
    juce::dsp::ProcessSpec xoSpec { 0.0, 0, 0 };
    double sampleRate = 44100.0;
    SampleType invRate = SampleType (1.0 / 44100.0);
    SampleType omegaScale = SampleType (1);
    SampleType omega = 0, apCoef = 0, lpCoef = SampleType (0.5);
    std::array<std::array<SampleType, 3>, 2> state {};
    juce::SmoothedValue<SampleType, juce::ValueSmoothingTypes::Linear> cutoffSmoother;
};

/** Three-band split from two XoverFilter and a first-order allpass on the high band, so that the
    three bands sum to allpass(loHz) x allpass(hiHz) of the input. */
class BnadSplitter2
{
public:
    void prepare (const juce::dsp::ProcessSpec& spec) noexcept;
    void reset() noexcept;

    /** Splits the context's block (read only) into low (< loHz), mid and high (> hiHz) bands. */
    void process (const juce::dsp::ProcessContextReplacing<float>& ctx, juce::dsp::AudioBlock<float>& lowBand,
                  juce::dsp::AudioBlock<float>& midBand, juce::dsp::AudioBlock<float>& highBand,
                  float loHz, float hiHz, int numSamples) noexcept;

    /** The upper crossover; it also serves the two-band mode on its own. */
    XoverFilter<float>& getHiSplit() noexcept { return hiSplit; }
    XoverFilter<float>& getLoSplit() noexcept { return loSplit; }

private:
    juce::dsp::ProcessSpec bsSpec { 0.0, 0, 0 };
    XoverFilter<float> hiSplit, loSplit;
    std::array<float, 2> apState {};
};

#pragma once

#include <array>
#include <limits>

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

    /** What low + high of processBlock sum to, times outputScale, in place: the allpass alone,
        with the same cutoff glide and the same allpass state (the low-pass states are left). */
    void processAllpass (juce::dsp::AudioBlock<SampleType>& block, SampleType cutoffHz, int numSamples,
                         SampleType outputScale = SampleType (1)) noexcept;

    /** Moves the cutoff one glide step toward cutoffHz and derives the coefficients from it; the
        process calls do this themselves. */
    void stepCutoff (SampleType cutoffHz) noexcept;

    /** Allpass coefficient a of the last call: H(z) = (a + z^-1) / (1 + a z^-1). */
    SampleType getAllpassCoefficient() const noexcept { return apCoef; }

    /** Cutoff in Hz used by the last call. */
    SampleType getCurrentCutoffHz() const noexcept { return cutoffSmoother.getCurrentValue(); }

private:
    friend class BnadSplitter2;

    /** One sample of one channel (or of both, as a qx::StereoPair): the allpass in ap, the two
        cascaded low-passes in lo. */
    template <typename T>
    static void splitSample (T x, T a, T g, T& s0, T& s1, T& s2, T& lo, T& ap) noexcept
    {
        const T v = x - a * s0;
        ap = s0 + a * v;
        s0 = v;
        const T u1 = (x - s1) * g;
        const T y1 = s1 + u1;
        s1 = y1 + u1;
        const T u2 = (y1 - s2) * g;
        const T y2 = s2 + u2;
        s2 = y2 + u2;
        lo = y2;
    }

    /** The first-order allpass alone, on the state s0 of splitSample. */
    template <typename T>
    static T allpassSample (T x, T a, T& s0) noexcept
    {
        const T v = x - a * s0;
        const T y = s0 + a * v;
        s0 = v;
        return y;
    }

    /** Clears states that decayed to 1e-8 or less or turned non-finite (once per block). */
    void flushStates (size_t numChannels) noexcept;

    juce::dsp::ProcessSpec xoSpec { 0.0, 0, 0 };
    double sampleRate = 44100.0;
    SampleType invRate = SampleType (1.0 / 44100.0);
    SampleType omegaScale = SampleType (1);
    SampleType omega = 0, apCoef = 0, lpCoef = SampleType (0.5);
    SampleType coefCutoff = std::numeric_limits<SampleType>::quiet_NaN(); // the cutoff they were worked out for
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

    /** Splits the context's block (read only) into low (< loHz), mid and high (> hiHz) bands.
        Both crossovers and the high band's allpass run in one pass over the samples, the two
        channels side by side, so that their recursions overlap. */
    void process (const juce::dsp::ProcessContextReplacing<float>& ctx, juce::dsp::AudioBlock<float>& lowBand,
                  juce::dsp::AudioBlock<float>& midBand, juce::dsp::AudioBlock<float>& highBand,
                  float loHz, float hiHz, int numSamples) noexcept;

    /** A dry copy to pass through another splitter's processAllpasses within process: the same
        result to the bit, worked out in the vector lanes that the split leaves free. */
    struct DryAllpasses
    {
        BnadSplitter2* splitter = nullptr;
        juce::dsp::AudioBlock<float> block;
        float loHz = 0.0f, hiHz = 0.0f, outputScale = 1.0f;
        bool done = false; ///< set by process when it ran them
    };

    /** process, and the dry copy's allpasses when dry is given and both it and the context are
        stereo (dry->done then says so; otherwise the dry copy is left as it was). */
    void process (const juce::dsp::ProcessContextReplacing<float>& ctx, juce::dsp::AudioBlock<float>& lowBand,
                  juce::dsp::AudioBlock<float>& midBand, juce::dsp::AudioBlock<float>& highBand,
                  float loHz, float hiHz, int numSamples, DryAllpasses* dry) noexcept;

    /** What the three bands of process sum to, times outputScale, in place: allpass (hiHz) then
        allpass (loHz), with the same cutoff glides as process. */
    void processAllpasses (juce::dsp::AudioBlock<float>& block, float loHz, float hiHz, int numSamples, float outputScale = 1.0f) noexcept;

    /** The upper crossover; it also serves the two-band mode on its own. */
    XoverFilter<float>& getHiSplit() noexcept { return hiSplit; }
    XoverFilter<float>& getLoSplit() noexcept { return loSplit; }

private:
    /** The stereo split with dry's allpasses in the upper two lanes of each vector. */
    void processWithDry (const float* const (&in)[2], float* const (&out)[3][2], DryAllpasses& dry, int numSamples) noexcept;

    /** Once per block: decayed or non-finite states to 0, those of the split (both crossovers
        and the high band's allpass) or those of processAllpasses alone. */
    void flushSplitStates (size_t numChannels) noexcept;
    void flushAllpassStates (size_t numChannels) noexcept;

    juce::dsp::ProcessSpec bsSpec { 0.0, 0, 0 };
    XoverFilter<float> hiSplit, loSplit;
    std::array<float, 2> apState {};
};

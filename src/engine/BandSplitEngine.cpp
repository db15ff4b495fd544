#include "BandSplitEngine.h"

#include <cmath>

#include "platform/QxMath.h"

namespace
{
/** Recursive states that decayed to 1e-8 or less are set to 0 (denormals); so are NaN and Inf,
    which would otherwise silence the band for good. */
template <typename T>
inline T flushState (T s) noexcept
{
    return (std::abs (s) > T (1e-8) && std::isfinite (s)) ? s : T (0);
}
} // namespace

template <typename SampleType>
XoverFilter<SampleType>::XoverFilter()
{
    cutoffSmoother.reset (35);
    cutoffSmoother.setCurrentAndTargetValue (SampleType (1000));
}

template <typename SampleType>
void XoverFilter<SampleType>::prepare (const juce::dsp::ProcessSpec& spec) noexcept
{
    xoSpec = spec;
    sampleRate = juce::jmax (1000.0, spec.sampleRate);
    invRate = SampleType (1) / (SampleType) sampleRate;
    omegaScale = invRate * SampleType (6.2831855);
    cutoffSmoother.reset ((int) std::floor (spec.sampleRate * 0.0008));
    reset();
}

template <typename SampleType>
void XoverFilter<SampleType>::reset() noexcept
{
    for (auto& ch : state)
        ch.fill (SampleType (0));
}

template <typename SampleType>
void XoverFilter<SampleType>::processBlock (juce::dsp::AudioBlock<SampleType>& in, juce::dsp::AudioBlock<SampleType>& low,
                                            juce::dsp::AudioBlock<SampleType>& high, SampleType cutoffHz, int numSamples) noexcept
{
    const auto target = (SampleType) qx::clampCutoffHz ((float) cutoffHz, sampleRate);
    if (! qx::approxEqual ((float) target, (float) cutoffSmoother.getTargetValue()))
        cutoffSmoother.setTargetValue (target);
    const SampleType cutoff = cutoffSmoother.getNextValue();

    // a = (t - 1) / (t + 1), t = tan (w / 2). The textbook (sin w - 1) / cos w is the same
    // coefficient but divides 0 by 0 at a quarter of the sample rate.
    omega = cutoff * omegaScale;
    const SampleType t = std::tan (omega * SampleType (0.5));
    apCoef = (t - SampleType (1)) / (t + SampleType (1));
    lpCoef = (apCoef + SampleType (1)) * SampleType (0.5);

    const auto numChannels = juce::jmin (in.getNumChannels(), state.size(), low.getNumChannels(), high.getNumChannels());
    const SampleType a = apCoef, g = lpCoef;
    for (size_t ch = 0; ch < numChannels; ++ch)
    {
        const auto* x = in.getChannelPointer (ch);
        auto* lo = low.getChannelPointer (ch);
        auto* hi = high.getChannelPointer (ch);
        auto [s0, s1, s2] = state[ch];
        for (int i = 0; i < numSamples; ++i)
        {
            const SampleType xi = x[i];
            const SampleType v = xi - a * s0;
            const SampleType ap = s0 + a * v;
            s0 = v;
            const SampleType u1 = (xi - s1) * g;
            const SampleType y1 = s1 + u1;
            s1 = y1 + u1;
            const SampleType u2 = (y1 - s2) * g;
            const SampleType y2 = s2 + u2;
            s2 = y2 + u2;
            lo[i] = y2;
            hi[i] = ap - y2;
        }
        state[ch] = { flushState (s0), flushState (s1), flushState (s2) };
    }
}

template class XoverFilter<float>;

void BnadSplitter2::prepare (const juce::dsp::ProcessSpec& spec) noexcept
{
    bsSpec = spec;
    hiSplit.prepare (spec);
    loSplit.prepare (spec);
    apState.fill (0.0f);
}

void BnadSplitter2::reset() noexcept
{
    hiSplit.reset();
    loSplit.reset();
    apState.fill (0.0f);
}

void BnadSplitter2::process (const juce::dsp::ProcessContextReplacing<float>& ctx, juce::dsp::AudioBlock<float>& lowBand,
                             juce::dsp::AudioBlock<float>& midBand, juce::dsp::AudioBlock<float>& highBand,
                             float loHz, float hiHz, int numSamples) noexcept
{
    auto input = ctx.getOutputBlock();
    hiSplit.processBlock (input, lowBand, highBand, hiHz, numSamples);
    loSplit.processBlock (lowBand, lowBand, midBand, loHz, numSamples);

    const float a = loSplit.getAllpassCoefficient();
    const auto numChannels = juce::jmin (highBand.getNumChannels(), apState.size());
    for (size_t ch = 0; ch < numChannels; ++ch)
    {
        auto* x = highBand.getChannelPointer (ch);
        float s = apState[ch];
        for (int i = 0; i < numSamples; ++i)
        {
            const float v = x[i] - a * s;
            x[i] = a * v + s;
            s = v;
        }
        apState[ch] = flushState (s);
    }
}

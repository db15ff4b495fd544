#include "BandSplitEngine.h"

#include <cmath>
#include <type_traits>

#include "platform/QxMath.h"
#include "dsp/QxStereoPair.h"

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
void XoverFilter<SampleType>::stepCutoff (SampleType cutoffHz) noexcept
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
}

template <typename SampleType>
void XoverFilter<SampleType>::flushStates (size_t numChannels) noexcept
{
    for (size_t ch = 0; ch < numChannels; ++ch)
        for (auto& s : state[ch])
            s = flushState (s);
}

template <typename SampleType>
void XoverFilter<SampleType>::processBlock (juce::dsp::AudioBlock<SampleType>& in, juce::dsp::AudioBlock<SampleType>& low,
                                            juce::dsp::AudioBlock<SampleType>& high, SampleType cutoffHz, int numSamples) noexcept
{
    stepCutoff (cutoffHz);
    const auto numChannels = juce::jmin (in.getNumChannels(), state.size(), low.getNumChannels(), high.getNumChannels());
    const SampleType a = apCoef, g = lpCoef;
    if constexpr (std::is_same_v<SampleType, float>)
    {
        if (numChannels == 2)
        {
            // Both channels at once: one instruction advances both recursions.
            using P = qx::StereoPair;
            const P pa = P::both (a), pg = P::both (g);
            P s0 = P::of (state[0][0], state[1][0]), s1 = P::of (state[0][1], state[1][1]), s2 = P::of (state[0][2], state[1][2]);
            float* const outL[] = { low.getChannelPointer (0), high.getChannelPointer (0) };
            float* const outR[] = { low.getChannelPointer (1), high.getChannelPointer (1) };
            qx::forEachStereoFrame<2> (in.getChannelPointer (0), in.getChannelPointer (1), outL, outR, numSamples,
                                       [&] (P x, P (&y)[2]) noexcept
                                       {
                                           P lo, ap;
                                           splitSample (x, pa, pg, s0, s1, s2, lo, ap);
                                           y[0] = lo;
                                           y[1] = ap - lo;
                                       });
            state[0] = { s0.left(), s1.left(), s2.left() };
            state[1] = { s0.right(), s1.right(), s2.right() };
            flushStates (numChannels);
            return;
        }
    }
    for (size_t ch = 0; ch < numChannels; ++ch)
    {
        const auto* x = in.getChannelPointer (ch);
        auto* lo = low.getChannelPointer (ch);
        auto* hi = high.getChannelPointer (ch);
        auto [s0, s1, s2] = state[ch];
        for (int i = 0; i < numSamples; ++i)
        {
            SampleType l, ap;
            splitSample (x[i], a, g, s0, s1, s2, l, ap);
            lo[i] = l;
            hi[i] = ap - l;
        }
        state[ch] = { s0, s1, s2 };
    }
    flushStates (numChannels);
}

template <typename SampleType>
void XoverFilter<SampleType>::processAllpass (juce::dsp::AudioBlock<SampleType>& block, SampleType cutoffHz, int numSamples,
                                              SampleType outputScale) noexcept
{
    stepCutoff (cutoffHz);
    const auto numChannels = juce::jmin (block.getNumChannels(), state.size());
    const SampleType a = apCoef;
    if constexpr (std::is_same_v<SampleType, float>)
    {
        if (numChannels == 2)
        {
            using P = qx::StereoPair;
            const P pa = P::both (a), k = P::both (outputScale);
            P s0 = P::of (state[0][0], state[1][0]);
            float* const outL[] = { block.getChannelPointer (0) };
            float* const outR[] = { block.getChannelPointer (1) };
            qx::forEachStereoFrame<1> (outL[0], outR[0], outL, outR, numSamples,
                                       [&] (P x, P (&y)[1]) noexcept { y[0] = allpassSample (x, pa, s0) * k; });
            state[0][0] = flushState (s0.left());
            state[1][0] = flushState (s0.right());
            return;
        }
    }
    for (size_t ch = 0; ch < numChannels; ++ch)
    {
        auto* x = block.getChannelPointer (ch);
        SampleType s0 = state[ch][0];
        for (int i = 0; i < numSamples; ++i)
            x[i] = allpassSample (x[i], a, s0) * outputScale;
        state[ch][0] = flushState (s0);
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
    hiSplit.stepCutoff (hiHz);
    loSplit.stepCutoff (loHz);
    const auto numChannels = juce::jmin (juce::jmin (input.getNumChannels(), apState.size(), lowBand.getNumChannels()),
                                         midBand.getNumChannels(), highBand.getNumChannels());

    // The upper crossover gives the high band and a low band that the lower crossover splits into
    // low and mid; the high band then passes the lower crossover's allpass, so that the three
    // bands sum to both allpasses of the input.
    auto splitFrame = [] (auto x, auto aHi, auto gHi, auto aLo, auto gLo, auto (&hi)[3], auto (&lo)[3], auto& ap,
                          auto& lowOut, auto& midOut, auto& highOut) noexcept
    {
        decltype (x) l1, ap1, l2, ap2;
        XoverFilter<float>::splitSample (x, aHi, gHi, hi[0], hi[1], hi[2], l1, ap1);
        XoverFilter<float>::splitSample (l1, aLo, gLo, lo[0], lo[1], lo[2], l2, ap2);
        lowOut = l2;
        midOut = ap2 - l2;
        highOut = XoverFilter<float>::allpassSample (ap1 - l1, aLo, ap);
    };

    if (numChannels == 2)
    {
        using P = qx::StereoPair;
        const P aHi = P::both (hiSplit.apCoef), gHi = P::both (hiSplit.lpCoef);
        const P aLo = P::both (loSplit.apCoef), gLo = P::both (loSplit.lpCoef);
        P hi[3], lo[3];
        for (size_t k = 0; k < 3; ++k)
        {
            hi[k] = P::of (hiSplit.state[0][k], hiSplit.state[1][k]);
            lo[k] = P::of (loSplit.state[0][k], loSplit.state[1][k]);
        }
        P ap = P::of (apState[0], apState[1]);
        float* const outL[] = { lowBand.getChannelPointer (0), midBand.getChannelPointer (0), highBand.getChannelPointer (0) };
        float* const outR[] = { lowBand.getChannelPointer (1), midBand.getChannelPointer (1), highBand.getChannelPointer (1) };
        qx::forEachStereoFrame<3> (input.getChannelPointer (0), input.getChannelPointer (1), outL, outR, numSamples,
                                   [&] (P x, P (&y)[3]) noexcept { splitFrame (x, aHi, gHi, aLo, gLo, hi, lo, ap, y[0], y[1], y[2]); });
        for (size_t k = 0; k < 3; ++k)
        {
            hiSplit.state[0][k] = hi[k].left();
            hiSplit.state[1][k] = hi[k].right();
            loSplit.state[0][k] = lo[k].left();
            loSplit.state[1][k] = lo[k].right();
        }
        apState = { ap.left(), ap.right() };
    }
    else
    {
        const float aHi = hiSplit.apCoef, gHi = hiSplit.lpCoef, aLo = loSplit.apCoef, gLo = loSplit.lpCoef;
        for (size_t ch = 0; ch < numChannels; ++ch)
        {
            const auto* x = input.getChannelPointer (ch);
            auto* lo = lowBand.getChannelPointer (ch);
            auto* mid = midBand.getChannelPointer (ch);
            auto* hi = highBand.getChannelPointer (ch);
            float hs[3] = { hiSplit.state[ch][0], hiSplit.state[ch][1], hiSplit.state[ch][2] };
            float ls[3] = { loSplit.state[ch][0], loSplit.state[ch][1], loSplit.state[ch][2] };
            float ap = apState[ch];
            for (int i = 0; i < numSamples; ++i)
            {
                float l, m, h;
                splitFrame (x[i], aHi, gHi, aLo, gLo, hs, ls, ap, l, m, h);
                lo[i] = l;
                mid[i] = m;
                hi[i] = h;
            }
            hiSplit.state[ch] = { hs[0], hs[1], hs[2] };
            loSplit.state[ch] = { ls[0], ls[1], ls[2] };
            apState[ch] = ap;
        }
    }
    hiSplit.flushStates (numChannels);
    loSplit.flushStates (numChannels);
    for (size_t ch = 0; ch < numChannels; ++ch)
        apState[ch] = flushState (apState[ch]);
}

void BnadSplitter2::processAllpasses (juce::dsp::AudioBlock<float>& block, float loHz, float hiHz, int numSamples, float outputScale) noexcept
{
    hiSplit.stepCutoff (hiHz);
    loSplit.stepCutoff (loHz);
    const auto numChannels = juce::jmin (block.getNumChannels(), apState.size());
    // The upper crossover's allpass, then the lower one's, on the states the split keeps for them.
    if (numChannels == 2)
    {
        using P = qx::StereoPair;
        const P aHi = P::both (hiSplit.apCoef), aLo = P::both (loSplit.apCoef), k = P::both (outputScale);
        P h = P::of (hiSplit.state[0][0], hiSplit.state[1][0]), l = P::of (loSplit.state[0][0], loSplit.state[1][0]);
        float* const outL[] = { block.getChannelPointer (0) };
        float* const outR[] = { block.getChannelPointer (1) };
        qx::forEachStereoFrame<1> (outL[0], outR[0], outL, outR, numSamples, [&] (P x, P (&y)[1]) noexcept
        {
            y[0] = XoverFilter<float>::allpassSample (XoverFilter<float>::allpassSample (x, aHi, h), aLo, l) * k;
        });
        hiSplit.state[0][0] = flushState (h.left());
        hiSplit.state[1][0] = flushState (h.right());
        loSplit.state[0][0] = flushState (l.left());
        loSplit.state[1][0] = flushState (l.right());
        return;
    }
    const float aHi = hiSplit.apCoef, aLo = loSplit.apCoef;
    for (size_t ch = 0; ch < numChannels; ++ch)
    {
        float* x = block.getChannelPointer (ch);
        float h = hiSplit.state[ch][0], l = loSplit.state[ch][0];
        for (int i = 0; i < numSamples; ++i)
            x[i] = XoverFilter<float>::allpassSample (XoverFilter<float>::allpassSample (x[i], aHi, h), aLo, l) * outputScale;
        hiSplit.state[ch][0] = flushState (h);
        loSplit.state[ch][0] = flushState (l);
    }
}

/*
 * Splits audio into two or three bands that add up to an allpass-filtered copy of the input, and
 * can apply that same allpass chain alone to a dry copy so that both stay in phase. Each block
 * first moves the cutoffs one glide step, then runs the recursions with fixed coefficients on
 * local copies of the filter states, and finally writes the states back and flushes them. The
 * three-band splitter reaches directly into the states of its two crossovers so that one loop can
 * run everything. On SSE builds a second splitter's allpasses can share that loop, and the caller
 * learns through a flag whether they ran.
 */
#include "BandSplitEngine.h"

#include <cmath>
#include <limits>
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
    // NaN already fails the magnitude comparison, but an infinity passes it, so isfinite is needed
    // as well.
    return (std::abs (s) > T (1e-8) && std::isfinite (s)) ? s : T (0);
}
} // namespace

template <typename SampleType>
XoverFilter<SampleType>::XoverFilter()
{
    // 35 steps is floor(44100 * 0.0008), matching the default rate of 44100. Starting at 1000 Hz
    // gives the first glide a usable cutoff to leave from.
    cutoffSmoother.reset (35);
    cutoffSmoother.setCurrentAndTargetValue (SampleType (1000));
}

template <typename SampleType>
void XoverFilter<SampleType>::prepare (const juce::dsp::ProcessSpec& spec) noexcept
{
    xoSpec = spec;
    // The floor of 1000 keeps the reciprocal below finite when the spec carries a rate of zero.
    sampleRate = juce::jmax (1000.0, spec.sampleRate);
    invRate = SampleType (1) / (SampleType) sampleRate;
    omegaScale = invRate * SampleType (6.2831855);
    // The length counts calls of stepCutoff, not samples: 38 calls at 48 kHz. Resetting the
    // smoother also ends a glide in progress by jumping to its target.
    cutoffSmoother.reset ((int) std::floor (spec.sampleRate * 0.0008));
    coefCutoff = std::numeric_limits<SampleType>::quiet_NaN(); // the rate changed: work them out again
    reset();
}

template <typename SampleType>
void XoverFilter<SampleType>::reset() noexcept
{
    for (auto& ch : state)
        ch.fill (SampleType (0));
}

// Runs once per block before any filtering, so the coefficients are constant within a block and
// the cutoff moves in small steps between blocks.
template <typename SampleType>
void XoverFilter<SampleType>::stepCutoff (SampleType cutoffHz) noexcept
{
    const auto target = (SampleType) qx::clampCutoffHz ((float) cutoffHz, sampleRate);
    // Setting a new target restarts the full glide, so an unchanged cutoff must not set it again.
    if (! qx::approxEqual ((float) target, (float) cutoffSmoother.getTargetValue()))
        cutoffSmoother.setTargetValue (target);
    const SampleType cutoff = cutoffSmoother.getNextValue();
    // NaN equals nothing, itself included, so the marker left by prepare always gets past this
    // test and forces fresh coefficients even when the cutoff is the same.
    if (cutoff == coefCutoff)
        return; // at rest: the coefficients of this cutoff are in place
    coefCutoff = cutoff;

    // a = (t - 1) / (t + 1), t = tan (w / 2). The textbook (sin w - 1) / cos w is the same
    // coefficient but divides 0 by 0 at a quarter of the sample rate.
    omega = cutoff * omegaScale;
    // The clamp below 0.49 of the rate keeps the angle under a quarter turn, where tan is positive
    // and finite, so a stays between -1 and 1 and the recursion is stable. For 1000 Hz at 48 kHz,
    // t is about 0.0655, a about -0.877 and g about 0.0615.
    const SampleType t = std::tan (omega * SampleType (0.5));
    apCoef = (t - SampleType (1)) / (t + SampleType (1));
    // This equals t / (1 + t), the gain of a one-pole TPT low-pass at the same cutoff. Low-pass
    // and allpass must share the cutoff for the high band, their difference, to be a proper
    // high-pass.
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
    // The smallest channel count wins, with two as the ceiling set by the state array; further
    // channels are left untouched.
    const auto numChannels = juce::jmin (in.getNumChannels(), state.size(), low.getNumChannels(), high.getNumChannels());
    const SampleType a = apCoef, g = lpCoef;
    // The paired path exists for float only; other sample types take the loop per channel below.
    if constexpr (std::is_same_v<SampleType, float>)
    {
        if (numChannels == 2)
        {
            // Both channels at once: one instruction advances both recursions.
            using P = qx::StereoPair;
            const P pa = P::both (a), pg = P::both (g);
            // Index 0 is the allpass memory, 1 and 2 are the two cascaded low-passes. Each pair
            // holds the same state of left and right.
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
        // The binding copies the array, so the loop works on locals and the states must be stored
        // back after it.
        auto [s0, s1, s2] = state[ch];
        for (int i = 0; i < numSamples; ++i)
        {
            // Both results are complete before anything is written, so low or high may be the
            // input block. A steady input of 1 settles at l = 1 and ap = 1, which leaves 0 in the
            // high band.
            SampleType l, ap;
            splitSample (x[i], a, g, s0, s1, s2, l, ap);
            lo[i] = l;
            hi[i] = ap - l;
        }
        state[ch] = { s0, s1, s2 };
    }
    flushStates (numChannels);
}

// Advances only state 0, the one processBlock also uses for its allpass; the two low-pass states
// keep whatever the last split left in them.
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
            // The scale is applied after the recursion, so it never enters the state and a change
            // of scale leaves no transient in the filter.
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

// The member bodies live in this source file, so another sample type needs its own instantiation
// here before other units can link against it.
template class XoverFilter<float>;

void BnadSplitter2::prepare (const juce::dsp::ProcessSpec& spec) noexcept
{
    bsSpec = spec;
    hiSplit.prepare (spec);
    loSplit.prepare (spec);
    apState.fill (0.0f);
}

// The high band's allpass memory belongs to neither crossover and has to be cleared separately.
// The cutoff glides are kept.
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
    process (ctx, lowBand, midBand, highBand, loHz, hiHz, numSamples, nullptr);
}

void BnadSplitter2::process (const juce::dsp::ProcessContextReplacing<float>& ctx, juce::dsp::AudioBlock<float>& lowBand,
                             juce::dsp::AudioBlock<float>& midBand, juce::dsp::AudioBlock<float>& highBand,
                             float loHz, float hiHz, int numSamples, DryAllpasses* dry) noexcept
{
    auto input = ctx.getOutputBlock();
    // Both glides step exactly once per call, ahead of the choice of path, so stereo, mono and
    // shared processing use the same cutoffs.
    hiSplit.stepCutoff (hiHz);
    loSplit.stepCutoff (loHz);
    const auto numChannels = juce::jmin (juce::jmin (input.getNumChannels(), apState.size(), lowBand.getNumChannels()),
                                         midBand.getNumChannels(), highBand.getNumChannels());

#if QX_STEREO_PAIR_SSE
    // A dry splitter identical to this one is refused because both jobs would load and store the
    // same states. If any condition fails, done stays as it was and the caller can still run
    // processAllpasses itself.
    if (dry != nullptr && dry->splitter != nullptr && dry->splitter != this && numChannels == 2
        && dry->block.getNumChannels() >= 2 && dry->block.getNumSamples() >= (size_t) juce::jmax (0, numSamples))
    {
        // The dry copy's glides step as in its own processAllpasses, then both run in one pass.
        auto& d = *dry->splitter;
        // Stepped only once the shared pass is certain: processAllpasses steps these glides too,
        // so doing it earlier would move them twice in a block that falls back to it.
        d.hiSplit.stepCutoff (dry->hiHz);
        d.loSplit.stepCutoff (dry->loHz);
        const float* const in[2] = { input.getChannelPointer (0), input.getChannelPointer (1) };
        float* const out[3][2] = { { lowBand.getChannelPointer (0), lowBand.getChannelPointer (1) },
                                   { midBand.getChannelPointer (0), midBand.getChannelPointer (1) },
                                   { highBand.getChannelPointer (0), highBand.getChannelPointer (1) } };
        processWithDry (in, out, *dry, numSamples);
        flushSplitStates (numChannels);
        // Only the allpass states of the dry splitter were advanced, so only those need flushing.
        d.flushAllpassStates (numChannels);
        // DryProc::finishAlign reads this flag and skips its own filtering; without it the dry
        // copy would pass the allpasses twice.
        dry->done = true;
        return;
    }
#endif

    // The upper crossover gives the high band and a low band that the lower crossover splits into
    // low and mid; the high band then passes the lower crossover's allpass, so that the three
    // bands sum to both allpasses of the input.
    auto splitFrame = [] (auto x, auto aHi, auto gHi, auto aLo, auto gLo, auto (&hi)[3], auto (&lo)[3], auto& ap,
                          auto& lowOut, auto& midOut, auto& highOut) noexcept
    {
        // The types follow x, so the same body serves a single float and a stereo pair.
        decltype (x) l1, ap1, l2, ap2;
        XoverFilter<float>::splitSample (x, aHi, gHi, hi[0], hi[1], hi[2], l1, ap1);
        XoverFilter<float>::splitSample (l1, aLo, gLo, lo[0], lo[1], lo[2], l2, ap2);
        lowOut = l2;
        // Low plus mid is now the lower crossover's allpass applied to l1.
        midOut = ap2 - l2;
        // The same coefficient aLo but a memory of its own, because this allpass follows ap1 - l1
        // while lo[0] follows l1. Adding the bands gives allpass(l1) + allpass(ap1 - l1) =
        // allpass(ap1), so l1 cancels out.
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
        // The channel count is at most two, so this branch handles mono, or nothing at all when a
        // block has no channels.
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
    flushSplitStates (numChannels);
}

void BnadSplitter2::flushSplitStates (size_t numChannels) noexcept
{
    hiSplit.flushStates (numChannels);
    loSplit.flushStates (numChannels);
    for (size_t ch = 0; ch < numChannels; ++ch)
        apState[ch] = flushState (apState[ch]);
}

// Touches index 0 alone, matching what processAllpasses advances; the low-pass states and apState
// are not part of that path.
void BnadSplitter2::flushAllpassStates (size_t numChannels) noexcept
{
    for (size_t ch = 0; ch < numChannels; ++ch)
    {
        hiSplit.state[ch][0] = flushState (hiSplit.state[ch][0]);
        loSplit.state[ch][0] = flushState (loSplit.state[ch][0]);
    }
}

#if QX_STEREO_PAIR_SSE
// Expects the caller to have stepped all four cutoffs and checked that both signals are stereo,
// long enough and held by different splitters. The dry block is overwritten in place.
void BnadSplitter2::processWithDry (const float* const (&in)[2], float* const (&out)[3][2], DryAllpasses& dry, int numSamples) noexcept
{
    // Each vector holds one frame: the wet pair in lanes 0 and 1, the dry pair in lanes 2 and 3.
    // The upper crossover's allpass in lanes 2 and 3 is the dry copy's first allpass; the lower
    // crossover takes the wet low-pass in lanes 0 and 1 and the dry allpass output in lanes 2 and 3,
    // so its allpass there is the dry copy's second. The low-pass work of lanes 2 and 3 is not used.
    // Every lane runs the expressions of splitSample and allpassSample, one IEEE operation each.
    auto& d = *dry.splitter;
    const auto lanes = [] (float wet, float dryValue) noexcept { return _mm_setr_ps (wet, wet, dryValue, dryValue); };
    // The allpass coefficients differ per lane because the dry splitter glides on its own. The
    // low-pass gain needs only the wet value, since the low-pass result of the dry lanes is
    // dropped.
    const __m128 aHi = lanes (hiSplit.apCoef, d.hiSplit.apCoef), gHi = _mm_set1_ps (hiSplit.lpCoef);
    const __m128 aLo = lanes (loSplit.apCoef, d.loSplit.apCoef), gLo = _mm_set1_ps (loSplit.lpCoef);
    const __m128 aHigh = _mm_set1_ps (loSplit.apCoef), k = _mm_set1_ps (dry.outputScale);
    __m128 h0 = _mm_setr_ps (hiSplit.state[0][0], hiSplit.state[1][0], d.hiSplit.state[0][0], d.hiSplit.state[1][0]);
    // The zeros merely fill the dry lanes; what builds up there is never stored back.
    __m128 h1 = _mm_setr_ps (hiSplit.state[0][1], hiSplit.state[1][1], 0.0f, 0.0f);
    __m128 h2 = _mm_setr_ps (hiSplit.state[0][2], hiSplit.state[1][2], 0.0f, 0.0f);
    __m128 l0 = _mm_setr_ps (loSplit.state[0][0], loSplit.state[1][0], d.loSplit.state[0][0], d.loSplit.state[1][0]);
    __m128 l1 = _mm_setr_ps (loSplit.state[0][1], loSplit.state[1][1], 0.0f, 0.0f);
    __m128 l2 = _mm_setr_ps (loSplit.state[0][2], loSplit.state[1][2], 0.0f, 0.0f);
    __m128 ap = _mm_setr_ps (apState[0], apState[1], 0.0f, 0.0f);

    // One frame in; out: low and mid of the wet pair, and its high band beside the dry result.
    const auto frame = [&] (__m128 x, __m128& lowMid, __m128& highDry) noexcept
    {
        // Same operations in the same order as splitSample. Regrouping them could change the
        // rounding and break the bit-exact match with the separate path.
        const auto split = [] (__m128 v, __m128 a, __m128 g, __m128& s0, __m128& s1, __m128& s2, __m128& lo, __m128& all) noexcept
        {
            const __m128 w = _mm_sub_ps (v, _mm_mul_ps (a, s0));
            all = _mm_add_ps (s0, _mm_mul_ps (a, w));
            s0 = w;
            const __m128 u1 = _mm_mul_ps (_mm_sub_ps (v, s1), g);
            const __m128 y1 = _mm_add_ps (s1, u1);
            s1 = _mm_add_ps (y1, u1);
            const __m128 u2 = _mm_mul_ps (_mm_sub_ps (y1, s2), g);
            const __m128 y2 = _mm_add_ps (s2, u2);
            s2 = _mm_add_ps (y2, u2);
            lo = y2;
        };
        __m128 lowHi, allHi, lowLo, allLo;
        split (x, aHi, gHi, h0, h1, h2, lowHi, allHi);
        // Picks lanes 0 and 1 from the low-pass and lanes 2 and 3 from the allpass, so the wet
        // pair is split further while the dry pair goes on to its second allpass.
        split (_mm_shuffle_ps (lowHi, allHi, _MM_SHUFFLE (3, 2, 1, 0)), aLo, gLo, l0, l1, l2, lowLo, allLo);
        const __m128 w = _mm_sub_ps (_mm_sub_ps (allHi, lowHi), _mm_mul_ps (aHigh, ap));
        const __m128 high = _mm_add_ps (ap, _mm_mul_ps (aHigh, w));
        ap = w;
        // Lane order is low left, low right, mid left, mid right.
        lowMid = _mm_shuffle_ps (lowLo, _mm_sub_ps (allLo, lowLo), _MM_SHUFFLE (1, 0, 1, 0));
        // Lane order is high left, high right, dry left, dry right, with the scale applied to the
        // dry pair only.
        highDry = _mm_shuffle_ps (high, _mm_mul_ps (allLo, k), _MM_SHUFFLE (3, 2, 1, 0));
    };

    float* const dryL = dry.block.getChannelPointer (0);
    float* const dryR = dry.block.getChannelPointer (1);
    int i = 0;
    for (; i + 4 <= numSamples; i += 4)
    {
        // Four samples from each of four channels are loaded and then transposed, so that each
        // vector becomes one frame. All loads precede the stores, which lets the dry channels be
        // rewritten in place.
        __m128 f0 = _mm_loadu_ps (in[0] + i), f1 = _mm_loadu_ps (in[1] + i), f2 = _mm_loadu_ps (dryL + i), f3 = _mm_loadu_ps (dryR + i);
        _MM_TRANSPOSE4_PS (f0, f1, f2, f3);
        __m128 a0, a1, a2, a3, b0, b1, b2, b3;
        // The frames must run in time order, since each one starts from the states the previous
        // one left.
        frame (f0, a0, b0);
        frame (f1, a1, b1);
        frame (f2, a2, b2);
        frame (f3, a3, b3);
        // Transposing back turns four frames into four runs of consecutive samples, one per output
        // channel.
        _MM_TRANSPOSE4_PS (a0, a1, a2, a3);
        _MM_TRANSPOSE4_PS (b0, b1, b2, b3);
        _mm_storeu_ps (out[0][0] + i, a0);
        _mm_storeu_ps (out[0][1] + i, a1);
        _mm_storeu_ps (out[1][0] + i, a2);
        _mm_storeu_ps (out[1][1] + i, a3);
        _mm_storeu_ps (out[2][0] + i, b0);
        _mm_storeu_ps (out[2][1] + i, b1);
        _mm_storeu_ps (dryL + i, b2);
        _mm_storeu_ps (dryR + i, b3);
    }
    // Handles the last zero to three frames: with 10 samples the vector loop covers 0 to 7 and
    // this one 8 and 9.
    for (; i < numSamples; ++i)
    {
        __m128 a, b;
        frame (_mm_setr_ps (in[0][i], in[1][i], dryL[i], dryR[i]), a, b);
        alignas (16) float av[4], bv[4];
        _mm_store_ps (av, a);
        _mm_store_ps (bv, b);
        out[0][0][i] = av[0];
        out[0][1][i] = av[1];
        out[1][0][i] = av[2];
        out[1][1][i] = av[3];
        out[2][0][i] = bv[0];
        out[2][1][i] = bv[1];
        dryL[i] = bv[2];
        dryR[i] = bv[3];
    }

    alignas (16) float v[4];
    // Stores the wet lanes and leaves the whole vector in v, where the dry lanes can still be
    // read.
    const auto keep = [&v] (__m128 x, std::array<std::array<float, 3>, 2>& state, size_t k) noexcept
    {
        _mm_store_ps (v, x);
        state[0][k] = v[0];
        state[1][k] = v[1];
    };
    keep (h0, hiSplit.state, 0);
    // Must come straight after the keep of h0, because the next keep overwrites v.
    d.hiSplit.state[0][0] = v[2];
    d.hiSplit.state[1][0] = v[3];
    keep (h1, hiSplit.state, 1);
    keep (h2, hiSplit.state, 2);
    keep (l0, loSplit.state, 0);
    d.loSplit.state[0][0] = v[2];
    d.loSplit.state[1][0] = v[3];
    keep (l1, loSplit.state, 1);
    keep (l2, loSplit.state, 2);
    _mm_store_ps (v, ap);
    apState = { v[0], v[1] };
}
#endif

// Here the lower crossover's state 0 follows the whole signal, whereas in process it follows only
// the upper low band. A splitter should therefore stay with one of the two methods for a running
// signal, as DryProc does with its own.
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
            // The inner call is the upper crossover and the outer one the lower, the same order as
            // in the shared vector pass, so either route gives the same result and leaves matching
            // states.
            y[0] = XoverFilter<float>::allpassSample (XoverFilter<float>::allpassSample (x, aHi, h), aLo, l) * k;
        });
        hiSplit.state[0][0] = h.left();
        hiSplit.state[1][0] = h.right();
        loSplit.state[0][0] = l.left();
        loSplit.state[1][0] = l.right();
        flushAllpassStates (numChannels);
        return;
    }
    const float aHi = hiSplit.apCoef, aLo = loSplit.apCoef;
    for (size_t ch = 0; ch < numChannels; ++ch)
    {
        float* x = block.getChannelPointer (ch);
        float h = hiSplit.state[ch][0], l = loSplit.state[ch][0];
        for (int i = 0; i < numSamples; ++i)
            x[i] = XoverFilter<float>::allpassSample (XoverFilter<float>::allpassSample (x[i], aHi, h), aLo, l) * outputScale;
        hiSplit.state[ch][0] = h;
        loSplit.state[ch][0] = l;
    }
    flushAllpassStates (numChannels);
}

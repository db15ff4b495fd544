/*
 * Doubles the sample rate of a block and later halves it again, working on two channels at a time
 * in one four-lane vector. prepare designs both filters and sizes the storage; processUp then
 * fills the shared buffer, the caller works on the block it returns, and processDown reads that
 * same buffer. The calls therefore go in this order, with equal block lengths. Each direction
 * carries its own filter states from block to block, and an odd last channel is computed twice,
 * with the copy going to spare.
 */
#include "QxHalfBandOversampler.h"

#include "QxOversampling.h"

namespace
{
using qx::Float4;

/** Clears every lane of magnitude 1e-8 or less (NaN too), as the framework does to its filter
    states after each block. */
void snapToZero (std::vector<Float4>& states) noexcept
{
    for (auto& s : states)
        for (int lane = 0; lane < 4; ++lane)
        {
            const float v = s[lane];
            // NaN fails both comparisons, so the negated test catches it and it cannot circulate
            // into the next block.
            if (! (v < -1.0e-8f || v > 1.0e-8f))
                s.set (lane, 0.0f);
        }
}

/** One sample through the cascade: every stage y = a x + s, s = x - a y, in order. */
template <int N>
inline Float4 runCascade (Float4 x, const Float4* a, Float4* s) noexcept
{
    for (int k = 0; k < N; ++k)
    {
        const Float4 y = a[k] * x + s[k];
        // With a = 1 and s = 0, y equals x and the new state is x - x = 0, which is how a padded
        // stage passes its input on.
        s[k] = x - a[k] * y;
        x = y;
    }
    return x;
}

template <int N>
void upPair (const float* in0, const float* in1, float* out0, float* out1, size_t n, const Float4* coefficients, Float4* states) noexcept
{
    // Local copies spare the loop from reloading: the compiler cannot rule out that the float
    // outputs overlap the states.
    Float4 a[N], s[N];
    for (int k = 0; k < N; ++k)
    {
        a[k] = coefficients[k];
        s[k] = states[k];
    }
    for (size_t i = 0; i < n; ++i)
    {
        const Float4 y = runCascade<N> (Float4::of (in0[i], in0[i], in1[i], in1[i]), a, s);
        // Both paths run at the base rate on the same input. The direct result takes the even slot
        // and the delayed one the odd slot, so the interleaving itself supplies the delay between
        // the paths.
        out0[2 * i] = y[0];
        out0[2 * i + 1] = y[1];
        out1[2 * i] = y[2];
        out1[2 * i + 1] = y[3];
    }
    for (int k = 0; k < N; ++k)
        states[k] = s[k];
}

template <int N>
void downPair (const float* in0, const float* in1, float* out0, float* out1, size_t n, const Float4* coefficients, Float4* states,
               float& delay0, float& delay1) noexcept
{
    Float4 a[N], s[N];
    for (int k = 0; k < N; ++k)
    {
        a[k] = coefficients[k];
        s[k] = states[k];
    }
    float d0 = delay0, d1 = delay1;
    for (size_t i = 0; i < n; ++i)
    {
        const Float4 y = runCascade<N> (Float4::of (in0[2 * i], in0[2 * i + 1], in1[2 * i], in1[2 * i + 1]), a, s);
        // The direct path's result for sample 2i is averaged with the delayed path's result for
        // sample 2i - 1, which d0 holds from the previous turn or, at i = 0, from the previous
        // block.
        out0[i] = (d0 + y[0]) * 0.5f;
        d0 = y[1];
        out1[i] = (d1 + y[2]) * 0.5f;
        d1 = y[3];
    }
    delay0 = d0;
    delay1 = d1;
    for (int k = 0; k < N; ++k)
        states[k] = s[k];
}

// Has to match the highest case in the switches of processUp and processDown, which run nothing
// for a larger count.
constexpr int maxStages = 8;
} // namespace

QxHalfBandOversampler::Cascade QxHalfBandOversampler::design (float transitionWidth, float stopbandDb)
{
    // The framework's order: the direct path's coefficients, then the delayed path's from its
    // second section on; the first half (rounded up) of that list is the direct cascade.
    auto structure = juce::dsp::FilterDesign<float>::designIIRLowpassHalfBandPolyphaseAllpassMethod (transitionWidth, stopbandDb);
    std::vector<float> all;
    for (int i = 0; i < structure.directPath.size(); ++i)
        all.push_back (structure.directPath.getObjectPointer (i)->coefficients[0]);
    // The delayed path's first section is its plain delay, which upPair and downPair provide
    // themselves, so it has no coefficient here.
    for (int i = 1; i < structure.delayedPath.size(); ++i)
        all.push_back (structure.delayedPath.getObjectPointer (i)->coefficients[0]);

    const int total = (int) all.size();
    // With 5 coefficients, delayed is 2 and direct is 3: stage 0 pairs entries 0 and 3, stage 1
    // pairs 1 and 4, and stage 2 pairs entry 2 with the pass-through coefficient 1.
    const int delayed = total / 2, direct = total - delayed;
    jassert (direct <= maxStages);
    Cascade cascade;
    cascade.numStages = juce::jmin (direct, maxStages);
    for (int k = 0; k < cascade.numStages; ++k)
    {
        const float a = all[(size_t) k];
        const float b = k < delayed ? all[(size_t) (direct + k)] : 1.0f;
        cascade.coefficients.push_back (Float4::of (a, b, a, b));
    }
    return cascade;
}

double QxHalfBandOversampler::getLatencyInSamples()
{
    // Measured once, on the first call, from an oversampler built just for this; later calls
    // return the stored number.
    static const double latency = []
    {
        auto os = qx::makeHalfBandOversampler (1);
        return (double) os->getLatencyInSamples();
    }();
    return latency;
}

void QxHalfBandOversampler::prepare (size_t numChannels, size_t maximumBlockSize)
{
    up = design (qx::halfBand::upTransition, qx::halfBand::upStopbandDb);
    down = design (qx::halfBand::downTransition, qx::halfBand::downStopbandDb);
    channels = juce::jmax ((size_t) 1, numChannels);
    maxBlock = juce::jmax ((size_t) 1, maximumBlockSize);
    buffer.setSize ((int) channels, (int) (2 * maxBlock));
    spare.assign (2 * maxBlock, 0.0f);
    // Rounded up: 3 channels make 2 pairs. downDelays then has 4 entries, so processDown can form
    // its reference to entry ch + 1 even for a lone last channel.
    const size_t pairs = (channels + 1) / 2;
    upStates.assign (pairs * (size_t) up.numStages, Float4::zero());
    downStates.assign (pairs * (size_t) down.numStages, Float4::zero());
    downDelays.assign (2 * pairs, 0.0f);
    // Called for its side effect: the one-time measurement happens here and not in a later call
    // during processing.
    getLatencyInSamples();
    prepared = true;
    reset();
}

void QxHalfBandOversampler::reset() noexcept
{
    buffer.clear();
    std::fill (upStates.begin(), upStates.end(), Float4::zero());
    std::fill (downStates.begin(), downStates.end(), Float4::zero());
    std::fill (downDelays.begin(), downDelays.end(), 0.0f);
}

juce::dsp::AudioBlock<float> QxHalfBandOversampler::processUp (const juce::dsp::AudioBlock<const float>& input) noexcept
{
    // Samples past the prepared block size are dropped, since buffer and spare hold only 2 *
    // maxBlock.
    const size_t n = juce::jmin (input.getNumSamples(), maxBlock);
    const size_t numIn = juce::jmin (input.getNumChannels(), channels);
    for (size_t ch = 0; ch < numIn; ch += 2)
    {
        const bool pair = ch + 1 < numIn;
        const float* in0 = input.getChannelPointer (ch);
        const float* in1 = pair ? input.getChannelPointer (ch + 1) : in0;
        float* out0 = buffer.getWritePointer ((int) ch);
        // A lone channel's second lanes repeat its work into a scratch row.
        float* out1 = pair ? buffer.getWritePointer ((int) ch + 1) : spare.data();
        // Each pair owns numStages consecutive states: with 3 stages, channels 2 and 3 start at
        // index 3.
        auto* states = upStates.data() + (ch / 2) * (size_t) up.numStages;
        const auto* a = up.coefficients.data();
        // Turns the run-time stage count into a template argument, so that the cascade loop has a
        // fixed length.
        switch (up.numStages)
        {
            case 1: upPair<1> (in0, in1, out0, out1, n, a, states); break;
            case 2: upPair<2> (in0, in1, out0, out1, n, a, states); break;
            case 3: upPair<3> (in0, in1, out0, out1, n, a, states); break;
            case 4: upPair<4> (in0, in1, out0, out1, n, a, states); break;
            case 5: upPair<5> (in0, in1, out0, out1, n, a, states); break;
            case 6: upPair<6> (in0, in1, out0, out1, n, a, states); break;
            case 7: upPair<7> (in0, in1, out0, out1, n, a, states); break;
            case 8: upPair<8> (in0, in1, out0, out1, n, a, states); break;
            default: break;
        }
    }
    snapToZero (upStates);
    return juce::dsp::AudioBlock<float> (buffer).getSubBlock (0, 2 * n);
}

void QxHalfBandOversampler::processDown (juce::dsp::AudioBlock<float>& output) noexcept
{
    // Reads the first 2n samples of the buffer, so n should be the length last given to processUp;
    // beyond that the buffer holds older data.
    const size_t n = juce::jmin (output.getNumSamples(), maxBlock);
    const size_t numOut = juce::jmin (output.getNumChannels(), channels);
    for (size_t ch = 0; ch < numOut; ch += 2)
    {
        const bool pair = ch + 1 < numOut;
        const float* in0 = buffer.getReadPointer ((int) ch);
        const float* in1 = pair ? buffer.getReadPointer ((int) ch + 1) : in0;
        float* out0 = output.getChannelPointer (ch);
        float* out1 = pair ? output.getChannelPointer (ch + 1) : spare.data();
        auto* states = downStates.data() + (ch / 2) * (size_t) down.numStages;
        // References, so downPair leaves each channel's last delayed output here for the next
        // block.
        float& d0 = downDelays[ch];
        float& d1 = downDelays[ch + 1];
        const auto* a = down.coefficients.data();
        switch (down.numStages)
        {
            case 1: downPair<1> (in0, in1, out0, out1, n, a, states, d0, d1); break;
            case 2: downPair<2> (in0, in1, out0, out1, n, a, states, d0, d1); break;
            case 3: downPair<3> (in0, in1, out0, out1, n, a, states, d0, d1); break;
            case 4: downPair<4> (in0, in1, out0, out1, n, a, states, d0, d1); break;
            case 5: downPair<5> (in0, in1, out0, out1, n, a, states, d0, d1); break;
            case 6: downPair<6> (in0, in1, out0, out1, n, a, states, d0, d1); break;
            case 7: downPair<7> (in0, in1, out0, out1, n, a, states, d0, d1); break;
            case 8: downPair<8> (in0, in1, out0, out1, n, a, states, d0, d1); break;
            default: break;
        }
    }
    snapToZero (downStates);
}

/*
 * Filters an input through one to three resonant band-passes at once, each band with its own
 * output. processBands cuts the block into slices; at each one nextSlice moves a band's centre and
 * Q and yields fixed coefficients, with which runSlice steps the bands sample by sample.
 * finishBlock then applies each level ramp and flushes the filter states that carry over to the
 * next block. Call prepare first, as it sets the rate behind the coefficients.
 */
#include "FormantBp2.h"

#include <cmath>

#include "platform/QxMath.h"

namespace
{
/** tan (w) for 0 <= w < pi / 2 by a rational approximation (positive up to 0.49 pi). */
inline float rationalTan (float w) noexcept
{
    const float w2 = w * w, w4 = w2 * w2, w6 = w4 * w2;
    // Numerator and denominator are both negative for small w, so their ratio tends to 1 and the
    // result to w.
    return w * (w6 - 378.0f * w4 + 17325.0f * w2 - 135135.0f) / (28.0f * w6 - 3150.0f * w4 + 62370.0f * w2 - 135135.0f);
}

// A NaN fails the comparison and an infinity fails isfinite, so a broken state restarts from 0
// instead of circulating.
inline float flushed (float v) noexcept { return (std::abs (v) > 1e-8f && std::isfinite (v)) ? v : 0.0f; }
} // namespace

void FormantBp2::prepare (double newSampleRate, int levelRampSamples, int qRampSlices) noexcept
{
    sampleRate = (float) juce::jmax (1000.0, newSampleRate);
    sampleRateInv = 1.0f / sampleRate;
    // level steps once per sample and q once per slice, hence the different units of the two
    // lengths.
    level.reset (juce::jmax (0, levelRampSamples));
    q.reset (juce::jmax (0, qRampSlices));
    reset();
}

void FormantBp2::reset() noexcept
{
    level.setCurrentAndTargetValue (level.getTargetValue());
    q.setCurrentAndTargetValue (q.getTargetValue());
    s1.fill (0.0f);
    s2.fill (0.0f);
}

FormantBp2::SliceCoefficients FormantBp2::nextSlice() noexcept
{
    const float topHz = qx::maxCutoffHz (sampleRate);
    // Covers a fixed share of the remaining distance per slice: with a coefficient of 0.1, 1000 Hz
    // heading for 2000 Hz goes to 1100, then 1190.
    centreHz += (targetHz - centreHz) * glideCoefficient;
    const float qNow = juce::jmax (0.01f, q.getNextValue());
    // Only the value used here is limited; centreHz itself may glide beyond topHz.
    const float w = juce::MathConstants<float>::pi * juce::jlimit (0.0f, topHz, centreHz) * sampleRateInv;
    g = rationalTan (w);
    k = 1.0f / qNow;
    h = 1.0f / (g * g + k * g + 1.0f);
    return { g * h, k + g, 2.0f * g };
}

void FormantBp2::finishBlock (juce::dsp::AudioBlock<float> output, size_t numChannels, size_t numSamples) noexcept
{
    auto out = output.getSubsetChannelBlock (0, numChannels).getSubBlock (0, numSamples);
    out.multiplyBy (level);
    for (size_t ch = 0; ch < 2; ++ch)
    {
        s1[ch] = flushed (s1[ch]);
        s2[ch] = flushed (s2[ch]);
    }
}

namespace
{
/** N bands by C channels of the state-variable recursion over one slice, side by side: for each
    sample, v = gh (x - kg a - b), bp = a + v, a = bp + v, b += 2 g bp, output bp. */
template <size_t N, size_t C>
void runSlice (FormantBp2* const* bands, const FormantBp2::SliceCoefficients* c, const float* const* x, float* const* y, size_t n) noexcept
{
    float a[N][C], b[N][C];
    for (size_t band = 0; band < N; ++band)
        for (size_t ch = 0; ch < C; ++ch)
        {
            a[band][ch] = bands[band]->s1[ch];
            b[band][ch] = bands[band]->s2[ch];
        }
    for (size_t i = 0; i < n; ++i)
        for (size_t band = 0; band < N; ++band)
            for (size_t ch = 0; ch < C; ++ch)
            {
                // With g = k = 1, gh is 1/3 and kg is 2: from rest, x = 1 gives v = bp = 1/3 and
                // leaves a = b = 2/3. Each band rereads x after earlier bands wrote y, so with
                // several bands an output may share the input's memory only if it belongs to the
                // last band.
                const float v = c[band].gh * (x[ch][i] - c[band].kg * a[band][ch] - b[band][ch]);
                const float bp = a[band][ch] + v;
                a[band][ch] = bp + v;
                b[band][ch] += c[band].twoG * bp;
                y[band * C + ch][i] = bp;
            }
    for (size_t band = 0; band < N; ++band)
        for (size_t ch = 0; ch < C; ++ch)
        {
            bands[band]->s1[ch] = a[band][ch];
            bands[band]->s2[ch] = b[band][ch];
        }
}

template <size_t N>
void runSlice (size_t channels, FormantBp2* const* bands, const FormantBp2::SliceCoefficients* c, const float* const* x, float* const* y, size_t n) noexcept
{
    if (channels == 2)
        runSlice<N, 2> (bands, c, x, y, n);
    else
        runSlice<N, 1> (bands, c, x, y, n);
}
} // namespace

void FormantBp2::processBlock (juce::dsp::AudioBlock<const float> input, juce::dsp::AudioBlock<float> output) noexcept
{
    processBands (this, 1, input, &output);
}

void FormantBp2::processBands (FormantBp2* bands, size_t numBands, juce::dsp::AudioBlock<const float> input, const juce::dsp::AudioBlock<float>* outputs) noexcept
{
    constexpr size_t maxBands = 3;
    jassert (numBands <= maxBands);
    // Bands beyond the third are dropped: their outputs stay untouched and their ramps stand
    // still.
    numBands = juce::jmin (numBands, maxBands);
    if (numBands == 0)
        return;
    size_t numChannels = juce::jmin (input.getNumChannels(), (size_t) 2);
    size_t numSamples = input.getNumSamples();
    for (size_t band = 0; band < numBands; ++band)
    {
        numChannels = juce::jmin (numChannels, outputs[band].getNumChannels());
        numSamples = juce::jmin (numSamples, outputs[band].getNumSamples());
    }

    FormantBp2* active[maxBands];
    for (size_t band = 0; band < numBands; ++band)
        active[band] = bands + band;

    if (numChannels > 0)
    {
        for (size_t start = 0; start < numSamples; start += sliceLength)
        {
            const size_t n = juce::jmin ((size_t) sliceLength, numSamples - start);
            SliceCoefficients c[maxBands];
            const float* x[2];
            // Indexed by band x numChannels + channel, as runSlice expects: with three stereo
            // bands the last right channel is 5.
            float* y[2 * maxBands];
            for (size_t band = 0; band < numBands; ++band)
            {
                // Runs once per slice even when the last one is short, so block length affects how
                // fast the glides move.
                c[band] = bands[band].nextSlice();
                for (size_t ch = 0; ch < numChannels; ++ch)
                    y[band * numChannels + ch] = outputs[band].getChannelPointer (ch) + start;
            }
            for (size_t ch = 0; ch < numChannels; ++ch)
                x[ch] = input.getChannelPointer (ch) + start;
            switch (numBands)
            {
                case 1: runSlice<1> (numChannels, active, c, x, y, n); break;
                case 2: runSlice<2> (numChannels, active, c, x, y, n); break;
                default: runSlice<3> (numChannels, active, c, x, y, n); break;
            }
        }
    }
    else
    {
        // No channel to filter: the glides and Q ramps still move on once per slice.
        for (size_t start = 0; start < numSamples; start += sliceLength)
            for (size_t band = 0; band < numBands; ++band)
                bands[band].nextSlice();
    }

    for (size_t band = 0; band < numBands; ++band)
        bands[band].finishBlock (outputs[band], numChannels, numSamples);
}

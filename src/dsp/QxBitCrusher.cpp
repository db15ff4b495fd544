#include "QxBitCrusher.h"

#include <cmath>

#include "QxInPlace.h"
#include "platform/QxMath.h"

namespace
{
constexpr float ditherScale = 2.0f * 0.00001526f; // about one 16-bit step peak to peak

inline float flushed (float v) noexcept { return std::abs (v) > 1.0e-8f ? v : 0.0f; }

/** Zeroes the samples quieter than threshold, in place (several at a time). */
void silenceQuiet (float* y, size_t n, float threshold) noexcept
{
    for (size_t i = 0; i < n; ++i)
        y[i] = std::abs (y[i]) < threshold ? 0.0f : y[i];
}

/** Mode 0 over C channels side by side (their recursions are independent): e1 += s - q,
    q = quantise (e1 + d), with s the input and d the dither, both 0 where the input is quiet.
    The quiet samples are zeroed first, so a zero input marks them (a sample that is not quiet
    is at least 0.005 away from 0), and the dither of each is set apart a run at a time. */
template <size_t C, typename Quantise>
void firstOrder (float* const* y, const float* noise, size_t n, float* e1, float* q, Quantise quantise) noexcept
{
    constexpr size_t run = 64;
    float a[C], last[C];
    for (size_t c = 0; c < C; ++c)
    {
        silenceQuiet (y[c], n, 0.005f);
        a[c] = e1[c];
        last[c] = q[c];
    }
    for (size_t start = 0; start < n; start += run)
    {
        const size_t len = juce::jmin (run, n - start);
        float d[C][run];
        for (size_t c = 0; c < C; ++c)
            for (size_t k = 0; k < len; ++k)
                d[c][k] = y[c][start + k] == 0.0f ? 0.0f : noise[start + k];
        for (size_t k = 0; k < len; ++k)
            for (size_t c = 0; c < C; ++c)
            {
                a[c] += y[c][start + k] - last[c];
                last[c] = quantise (a[c] + d[c][k]);
                y[c][start + k] = last[c];
            }
    }
    for (size_t c = 0; c < C; ++c)
    {
        e1[c] = a[c];
        q[c] = last[c];
    }
}

/** Mode 1 over C channels side by side: e1 += s - q, e2 += e1 - q, q = quantise (e2), with s
    the input, 0 where it is quiet. */
template <size_t C, typename Quantise>
void secondOrder (float* const* y, size_t n, float* e1, float* e2, float* q, Quantise quantise) noexcept
{
    float a[C], b[C], last[C];
    for (size_t c = 0; c < C; ++c)
    {
        silenceQuiet (y[c], n, 0.009f);
        a[c] = e1[c];
        b[c] = e2[c];
        last[c] = q[c];
    }
    for (size_t i = 0; i < n; ++i)
        for (size_t c = 0; c < C; ++c)
        {
            a[c] += y[c][i] - last[c];
            b[c] += a[c] - last[c];
            last[c] = quantise (b[c]);
            y[c][i] = last[c];
        }
    for (size_t c = 0; c < C; ++c)
    {
        e1[c] = a[c];
        e2[c] = b[c];
        q[c] = last[c];
    }
}
} // namespace

QxBitCrusher::QxBitCrusher()
{
    levelTable.initialise ([] (float x) { return std::pow (2.0f, std::floor (15.5f * x + 1.0f) - 1.0f); }, 0.0f, 1.0f, 128);
    stepTable.initialise ([] (float x) { return std::pow (2.0f, -std::floor (15.5f * x + 1.0f)); }, 0.0f, 1.0f, 128);
    inputGain.setGainLinear (1.0f);
    outputGain.setGainLinear (1.0f);
}

void QxBitCrusher::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = (float) spec.sampleRate;
    noiseSize = spec.maximumBlockSize;
    noise.allocate (juce::jmax ((size_t) 1, noiseSize), true);
    inputGain.prepare (spec);
    outputGain.prepare (spec);
    inputGain.setRampDurationSeconds (0.01);
    outputGain.setRampDurationSeconds (0.01);
    reset();
}

void QxBitCrusher::reset()
{
    const float target = bitControl.getTargetValue();
    bitControl.reset ((int) std::floor (0.0001f * sampleRate));
    bitControl.setCurrentAndTargetValue (target);
    inputGain.setGainLinear (1.0f);
    outputGain.setGainLinear (1.0f);
    inputGain.reset();
    outputGain.reset();
}

void QxBitCrusher::setBitDepth (float x) noexcept
{
    qx::setTargetIfChanged (bitControl, juce::jlimit (0.0f, 1.0f, x));
}

void QxBitCrusher::setQuality (float newInputGain, float newOutputGain) noexcept
{
    inputGain.setGainLinear (newInputGain);
    outputGain.setGainLinear (newOutputGain);
}

void QxBitCrusher::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    if (! qx::inputInPlace (context))
        return;
    auto& output = context.getOutputBlock();
    const size_t n = qx::samplesWithin (output, noiseSize);
    const size_t channels = juce::jmin (output.getNumChannels(), s1.size());
    auto block = output.getSubBlock (0, n);

    if (mode != 1)
        for (size_t i = 0; i < n; ++i)
            noise[i] = (random.nextFloat() - 0.5f) * ditherScale;

    const float x = juce::jlimit (0.0f, 1.0f, bitControl.getNextValue());
    inputGain.process (juce::dsp::ProcessContextReplacing<float> (block));

    if (mode == 2)
    {
        const float step = stepTable.processSample (x);
        const float inverseStep = 1.0f / step;
        for (size_t ch = 0; ch < channels; ++ch)
        {
            auto* y = block.getChannelPointer (ch);
            for (size_t i = 0; i < n; ++i)
                y[i] = std::floor (y[i] * inverseStep + 0.5f + noise[i]) * step;
        }
    }
    else if (channels > 0)
    {
        const float levels = levelTable.processSample (x);
        float* y[2] = { block.getChannelPointer (0), channels > 1 ? block.getChannelPointer (1) : nullptr };
        // Between two table points of different depths the level count is not a power of two;
        // where it is (almost everywhere), dividing by it is multiplying by its reciprocal,
        // exactly, and the multiplication is quicker.
        int exponent = 0;
        const bool powerOfTwo = std::frexp (levels, &exponent) == 0.5f;
        const float inverse = 1.0f / levels;
        auto run = [&] (auto quantise)
        {
            if (mode == 0)
            {
                if (channels > 1)
                    firstOrder<2> (y, noise, n, s1.data(), q.data(), quantise);
                else
                    firstOrder<1> (y, noise, n, s1.data(), q.data(), quantise);
            }
            else
            {
                if (channels > 1)
                    secondOrder<2> (y, n, s1.data(), s2.data(), q.data(), quantise);
                else
                    secondOrder<1> (y, n, s1.data(), s2.data(), q.data(), quantise);
            }
        };
        if (powerOfTwo)
            run ([levels, inverse] (float v) noexcept { return std::floor (v * levels + 0.5f) * inverse; });
        else
            run ([levels] (float v) noexcept { return std::floor (v * levels + 0.5f) / levels; });
    }

    outputGain.process (juce::dsp::ProcessContextReplacing<float> (block));

    for (size_t ch = 0; ch < s1.size(); ++ch)
    {
        s1[ch] = flushed (s1[ch]);
        s2[ch] = flushed (s2[ch]);
        q[ch] = flushed (q[ch]);
        if (std::abs (q[ch]) < 0.01f)
        {
            s1[ch] *= mode == 0 ? 0.98f : 0.9f;
            s2[ch] *= 0.9f;
        }
        if (mode == 2)
            s1[ch] = s2[ch] = q[ch] = 0.0f;
    }
}

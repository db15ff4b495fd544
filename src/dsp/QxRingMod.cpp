/*
 * Shifts the input by a carrier through two all-pass paths whose outputs are multiplied by the
 * carrier's sine and cosine, then mixed as a sum and a difference. Each block takes one step of
 * the frequency and offset ramps, sets both carrier rates, fills carrierBuffer and then filters
 * and mixes channel by channel. Carrier k serves channel k, and both buffers keep a pair of rows
 * per channel at 2k and 2k + 1. prepare has to size these buffers before process runs.
 */
#include "QxRingMod.h"

#include <cmath>

namespace
{
// Zeroes tiny filter states so that a decaying tail does not linger in slow denormal numbers. A
// NaN fails the comparison too and becomes 0.
inline float flushed (float v) noexcept { return std::abs (v) > 1.0e-8f ? v : 0.0f; }
} // namespace

// Each section's numerator is its denominator reversed (b0 = a2, b1 = a1, b2 = 1), which keeps the
// gain at 1 for every frequency and changes only the phase. Editing one coefficient without its
// mirror would colour the sound.
QxRingMod::QxRingMod()
    : pathA { Allpass { 0.94657f, -1.94632f, 1.0f, -1.94632f, 0.94657f }, Allpass { 0.06338f, -0.83774f, 1.0f, -0.83774f, 0.06338f } },
      pathB { Allpass { -0.260502f, 0.02569f, 1.0f, 0.02569f, -0.260502f }, Allpass { 0.870686f, -1.8685f, 1.0f, -1.8685f, 0.870686f } }
{
    frequencyCurve.initialise ([] (float x) { return (std::exp (8.922658f * x) - 1.0f) / 7499.0f * 10000.0f + 1.0f; }, 0.0f, 1.0f, 256);
    offsetCurve.initialise (
        [] (float x)
        {
            // The exact 0 lets process share one carrier between the channels. The two middle
            // points of the 128-point table, 63/127 and 64/127, both fall in this band, so
            // interpolation at x = 0.5 also gives 0.
            if (x > 0.495f && x < 0.505f)
                return 0.0f;
            const float y = 2.0f * x - 1.0f;
            // The exponential curve gives fine control near the centre: x = 0.75 gives about 37.7
            // Hz, x = 1 gives 500 Hz.
            const float hz = (std::exp (std::abs (y) * 5.0106354f) - 1.0f) / 149.0f * 500.0f;
            return y < 0.0f ? -hz : hz;
        },
        0.0f, 1.0f, 128);
}

void QxRingMod::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = (float) spec.sampleRate;
    for (auto& c : carriers)
        c.prepare (spec.sampleRate);
    const int n = (int) juce::jmax ((juce::uint32) 1, spec.maximumBlockSize);
    carrierBuffer.setSize (4, n);
    pathBuffer.setSize (4, n);
    reset();
}

void QxRingMod::reset()
{
    for (auto& c : carriers)
        c.reset();
    for (auto* paths : { &pathA, &pathB })
        for (auto& section : *paths)
            section.reset();
    carrierBuffer.clear();
    pathBuffer.clear();
    // The length counts calls to getNextValue, and process makes one per block: at 44100 Hz this
    // ramp takes 13 blocks and the offset ramp 22. The start value 0.3 is a curve position, about
    // 19 Hz, while the offset is already in Hz. Targets set earlier are lost here and have to be
    // set again.
    frequency.reset ((int) std::floor (0.0003f * sampleRate));
    frequency.setCurrentAndTargetValue (0.3f);
    offset.reset ((int) std::floor (0.0005f * sampleRate));
    offset.setCurrentAndTargetValue (0.5f);
}

void QxRingMod::setFrequencyControl (float x) noexcept
{
    const float target = juce::jlimit (0.0f, 1.0f, x);
    if (target != frequency.getTargetValue())
        frequency.setTargetValue (target);
}

void QxRingMod::setOffsetHz (float hz) noexcept
{
    const float target = juce::jlimit (-500.0f, 500.0f, hz);
    if (target != offset.getTargetValue())
        offset.setTargetValue (target);
}

void QxRingMod::Allpass::process (float* x, size_t n, size_t ch) noexcept
{
    float s1 = z1[ch], s2 = z2[ch];
    for (size_t i = 0; i < n; ++i)
    {
        const float in = x[i];
        const float out = b0 * in + s1;
        // s1 has to take the old s2 before the next line replaces it.
        s1 = b1 * in - a1 * out + s2;
        s2 = b2 * in - a2 * out;
        x[i] = out;
    }
    z1[ch] = flushed (s1);
    z2[ch] = flushed (s2);
}

void QxRingMod::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto& input = context.getInputBlock();
    auto& output = context.getOutputBlock();
    if (context.usesSeparateInputAndOutputBlocks())
        output.copyFrom (input);
    // Leaving here also stops the ramps and carriers, which resume from the same point later.
    if (context.isBypassed)
        return;

    const size_t n = juce::jmin (output.getNumSamples(), (size_t) carrierBuffer.getNumSamples());
    jassert (n == output.getNumSamples());
    const size_t channels = juce::jmin (output.getNumChannels(), carriers.size());

    // Carrier rates: one ramp step per block.
    const float hz = frequencyCurve.processSample (frequency.getNextValue());
    const float fine = offset.getNextValue();
    // An exact comparison works because the ramp lands on its target value itself at its last
    // step.
    const bool detuned = fine != 0.0f;
    carriers[0].setRate (hz);
    // A negative offset can exceed the carrier frequency: 19 Hz with -500 Hz would give -481, so
    // the rate is held at 1 Hz.
    carriers[1].setRate (detuned ? juce::jmax (hz + fine, 1.0f) : hz);
    lastCarrierHz = { hz, detuned ? juce::jmax (hz + fine, 1.0f) : hz };

    // Phases of both carriers, then their sine (channels 0, 2) and cosine (channels 1, 3).
    for (size_t k = 0; k < 2; ++k)
    {
        if (k == 1 && ! detuned)
        {
            // Same rate: keep the second carrier's phase in step and reuse the first's signals.
            auto* phases = carrierBuffer.getWritePointer (2);
            juce::dsp::AudioBlock<float> phaseBlock (&phases, 1, n);
            // Run only to advance the carrier's state; the copies below overwrite what it puts in
            // the buffer.
            carriers[1].process (juce::dsp::ProcessContextReplacing<float> (phaseBlock));
            carrierBuffer.copyFrom (2, 0, carrierBuffer, 0, 0, (int) n);
            carrierBuffer.copyFrom (3, 0, carrierBuffer, 1, 0, (int) n);
            break;
        }
        auto* s = carrierBuffer.getWritePointer ((int) (2 * k));
        auto* c = carrierBuffer.getWritePointer ((int) (2 * k + 1));
        juce::dsp::AudioBlock<float> phaseBlock (&s, 1, n);
        carriers[k].process (juce::dsp::ProcessContextReplacing<float> (phaseBlock));
        for (size_t i = 0; i < n; ++i)
        {
            // The phase, counted in cycles, sits in the sine row, so the angle must be read before
            // s[i] is overwritten.
            const float angle = juce::MathConstants<float>::twoPi * s[i];
            s[i] = std::sin (angle);
            c[i] = std::cos (angle);
        }
    }

    for (size_t ch = 0; ch < channels; ++ch)
    {
        auto* x = output.getChannelPointer (ch);
        auto* a = pathBuffer.getWritePointer ((int) (2 * ch));
        auto* b = pathBuffer.getWritePointer ((int) (2 * ch + 1));
        juce::FloatVectorOperations::copy (a, x, (int) n);
        juce::FloatVectorOperations::copy (b, x, (int) n);
        pathA[0].process (a, n, ch);
        pathA[1].process (a, n, ch);
        pathB[0].process (b, n, ch);
        pathB[1].process (b, n, ch);
        const auto* s = carrierBuffer.getReadPointer ((int) (2 * ch));
        const auto* c = carrierBuffer.getReadPointer ((int) (2 * ch + 1));
        // Sum sideband at 0.70711 and doubled difference sideband at 0.70711 (the square-root
        // blend at one half), scaled by 0.4.
        for (size_t i = 0; i < n; ++i)
        {
            const float xs = a[i] * s[i];
            const float yc = b[i] * c[i];
            // With ideal 90-degree paths, a unit sine comes out as one sideband of about 0.28 and
            // another of about 0.57. The line reduces to roughly 0.85 xs - 0.28 yc.
            x[i] = 0.4f * (0.70710677f * (xs + yc) + 1.4142135f * (xs - yc));
        }
    }
}

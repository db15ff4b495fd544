/*
 * Shapes the signal at twice the sample rate with one of three drive curves. The oversampled path
 * hands the doubled block to process's callback, which picks the curve loop (modes 0 and 2) or the
 * clipped high-band loop (mode 1). Both loops step the same per-channel ramps, so a new mode
 * carries on from the drive already reached. Under bypass, before prepare or in an unknown mode
 * the ramps stand still.
 */
#include "QxOdDist.h"

#include <cmath>

#include "platform/QxMath.h"

namespace
{
constexpr float highPassHz = 720.484f, lowPassHz = 723.431f;
} // namespace

QxOdDist::QxOdDist()
{
    highPass.setType (juce::dsp::FirstOrderTPTFilterType::highpass);
    lowPass.setType (juce::dsp::FirstOrderTPTFilterType::lowpass);
    for (auto& r : driveRamp)
        r.setCurrentAndTargetValue (0.0f);
}

void QxOdDist::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = (float) juce::jmax (spec.sampleRate, 8000.0);
    // The filters run on the doubled signal below 192 kHz; from there on at the host rate.
    const double filterRate = (spec.sampleRate < 192000.0 ? 2.0 : 1.0) * spec.sampleRate;
    path.prepare (spec.numChannels, spec.maximumBlockSize);
    for (auto& r : driveRamp)
    {
        // The target is read first and put back, so a drive set before prepare survives the new
        // ramp length.
        const float target = r.getTargetValue();
        r.reset ((int) std::floor (0.003 * spec.sampleRate));
        r.setCurrentAndTargetValue (target);
    }
    const juce::dsp::ProcessSpec filterSpec { filterRate, 2 * spec.maximumBlockSize, spec.numChannels };
    highPass.prepare (filterSpec);
    lowPass.prepare (filterSpec);
    highPass.setCutoffFrequency (qx::clampCutoffHz (highPassHz, filterRate));
    lowPass.setCutoffFrequency (qx::clampCutoffHz (lowPassHz, filterRate));
    distBuffer.setSize (4, (int) (2 * spec.maximumBlockSize));
    distBuffer.clear();
    reset();
}

void QxOdDist::reset()
{
    path.reset();
    for (auto& r : driveRamp)
        r.setCurrentAndTargetValue (r.getTargetValue());
    highPass.reset();
    lowPass.reset();
}

void QxOdDist::setDrive (float newDrive) noexcept
{
    drive = juce::jlimit (0.0f, 1.0f, newDrive);
    for (auto& r : driveRamp)
        qx::setTargetIfChanged (r, drive);
}

// At d = 0, y is 0.01 pi = 0.0314 and norm its sine, so the curve is almost a straight line of
// gain 1. At d = 1, y is 1.6 pi and norm is 1, so inputs beyond |x| = 0.3125 fold back.
QxOdDist::SineCurve::SineCurve (float d) noexcept
{
    const float curvature = d * d;
    y = (15.9f * curvature + 0.1f) * 0.1f * juce::MathConstants<float>::pi;
    norm = std::sin (juce::jlimit (0.01f, juce::MathConstants<float>::halfPi, y));
}

float QxOdDist::sineShape (float x, float d) noexcept { return SineCurve (d) (x); }

// At d = 0.5 the threshold t is 0.5: 0.4 passes unchanged, 0.75 gives 0.5 + 0.25 / 1.25 = 0.7, and
// 1 or more gives 0.75, so the pieces join without a step. At d = 0 the first branch takes
// everything up to 1, which keeps the zero 1 - t out of the division.
float QxOdDist::softKnee (float x, float d) noexcept
{
    const float t = juce::jmin (1.0f - d, 1.0f);
    const float z = std::abs (x);
    float y;
    if (z <= t)
        y = z;
    else if (z <= 1.0f)
    {
        const float r = (z - t) / (1.0f - t);
        y = t + (z - t) / (1.0f + r * r);
    }
    else
        y = 0.5f * (t + 1.0f);
    return x < 0.0f ? -y : y;
}

void QxOdDist::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    path.process (context, [this] (juce::dsp::AudioBlock<float>& up) noexcept
    {
        jassert (up.getNumChannels() <= driveRamp.size());
        if (mode == 1)
            processDist (up);
        else if (mode == 0 || mode == 2)
            processCurve (up);
    });
}

void QxOdDist::processCurve (juce::dsp::AudioBlock<float>& up) noexcept
{
    const size_t n = up.getNumSamples();
    const size_t channels = juce::jmin (up.getNumChannels(), driveRamp.size());
    for (size_t ch = 0; ch < channels; ++ch)
    {
        auto* x = up.getChannelPointer (ch);
        auto& ramp = driveRamp[ch];
        // The drive moves once per group of four samples, then once per sample for the rest.
        // The sine curve's scale depends on the drive alone: worked out again only when it moves.
        float curveDrive = ramp.getCurrentValue();
        SineCurve curve (curveDrive);
        auto shape = [&] (size_t from, size_t to, float d) noexcept
        {
            if (mode != 0)
            {
                for (size_t k = from; k < to; ++k)
                    x[k] = softKnee (x[k], d);
                return;
            }
            if (d != curveDrive)
            {
                curveDrive = d;
                curve = SineCurve (d);
            }
            for (size_t k = from; k < to; ++k)
                x[k] = curve (x[k]);
        };
        size_t i = 0;
        for (; i + 4 <= n; i += 4)
            shape (i, i + 4, ramp.getNextValue());
        // A host block of 5 samples is 10 here: two groups of four, then two single samples, so
        // four ramp steps.
        for (; i < n; ++i)
            shape (i, i + 1, ramp.getNextValue());
    }
}

void QxOdDist::processDist (juce::dsp::AudioBlock<float>& up) noexcept
{
    const size_t n = up.getNumSamples();
    const size_t channels = juce::jmin (up.getNumChannels(), driveRamp.size());
    juce::dsp::AudioBlock<float> work (distBuffer);
    auto clean = work.getSubsetChannelBlock (0, channels).getSubBlock (0, n);
    auto high = work.getSubsetChannelBlock (2, channels).getSubBlock (0, n);
    clean.copyFrom (up.getSubsetChannelBlock (0, channels));
    // The high-pass works in place, so it gets its own copy and the full-band input stays
    // available for the sum.
    high.copyFrom (up.getSubsetChannelBlock (0, channels));
    highPass.process (juce::dsp::ProcessContextReplacing<float> (high));

    for (size_t ch = 0; ch < channels; ++ch)
    {
        const auto* x = clean.getChannelPointer (ch);
        const auto* h = high.getChannelPointer (ch);
        auto* out = up.getChannelPointer (ch);
        auto& ramp = driveRamp[ch];
        auto shapeOne = [&] (size_t i, float g)
        {
            // The cubic peaks at 1 where g * h[i] = 0.96; at the clip a is 1.0417 and the cubic
            // 0.9974. With g running from 11.851 to 118.234 over the drive range, clipping starts
            // at |h| = 0.084 down to 0.0085.
            const float a = 1.0416666f * juce::jlimit (-1.0f, 1.0f, g * h[i]);
            const float y = x[i] + 0.96f * (1.5f * a - 0.5f * a * a * a);
            // Holding y to 1.4 limits the level before the low-pass to 0.35 x 1.4 = 0.49.
            out[i] = 0.5f * 0.7f * juce::jlimit (-1.4f, 1.4f, y);
        };
        size_t i = 0;
        for (; i + 4 <= n; i += 4)
        {
            const float g = 106.383f * ramp.getNextValue() + 11.851f;
            for (size_t k = i; k < i + 4; ++k)
                shapeOne (k, g);
        }
        for (; i < n; ++i)
            shapeOne (i, 106.383f * ramp.getNextValue() + 11.851f);
    }
    auto shaped = up.getSubsetChannelBlock (0, channels);
    lowPass.process (juce::dsp::ProcessContextReplacing<float> (shaped));
}

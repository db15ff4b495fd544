#include "QxWowFlutter.h"

#include <cmath>

#include "QxSinCos.h"
#include "platform/QxMath.h"

QxWowFlutter::QxWowFlutter() = default;

void QxWowFlutter::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    const auto fs = (float) spec.sampleRate;
    line.prepare (spec);
    phasorRate = juce::jmax (fs, 1000.0f);
    wowPhasor.prepare (phasorRate, 0.005f);
    flutterPhasor.prepare (phasorRate, 0.005f);
    slewCoef = 1.0f / juce::jmax (500.0f * fs / juce::jmax (fs, 8000.0f), 10.0f);
    for (auto* r : { &wowDepth, &flutterIndex })
    {
        r->reset ((int) std::floor (fs * 0.05f));
        r->setCurrentAndTargetValue (r->getTargetValue());
        r->setTargetValue (0.0f);
    }
    lineTop = (float) line.getMaximumDelayInSamples();
    // 5 ms at every usual rate; the line's 10000 samples are never exceeded.
    depthScale = juce::jmin (0.05f * fs, lineTop) * 0.1f;
    const auto blockSize = (int) juce::jmax ((juce::uint32) 1, spec.maximumBlockSize);
    if (work.getNumSamples() != blockSize)
        work.setSize (2, blockSize);
    reset();
}

void QxWowFlutter::reset()
{
    // The line is emptied too, so that nothing from before a reset is heard again.
    line.reset();
    wowPhasor.reset();
    flutterPhasor.reset();
    slew = 0.0f;
    for (auto* r : { &wowDepth, &flutterIndex })
        r->setCurrentAndTargetValue (r->getTargetValue());
}

void QxWowFlutter::setRate (float wowHz, float flutterHz) noexcept
{
    wowPhasor.setIncrement (std::abs (wowHz) / phasorRate);
    flutterPhasor.setIncrement (std::abs (flutterHz) / phasorRate);
}

void QxWowFlutter::setDepth (float wow, float flutter) noexcept
{
    qx::setTargetIfChanged (wowDepth, wow);
    qx::setTargetIfChanged (flutterIndex, 0.9f * flutter);
}

void QxWowFlutter::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    if (context.isBypassed)
        return;
    auto block = context.getOutputBlock();
    const int n = (int) juce::jmin (block.getNumSamples(), (size_t) work.getNumSamples());
    if (n <= 0)
        return;

    auto* m = work.getWritePointer (0);
    auto* flutter = work.getWritePointer (1);
    wowPhasor.process (m, n);
    flutterPhasor.process (flutter, n);
    lastWowPhase = m[n - 1];

    // The sines through qx::sin (within 1e-7 of the exact values): branch-free and inline, so
    // that with steady depths the curve is worked out several samples at a time before the slew.
    constexpr float twoPi = juce::MathConstants<float>::twoPi;
    if (flutterIndex.isSmoothing() || wowDepth.isSmoothing())
    {
        for (int i = 0; i < n; ++i)
        {
            const float k = flutterIndex.getNextValue();
            const float v = 0.5f + 0.5f * qx::sin (twoPi * m[i] + qx::sin (twoPi * flutter[i]) * k);
            m[i] = v * wowDepth.getNextValue();
        }
    }
    else
    {
        const float k = flutterIndex.getTargetValue(), depth = wowDepth.getTargetValue();
        for (int i = 0; i < n; ++i)
        {
            const float v = 0.5f + 0.5f * qx::sin (twoPi * m[i] + qx::sin (twoPi * flutter[i]) * k);
            m[i] = v * depth;
        }
    }
    float y = slew;
    const float coef = slewCoef; // a local: the stores to m could otherwise overwrite it
    for (int i = 0; i < n; ++i)
    {
        y += (m[i] - y) * coef;
        m[i] = y;
    }
    slew = std::abs (y) <= 1.0e-8f || ! std::isfinite (y) ? 0.0f : y;
    juce::FloatVectorOperations::multiply (m, depthScale, n);

    const auto numChannels = juce::jmin (block.getNumChannels(), (size_t) spec.numChannels);
    if (numChannels == 2)
    {
        // Both channels read at the same delay: it is split into whole samples and a fraction
        // once (held to 0 .. lineTop, a NaN at 0), and the two lines run side by side.
        line.pushPopStereo (block.getChannelPointer (0), block.getChannelPointer (1), m, n);
        line.setDelay (juce::jlimit (0.0f, lineTop, m[n - 1]));
        return;
    }
    for (size_t ch = 0; ch < numChannels; ++ch)
    {
        auto* x = block.getChannelPointer (ch);
        for (int i = 0; i < n; ++i)
        {
            line.pushSample ((int) ch, x[i]);
            x[i] = line.popSample ((int) ch, juce::jlimit (0.0f, lineTop, m[i]), true);
        }
    }
}

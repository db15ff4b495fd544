/*
 * Follows the loudness of a source block and inverts it into gains, all within one buffer that
 * holds first the mono signal, then the envelope, then the result. Each push overwrites the gains
 * of the last one, and after a reset they read 0 until the next push.
 */
#include "QxDucker_Engine.h"

#include <cmath>

QxDucker_Engine::QxDucker_Engine()
{
    curve.initialise ([] (float x) { return std::pow (x, 1.3f); }, 0.0f, 1.0f, 128);
}

void QxDucker_Engine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    envelope.prepare (spec.sampleRate);
    envelope.setAttackTime (100.0f);
    envelope.setReleaseTime (500.0f);
    gainBlock = juce::dsp::AudioBlock<float> (gainMemory, 1, juce::jmax ((size_t) 1, (size_t) spec.maximumBlockSize), 16);
    reset();
}

void QxDucker_Engine::reset()
{
    envelope.reset();
    gainBlock.clear();
}

void QxDucker_Engine::pushSourceSamples (juce::dsp::AudioBlock<const float> source) noexcept
{
    const auto n = (int) juce::jmin (source.getNumSamples(), gainBlock.getNumSamples());
    if (n <= 0 || source.getNumChannels() == 0)
        return;
    auto* g = gainBlock.getChannelPointer (0);
    if (source.getNumChannels() == 2)
    {
        juce::FloatVectorOperations::add (g, source.getChannelPointer (0), source.getChannelPointer (1), n);
        juce::FloatVectorOperations::multiply (g, 0.707f, n);
    }
    else
    {
        juce::FloatVectorOperations::copy (g, source.getChannelPointer (0), n);
    }
    envelope.processRms (g, n);
    // Kept before the sensitivity is applied, so the finite check below judges the envelope
    // itself.
    const float level = g[n - 1];
    juce::FloatVectorOperations::multiply (g, sensitivity, n);
    for (int i = 0; i < n; ++i)
    {
        const float v = g[i];
        // With sensitivity 4, a level of 0.1 gives 1 - 0.4 = 0.6, and levels from 0.25 up give 0.
        g[i] = v > 0.0f ? (v < 1.0f ? 1.0f - v : 0.0f) : 1.0f; // a negative or NaN level ducks nothing
    }
    envelope.snapToZero();
    // A non-finite input would otherwise stay in the envelope for good.
    if (! std::isfinite (level))
        envelope.reset();
}

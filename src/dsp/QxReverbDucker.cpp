/*
 * Turns the source signal into a falling gain curve, using one buffer for three things in turn:
 * the mono sum, its RMS envelope and the finished gain.
 */
#include "QxReverbDucker.h"

#include <cmath>

QxReverbDucker::QxReverbDucker()
{
    curve.initialise ([] (float x) { return std::pow (x, 1.3f); }, 0.0f, 1.0f, 128);
}

void QxReverbDucker::prepare (const juce::dsp::ProcessSpec& spec)
{
    envelope.prepare (spec.sampleRate);
    // These calls replace the release time, so an owner's setReleaseMs has to follow prepare.
    envelope.setAttackTime (100.0f);
    envelope.setReleaseTime (500.0f);
    maxBlock = (int) spec.maximumBlockSize;
    gain.allocate ((size_t) juce::jmax (1, maxBlock), true);
    reset();
}

void QxReverbDucker::reset() noexcept
{
    envelope.reset();
    if (maxBlock > 0)
        juce::FloatVectorOperations::clear (gain.getData(), maxBlock);
}

void QxReverbDucker::pushSourceSamples (juce::dsp::AudioBlock<const float> source) noexcept
{
    const int n = juce::jmin ((int) source.getNumSamples(), maxBlock);
    const float* left = source.getChannelPointer (0);
    const float* right = source.getNumChannels() == 2 ? source.getChannelPointer (1) : nullptr;
    auto* g = gain.getData();
    if (right != nullptr)
        for (int i = 0; i < n; ++i)
            g[i] = (left[i] + right[i]) * 0.707f;
    else
        std::copy (left, left + n, g);
    envelope.processRms (g, n);
    for (int i = 0; i < n; ++i)
    {
        // An envelope of 0.05 at sensitivity 10 gives level 0.5 and gain 0.5; sensitivity 0 leaves
        // the gain at 1.
        const float level = g[i] * sensitivity;
        g[i] = level < 1.0f ? 1.0f - level : 0.0f;
    }
    envelope.snapToZero();
}

/*
 * Detects a single envelope signal from the channels, runs four followers on it and adds a
 * matching amount of smoothed signal back to each channel in place. prepare must come before
 * process, because it sizes the detector buffer; follower and filter state carries over between
 * blocks.
 */
#include "QxEnvShaper.h"

#include "QxInPlace.h"
#include "platform/QxVec.h"

void QxEnvShaper::prepare (const juce::dsp::ProcessSpec& spec)
{
    scratch = juce::dsp::AudioBlock<float> (scratchMemory, 2, juce::jmax ((size_t) 1, (size_t) spec.maximumBlockSize));
    reset();
}

void QxEnvShaper::reset()
{
    scratch.clear();
    followers.fill (0.0f);
    preFilter.fill (0.0f);
}

void QxEnvShaper::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    if (! qx::inputInPlace (context))
        return;

    auto& output = context.getOutputBlock();
    const size_t n = qx::samplesWithin (output, scratch.getNumSamples());
    const size_t channels = juce::jmin (output.getNumChannels(), preFilter.size());
    auto* detector = scratch.getChannelPointer (0);
    if (channels >= 2)
        qx::vec::add (detector, output.getChannelPointer (0), output.getChannelPointer (1), (int) n);
    else
        qx::vec::copy (detector, output.getChannelPointer (0), (int) n);

    auto d = followers;
    auto s = preFilter;
    float* x[2] = { output.getChannelPointer (0), channels > 1 ? output.getChannelPointer (1) : nullptr };
    for (size_t i = 0; i < n; ++i)
    {
        const float m = detector[i];
        for (size_t k = 0; k < 4; ++k)
            d[k] = d[k] < m ? d[k] + (m - d[k]) * attack[k] : d[k] * release[k];
        // From rest, with first-pair attacks of 0.1 and 0.03, a mono sample of 1 gives c = 0.1 -
        // 0.03 = 0.07, and the output is 1 + 0.07 * 0.982, about 1.069.
        const float c = (d[0] - d[1]) + (d[2] - d[3]);
        for (size_t ch = 0; ch < channels; ++ch)
        {
            const float v = x[ch][i];
            s[ch] = 0.982f * v + 0.018f * s[ch];
            x[ch][i] = v + c * s[ch];
        }
    }
    // Once follower 0 has died away, all state is zeroed together, so tails do not linger as
    // denormals.
    if (d[0] < 1.0e-10f)
    {
        d.fill (0.0f);
        s.fill (0.0f);
    }
    followers = d;
    preFilter = s;
}

/*
 * Narrows or widens a stereo block in place by rescaling the sum and the difference of its
 * channels, taking one value of the width ramp per 64-sample step.
 */
#include "QxStereoWidth.h"

#include <cmath>

QxStereoWidth::QxStereoWidth() { reset(); }

void QxStereoWidth::reset()
{
    width.reset ((int) std::floor (0.001f * rampRate));
    width.setCurrentAndTargetValue (width.getTargetValue());
}

void QxStereoWidth::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto block = context.getOutputBlock();
    if (context.isBypassed || block.getNumChannels() < 2)
        return;
    auto* left = block.getChannelPointer (0);
    auto* right = block.getChannelPointer (1);
    const auto numSamples = block.getNumSamples();
    for (size_t start = 0; start < numSamples; start += stepLength)
    {
        const size_t n = juce::jmin ((size_t) stepLength, numSamples - start);
        const float w = width.getNextValue();
        if (w == 1.0f)
            continue; // exactly the input
        // Past width 1 the scale shrinks so that a channel's own gain c (1 + w) stays at 1: width
        // 2 gives c = 1/3 and left = L - R/3, while width 0 gives (L + R) / 2 on both sides.
        const float c = 1.0f / juce::jmax (2.0f, w + 1.0f);
        const float wc = w * c;
        for (size_t i = start; i < start + n; ++i)
        {
            const float m = c * (left[i] + right[i]);
            const float s = wc * (right[i] - left[i]);
            left[i] = m - s;
            right[i] = m + s;
        }
    }
}

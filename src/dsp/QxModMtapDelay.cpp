#include "QxModMtapDelay.h"

void QxModMtapDelay::configure (int lengthSamples, std::array<float, 4> centreSamples, std::array<float, 4> depthSamples)
{
    length = juce::jmax (1, lengthSamples);
    for (size_t k = 0; k < 4; ++k)
    {
        centres[k] = juce::jlimit (0.0f, (float) length, centreSamples[k]);
        // A tap never moves below one sample, whatever the depth.
        depths[k] = juce::jlimit (0.0f, juce::jmax (0.0f, centres[k] - 1.0f), depthSamples[k]);
    }
    ring.allocate (length);
}

/*
 * Holds each tap within 1..length, so a read reaches back no further than the ring.
 */
#include "QxNoFbMtapDelay.h"

void QxNoFbMtapDelay::configure (int lengthSamples, std::array<int, 4> tapSamples)
{
    length = juce::jmax (1, lengthSamples);
    for (size_t k = 0; k < 4; ++k)
        taps[k] = juce::jlimit (1, length, tapSamples[k]);
    ring.allocate (length);
}

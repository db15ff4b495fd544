#include "QxReverse.h"

#include <cmath>

QxReverse::QxReverse()
{
    // 0 at x = 0, 0.5 and 1 (where segments join), 1 at 0.25 and 0.75, steep edges. An odd
    // number of points puts 0.5 on the grid, so the window really is 0 where read meets write.
    window.initialise ([] (float x) {
        const float t = std::abs (2.0f * std::fmod (x + 0.5f, 1.0f) - 1.0f);
        return 1.0f - std::pow (std::abs (2.0f * juce::jmin (1.0f, t) - 1.0f), 25.0f);
    }, 0.0f, 1.0f, 257);
}

void QxReverse::prepare (double sampleRate)
{
    writePos = 0;
    fs = (float) sampleRate;
    readScale = 1.0f / juce::jmax (fs, 8000.0f);
    ringLength = juce::jmax (1, (int) fs);
    ringSize = (size_t) ringLength;
    ring = juce::dsp::AudioBlock<float> (ringMemory, 2, ringSize + 512, 16);
    clear();
}

void QxReverse::clear() noexcept
{
    active = false;
    writePos = 0;
    ring.clear();
}

void QxReverse::process (juce::dsp::AudioBlock<float> block) noexcept
{
    const auto numChannels = juce::jmin (block.getNumChannels(), (size_t) 2);
    const auto n = block.getNumSamples();
    if (ring.getNumSamples() == 0 || n == 0)
        return;

    const auto p = (size_t) writePos;
    if ((long long) ringLength - (long long) p - (long long) n < 2)
    {
        for (size_t ch = 0; ch < numChannels; ++ch)
        {
            const auto* x = block.getChannelPointer (ch);
            auto* r = ring.getChannelPointer (ch);
            for (size_t i = 0; i < n; ++i)
                r[(p + i) % ringSize] = x[i];
        }
    }
    else
    {
        for (size_t ch = 0; ch < numChannels; ++ch)
            juce::FloatVectorOperations::copy (ring.getChannelPointer (ch) + p, block.getChannelPointer (ch), (int) n);
    }

    for (size_t ch = 0; ch < numChannels; ++ch)
    {
        auto* x = block.getChannelPointer (ch);
        const auto* r = ring.getChannelPointer (ch);
        for (size_t i = 0; i < n; ++i)
        {
            // Past the end of the ring the index stops at N, the silent guard sample.
            const size_t k = p + i > ringSize ? ringSize : ringSize - (p + i);
            x[i] = window.processSample ((float) k * readScale) * r[k];
        }
    }

    writePos = (int) (p + n);
    if (writePos >= ringLength)
        writePos -= ringLength;
    active = true;
}

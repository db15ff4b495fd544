/*
 * Shifts a signal's spectrum by rotating its analytic form with a complex oscillator. process
 * fills the cosine and sine tables for one chunk from the running phase, then takes each channel
 * through analyser, rotation and cleaner in place. Phase and filter states carry over between
 * blocks, and prepare must come first because it sizes the tables that set the chunk length.
 */
#include "FrequencyShifter.h"

#include <cmath>

namespace
{
constexpr float twoPi = 6.2831855f;
}

void FrequencyShifter::prepare (const juce::dsp::ProcessSpec& spec)
{
    analyser.prepare (spec, 2.0f);
    cleaner.prepare (spec, 1.0f);
    radiansPerHz = twoPi / (float) juce::jmax (1000.0, spec.sampleRate);
    cosTable.assign (juce::jmax ((size_t) 1, (size_t) spec.maximumBlockSize), 1.0f);
    sinTable.assign (cosTable.size(), 0.0f);
    reset();
}

void FrequencyShifter::reset() noexcept
{
    analyser.reset();
    cleaner.reset();
    phase = 0.0f;
}

void FrequencyShifter::process (juce::dsp::AudioBlock<float> block, float shiftHz) noexcept
{
    // An infinite or NaN shift would stick in the phase and spoil later blocks too.
    shift = std::isfinite (shiftHz) ? shiftHz : 0.0f;
    const auto numChannels = juce::jmin (block.getNumChannels(), (size_t) HilbertProcessor::maxChannels);
    const float increment = shift * radiansPerHz;

    // One oscillator for all channels, in chunks of the prepared table size; the phase is
    // wrapped as it goes so that it keeps its precision over long blocks.
    size_t done = 0;
    const size_t total = block.getNumSamples();
    while (done < total)
    {
        const size_t n = juce::jmin (total - done, cosTable.size());
        float ph = phase;
        for (size_t i = 0; i < n; ++i)
        {
            cosTable[i] = std::cos (ph);
            sinTable[i] = std::sin (ph);
            ph += increment;
            // One wrap suffices while the shift stays below the sample rate: 480 Hz at 48 kHz is
            // about 0.063 radians a sample, a turn in 100.
            if (ph >= twoPi)
                ph -= twoPi;
            else if (ph < 0.0f)
                ph += twoPi;
        }
        phase = ph;

        for (size_t ch = 0; ch < numChannels; ++ch)
        {
            auto* x = block.getChannelPointer (ch) + done;
            for (size_t i = 0; i < n; ++i)
            {
                float aRe, aIm;
                analyser.processReal ((int) ch, x[i], aRe, aIm);
                const float c = cosTable[i], s = sinTable[i];
                x[i] = cleaner.processComplex ((int) ch, aRe * c - aIm * s, aRe * s + aIm * c);
            }
        }
        done += n;
    }
    analyser.flushStates();
    cleaner.flushStates();
}

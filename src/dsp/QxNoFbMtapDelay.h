#pragma once

#include <array>

#include <juce_dsp/juce_dsp.h>

#include "QxSampleRing.h"

/** One-channel delay of the plate tank read at four fixed whole-sample taps. The owner sets the
    length and taps (`configure`), reads the taps (`tap`) and then writes the new sample. */
class QxNoFbMtapDelay : public juce::dsp::ProcessorBase
{
public:
    void prepare (const juce::dsp::ProcessSpec&) override {}
    void process (const juce::dsp::ProcessContextReplacing<float>&) override {}
    /** Zeroes the ring. */
    void reset() override { ring.clear(); }

    /** Ring of N samples and the four taps (each 1..N samples); may allocate. */
    void configure (int lengthSamples, std::array<int, 4> tapSamples);

    /** The sample written tapSamples[k] samples ago. */
    float tap (size_t k) const noexcept { return ring.read (taps[k]); }
    void write (float x) noexcept { ring.write (x); }
    int getLength() const noexcept { return length; }

private:
    QxSampleRing ring;
    int length = 1;
    std::array<int, 4> taps { 1, 1, 1, 1 };
};

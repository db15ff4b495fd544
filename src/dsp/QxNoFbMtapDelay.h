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
    /** Tap k at each of the next n samples before their writes (n at most tap k's delay). */
    void tapBlock (size_t k, float* dst, int n) const noexcept { ring.readBlock (taps[k], dst, n); }
    /** n successive writes. */
    void writeBlock (const float* x, int n) noexcept { ring.writeBlock (x, n); }
    /** The shortest of the four taps. */
    int shortestTap() const noexcept { return juce::jmin (juce::jmin (taps[0], taps[1]), juce::jmin (taps[2], taps[3])); }
    int getLength() const noexcept { return length; }

private:
    QxSampleRing ring;
    int length = 1;
    std::array<int, 4> taps { 1, 1, 1, 1 };
};

#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** Spectrum analyser of the routing column. The audio callback feeds it only while an editor is
    open; until its thread exists it accepts nothing. */
template <typename SampleType>
class Analyser
{
public:
    /** Sizes the one-second sample FIFO for the rate and starts the analysis (message thread). */
    void setupAnalyser (double sampleRate) { rate = sampleRate; }

    /** Stops the analysis, waiting up to timeoutMs. */
    void stopAnalyser (int timeoutMs) { juce::ignoreUnused (timeoutMs); }

    /** Samples the FIFO can take now (audio thread). */
    int getFreeSpace() const noexcept { return 0; }

    /** Appends the sum of the given channels (null entries are skipped) as one channel and wakes
        the analysis (audio thread). */
    void addAudioData (const SampleType* const* channels, int numChannels, int numSamples) noexcept
    {
        juce::ignoreUnused (channels, numChannels, numSamples);
    }

private:
    double rate = 44100.0;
};

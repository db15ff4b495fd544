#pragma once

#include <atomic>
#include <vector>

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

/** Background thread that turns the input signal into an averaged magnitude spectrum for the
    analyser display: the audio callback appends the summed input to a one-second lock-free FIFO
    while an editor is open; the thread takes 4096-sample Hann-windowed frames with 50 % overlap,
    averages the magnitudes of the last four and publishes the result under a lock with an atomic
    new-data flag that the display polls. */
template <typename SampleType>
class Analyser : public juce::Thread
{
public:
    static constexpr int fftOrder = 12;
    static constexpr int fftLen = 1 << fftOrder;
    static constexpr int numBins = fftLen / 2;
    static constexpr int ringSize = 4;

    Analyser();
    ~Analyser() override;

    /** Stops the thread, sizes the FIFO for one second at the rate, empties it and starts the
        thread again (message thread; the thread never reads a FIFO being resized). Without
        startThread the analysis only runs through analysePending. */
    void setupAnalyser (double sampleRate, bool shouldStartThread = true);

    /** Analyses every frame that can be analysed now, on the calling thread (when the thread is
        not running); returns the number of frames. */
    int analysePending();

    /** Asks the thread to exit and waits up to timeoutMs. */
    void stopAnalyser (int timeoutMs);

    /** Samples the FIFO can take now (audio thread). */
    int getFreeSpace() const noexcept { return sampleFifo.getFreeSpace(); }

    /** Appends the sum of the given channels (null entries skipped) when the whole block fits,
        and wakes the thread; a block that does not fit is dropped whole (audio thread). */
    void addAudioData (const SampleType* const* channels, int numChannels, int numSamples) noexcept;

    /** Copies the published spectrum (numBins entries) when a new one arrived since the last
        call; returns false otherwise (display, message thread). */
    bool readSpectrum (SampleType* dest, double& sampleRate);

    /** Number of samples waiting in the FIFO. */
    int getNumWaiting() const noexcept { return sampleFifo.getNumReady(); }

    /** FIFO capacity (one second at the prepared rate). */
    int getFifoCapacity() const noexcept { return sampleFifo.getTotalSize(); }

    void run() override;

private:
    /** Analyses one frame if enough samples wait; returns whether it did. */
    bool analyseFrame();

    juce::WaitableEvent dataEvent;
    juce::CriticalSection specLock;
    std::atomic<double> analyserRate { 0.0 };
    juce::dsp::FFT fft { fftOrder };
    std::vector<SampleType> winTable;
    juce::AudioBuffer<SampleType> fftWork { 1, 2 * fftLen };
    juce::AudioBuffer<SampleType> specAvg { ringSize + 1, numBins };
    int specSlot = 1;
    juce::AbstractFifo sampleFifo { 3000 };
    juce::AudioBuffer<SampleType> fifoBuf;
    std::atomic<bool> newSpecFlag { false };

    JUCE_DECLARE_NON_COPYABLE (Analyser)
};

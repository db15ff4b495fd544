/*
 * Turns a stream of audio blocks into a smoothed magnitude spectrum. The audio side mixes its
 * channels into a ring buffer and signals an event; the analysis, on the class's own thread or
 * through analysePending(), takes half-overlapping windowed frames from it and folds each into a
 * running average. A reader polls for that average, which specLock guards. setupAnalyser() has to
 * come first, since blocks are dropped while the ring has no storage.
 */
#include "Analyser.h"

#include <cmath>

template <typename SampleType>
Analyser<SampleType>::Analyser() : juce::Thread ("ZELMAR_Analyser")
{
    winTable.resize ((size_t) fftLen);
    juce::dsp::WindowingFunction<SampleType>::fillWindowingTables (winTable.data(), (size_t) fftLen,
                                                                    juce::dsp::WindowingFunction<SampleType>::hann, true);
    fftWork.clear();
    specAvg.clear();
}

template <typename SampleType>
Analyser<SampleType>::~Analyser()
{
    // The thread uses this class's members, so it has to end before they are destroyed.
    stopAnalyser (1000);
}

template <typename SampleType>
void Analyser<SampleType>::setupAnalyser (double sampleRate, bool shouldStartThread)
{
    stopAnalyser (1000);
    analyserRate = sampleRate;
    // AbstractFifo keeps one place empty, so a full frame can only become ready with at least
    // fftLen + 1 places.
    const int capacity = juce::jmax (fftLen + 1, (int) sampleRate);
    if (fifoBuf.getNumSamples() != capacity)
        fifoBuf.setSize (1, capacity);
    fifoBuf.clear();
    sampleFifo.setTotalSize (capacity);
    sampleFifo.reset();
    if (shouldStartThread)
        startThread();
}

template <typename SampleType>
int Analyser<SampleType>::analysePending()
{
    // The FIFO allows one reader, so the caller may drain it only while the thread is stopped.
    // With 1.5 * fftLen samples waiting, this analyses two frames and leaves half a frame.
    jassert (! isThreadRunning());
    int frames = 0;
    while (analyseFrame())
        ++frames;
    return frames;
}

template <typename SampleType>
void Analyser<SampleType>::stopAnalyser (int timeoutMs)
{
    // The exit flag goes up before the signal, so that run(), woken from its wait, sees it at
    // once.
    signalThreadShouldExit();
    dataEvent.signal();
    stopThread (timeoutMs);
}

template <typename SampleType>
void Analyser<SampleType>::addAudioData (const SampleType* const* channels, int numChannels, int numSamples) noexcept
{
    // A block that doesn't fit is dropped whole; waiting for room would stall the audio.
    if (numSamples <= 0 || numSamples > getFreeSpace() || fifoBuf.getNumSamples() == 0)
        return;
    int start1, size1, start2, size2;
    sampleFifo.prepareToWrite (numSamples, start1, size1, start2, size2);
    auto* dest = fifoBuf.getWritePointer (0);
    bool first = true;
    for (int ch = 0; ch < numChannels; ++ch)
    {
        const auto* src = channels[ch];
        if (src == nullptr)
            continue;
        // The first non-null channel overwrites the old ring contents and later ones add to it, a
        // plain sum without scaling.
        if (first)
        {
            juce::FloatVectorOperations::copy (dest + start1, src, size1);
            juce::FloatVectorOperations::copy (dest + start2, src + size1, size2);
            first = false;
        }
        else
        {
            juce::FloatVectorOperations::add (dest + start1, src, size1);
            juce::FloatVectorOperations::add (dest + start2, src + size1, size2);
        }
    }
    if (first) // no channel at all: silence
    {
        juce::FloatVectorOperations::clear (dest + start1, size1);
        juce::FloatVectorOperations::clear (dest + start2, size2);
    }
    sampleFifo.finishedWrite (size1 + size2);
    dataEvent.signal();
}

template <typename SampleType>
bool Analyser<SampleType>::analyseFrame()
{
    if (sampleFifo.getNumReady() < fftLen)
        return false;
    fftWork.clear();
    auto* work = fftWork.getWritePointer (0);
    int start1, size1, start2, size2;
    sampleFifo.prepareToRead (fftLen, start1, size1, start2, size2);
    const auto* src = fifoBuf.getReadPointer (0);
    juce::FloatVectorOperations::copy (work, src + start1, size1);
    juce::FloatVectorOperations::copy (work + size1, src + start2, size2);
    sampleFifo.finishedRead ((size1 + size2) / 2); // 50 % overlap

    juce::FloatVectorOperations::multiply (work, winTable.data(), fftLen);
    fft.performFrequencyOnlyForwardTransform (work, true);
    juce::FloatVectorOperations::clear (work + fftLen, fftLen);

    const juce::ScopedLock sl (specLock);
    auto* avg = specAvg.getWritePointer (0);
    auto* slot = specAvg.getWritePointer (specSlot);
    // Channel 0 holds the sum of slots 1 to ringSize. Swapping the oldest slot's share for the new
    // one updates it without summing them all; the slots are already divided by ringSize, so the
    // sum is a mean.
    juce::FloatVectorOperations::subtract (avg, slot, numBins);
    juce::FloatVectorOperations::copyWithMultiply (slot, work, SampleType (1) / SampleType (numBins * ringSize), numBins);
    juce::FloatVectorOperations::add (avg, slot, numBins);
    specSlot = specSlot == ringSize ? 1 : specSlot + 1;
    newSpecFlag = true;
    return true;
}

template <typename SampleType>
void Analyser<SampleType>::run()
{
    while (! threadShouldExit())
        if (! analyseFrame())
            dataEvent.wait (100);
}

template <typename SampleType>
bool Analyser<SampleType>::readSpectrum (SampleType* dest, double& sampleRate)
{
    // Clearing the flag before copying means a frame finishing in between raises it again: a
    // spectrum may be read twice, but no update is missed.
    if (! newSpecFlag.exchange (false))
        return false;
    const juce::ScopedLock sl (specLock);
    juce::FloatVectorOperations::copy (dest, specAvg.getReadPointer (0), numBins);
    sampleRate = analyserRate;
    return true;
}

template class Analyser<float>;

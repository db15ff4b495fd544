#pragma once

#include "PhasorCommon.h"

/** Low-frequency phase generator with two outputs: the right one leads the left by a smoothed
    stereo offset, and both can be shifted by a smoothed phase offset. Rate changes ramp the
    increment, so they never step. Audio thread only. */
class QxStereoPhasor
{
public:
    /** Sample rate (held to at least 1000 Hz); resets the phase and snaps every ramp. */
    void prepare (double newSampleRate) noexcept
    {
        sampleRate = juce::jmax (1000.0f, (float) newSampleRate);
        invSampleRate = 1.0f / sampleRate;
        samplesPerBeat = 60.0f * sampleRate / tempo;
        qx::phasor::resizeRamp (stereoOffset, 0.01f, sampleRate);
        qx::phasor::resizeRamp (phaseOffset, 0.01f, sampleRate);
        qx::phasor::resizeRamp (increment, rateRampTime, sampleRate);
        phase = 0.0f;
        prepared = true;
    }

    /** Restarts at phase 0 with every ramp at its target. */
    void reset() noexcept
    {
        phase = 0.0f;
        for (auto* r : { &increment, &stereoOffset, &phaseOffset })
            r->setCurrentAndTargetValue (r->getTargetValue());
    }

    /** Rate in Hz (its magnitude is used). */
    void setRate (float hz) noexcept { qx::setTargetIfChanged (increment, std::abs (hz) * invSampleRate); }
    /** Phase lead of the right output, in cycles (0..0.5 in practice). */
    void setStereoOffset (float cycles) noexcept { qx::setTargetIfChanged (stereoOffset, cycles); }
    /** Phase offset of both outputs, in cycles. */
    void setPhaseOffset (float cycles) noexcept { qx::setTargetIfChanged (phaseOffset, cycles); }
    /** Ramp time of rate changes in seconds (takes effect at the next prepare). */
    void setRateRampTime (float seconds) noexcept { rateRampTime = seconds; }
    void setPhase (float newPhase) noexcept { phase = qx::phasor::floorWrap (newPhase); }
    float getPhase() const noexcept { return phase; }
    void setTempo (float bpm) noexcept { tempo = bpm > 0.0f ? bpm : 120.0f; samplesPerBeat = 60.0f * sampleRate / tempo; }

    /** Writes n phases into channel 0 (and the offset phases into channel 1 when present). */
    void process (juce::dsp::AudioBlock<float>& block, int n) noexcept
    {
        using namespace qx::phasor;
        auto* left = block.getChannelPointer (0);
        if (increment.isSmoothing())
        {
            for (int i = 0; i < n; ++i)
            {
                phase = fmodWrap (phase + increment.getNextValue());
                left[i] = phase;
            }
            phase = fmodWrap (phase);
        }
        else
        {
            phase = floorWrap (steadyRun (phase, increment.getCurrentValue(), left, n));
        }

        if (phaseOffset.isSmoothing() || phaseOffset.getTargetValue() > 0.0f)
            for (int i = 0; i < n; ++i)
                left[i] = fmodWrap (left[i] + phaseOffset.getNextValue());

        if (block.getNumChannels() > 1)
        {
            auto* right = block.getChannelPointer (1);
            if (qx::approxEqual (stereoOffset.getTargetValue(), 0.0f) && ! stereoOffset.isSmoothing())
                juce::FloatVectorOperations::copy (right, left, n);
            else if (! stereoOffset.isSmoothing())
                offsetWrap (left, stereoOffset.getTargetValue(), right, n); // a settled offset: the same sums, four at a time
            else
                for (int i = 0; i < n; ++i)
                    right[i] = fmodWrap (left[i] + stereoOffset.getNextValue());
        }
    }

    bool sync = false;

private:
    bool prepared = false;
    qx::phasor::Ramp increment { 0.1f }, stereoOffset { 0.0f }, phaseOffset { 0.0f };
    float sampleRate = 48000.0f, invSampleRate = 1.0f / 48000.0f, samplesPerBeat = 24000.0f, tempo = 120.0f;
    float phase = 0.0f;
    float rateRampTime = 0.01f;
};

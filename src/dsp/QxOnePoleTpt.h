#pragma once

#include <array>
#include <cmath>

#include <juce_dsp/juce_dsp.h>

#include "platform/QxMath.h"

/** First-order topology-preserving low-pass or high-pass for up to two channels, like
    juce::dsp::FirstOrderTPTFilter but with its state open to the owner (a smoother can be made to
    jump to a value) and its cutoff always held below 0.49 x the sample rate. Audio thread only;
    nothing allocates. */
class QxOnePoleTpt
{
public:
    enum class Type { lowpass, highpass };

    void setType (Type newType) noexcept { type = newType; }

    /** Cutoff in Hz; held to 1 Hz .. 0.49 x the sample rate. */
    void setCutoffFrequency (float hz) noexcept
    {
        cutoffHz = qx::clampCutoffHz (hz, sampleRate);
        const double g = std::tan (juce::MathConstants<double>::pi * (double) cutoffHz / sampleRate);
        G = (float) (g / (1.0 + g));
    }

    float getCutoffFrequency() const noexcept { return cutoffHz; }

    /** Sample rate in Hz (the cutoff is recomputed for it); clears the state. */
    void prepare (double newSampleRate) noexcept
    {
        sampleRate = newSampleRate > 0.0 ? newSampleRate : 44100.0;
        setCutoffFrequency (cutoffHz);
        reset();
    }

    void reset() noexcept { state.fill (0.0f); }

    /** Sets the state of a channel so that a steady input equal to value passes unchanged. */
    void setState (int channel, float value) noexcept { state[(size_t) (channel & 1)] = value; }

    /** One sample of channel 0 or 1. */
    float processSample (int channel, float x) noexcept
    {
        auto& s = state[(size_t) (channel & 1)];
        const float v = (x - s) * G;
        const float lp = v + s;
        s = lp + v;
        return type == Type::lowpass ? lp : x - lp;
    }

    /** Filters n samples of one channel in place. */
    void process (int channel, float* x, int n) noexcept
    {
        auto s = state[(size_t) (channel & 1)];
        const float g = G;
        if (type == Type::lowpass)
        {
            for (int i = 0; i < n; ++i)
            {
                const float v = (x[i] - s) * g;
                const float lp = v + s;
                s = lp + v;
                x[i] = lp;
            }
        }
        else
        {
            for (int i = 0; i < n; ++i)
            {
                const float v = (x[i] - s) * g;
                const float lp = v + s;
                s = lp + v;
                x[i] -= lp;
            }
        }
        state[(size_t) (channel & 1)] = s;
    }

    /** Sets states of magnitude 1e-8 or less to 0 (call once per block). */
    void snapToZero() noexcept
    {
        for (auto& s : state)
            if (! (std::abs (s) > 1.0e-8f))
                s = 0.0f;
    }

private:
    Type type = Type::lowpass;
    double sampleRate = 44100.0;
    float cutoffHz = 1000.0f, G = 0.0f;
    std::array<float, 2> state {};
};

#pragma once

#include <array>
#include <cmath>

#include <juce_dsp/juce_dsp.h>

#include "platform/QxMath.h"

/** First-order topology-preserving low-pass or high-pass for up to two channels, like
    juce::dsp::FirstOrderTPTFilter but with its state open to the owner (a smoother can be made to
    jump to a value) and its cutoff always held below 0.49 x the sample rate. The state runs in
    double precision, so that a slow smoother of a large value (a delay time in samples at 0.6 Hz)
    reaches its target instead of stalling short of it. Audio thread only; nothing allocates. */
class QxOnePoleTpt
{
public:
    enum class Type { lowpass, highpass };

    void setType (Type newType) noexcept { type = newType; }

    /** Cutoff in Hz; held to 0.001 Hz .. 0.49 x the sample rate. */
    void setCutoffFrequency (float hz) noexcept
    {
        cutoffHz = qx::clampCutoffHz (hz, sampleRate);
        const double g = std::tan (juce::MathConstants<double>::pi * (double) cutoffHz / sampleRate);
        G = g / (1.0 + g);
        settledSteps = 0;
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
    void setState (int channel, float value) noexcept { state[(size_t) (channel & 1)] = (double) value; }

    /** One sample of channel 0 or 1. */
    float processSample (int channel, float x) noexcept
    {
        return stepWith (state[(size_t) (channel & 1)], G, type == Type::lowpass, x);
    }

    /** One sample through a filter of coefficient g and type low whose state st the caller holds:
        what processSample does. */
    static float stepWith (double& st, double g, bool low, float x) noexcept
    {
        const double v = ((double) x - st) * g;
        const double lp = v + st;
        st = lp + v;
        return (float) (low ? lp : (double) x - lp);
    }

    /** The coefficient, the type and both states copied out, for a loop that keeps them in
        registers where processSample stores each state back to memory between samples; store()
        writes the states back. Its steps give processSample's output for the same state, but
        update the state as (1 - 2G) s + 2G x: one multiply and one add between samples where
        processSample has four operations, which differs from it only in the last bits of the
        double state (far below what a float output shows). */
    struct Runner
    {
        double g, keep, twoG;
        bool low;
        double s0, s1;

        float step0 (float x) noexcept { return step (s0, x); }
        float step1 (float x) noexcept { return step (s1, x); }

        float step (double& st, float x) const noexcept
        {
            const double lp = ((double) x - st) * g + st;
            st = keep * st + twoG * (double) x;
            return (float) (low ? lp : (double) x - lp);
        }
    };

    Runner runner() const noexcept { return { G, 1.0 - 2.0 * G, 2.0 * G, type == Type::lowpass, state[0], state[1] }; }
    void store (const Runner& r) noexcept { state = { r.s0, r.s1 }; }

    /** Runs first and then second over n samples of both channels in place, both channels side by
        side with the four states in registers. */
    static void cascadeStereo (QxOnePoleTpt& first, QxOnePoleTpt& second, float* x0, float* x1, int n) noexcept
    {
        auto a = first.runner(), b = second.runner();
        for (int i = 0; i < n; ++i)
        {
            const float y0 = a.step0 (x0[i]);
            const float y1 = a.step1 (x1[i]);
            x0[i] = b.step0 (y0);
            x1[i] = b.step1 (y1);
        }
        first.store (a);
        second.store (b);
    }

    /** Filters n samples of one channel in place. */
    void process (int channel, float* x, int n) noexcept
    {
        auto s = state[(size_t) (channel & 1)];
        const double g = G;
        if (type == Type::lowpass)
        {
            for (int i = 0; i < n; ++i)
            {
                const double v = ((double) x[i] - s) * g;
                const double lp = v + s;
                s = lp + v;
                x[i] = (float) lp;
            }
        }
        else
        {
            for (int i = 0; i < n; ++i)
            {
                const double v = ((double) x[i] - s) * g;
                const double lp = v + s;
                s = lp + v;
                x[i] = (float) ((double) x[i] - lp);
            }
        }
        state[(size_t) (channel & 1)] = s;
    }

    /** For a low-pass given n samples of the steady value x: when the state already rounds to x,
        every output would be x (each lies between the state and x), so the samples are left as
        they are and only the state moves on, n steps at once: x - (1 - 2G)^n (x - state).
        Returns false, having done nothing, when the samples need filtering. */
    bool skipSettled (int channel, float x, int n) noexcept
    {
        auto& s = state[(size_t) (channel & 1)];
        if (type != Type::lowpass || (float) s != x || ! (G <= 0.5) || n <= 0)
            return false;
        if (n != settledSteps)
        {
            settledSteps = n;
            settledDecay = std::pow (1.0 - 2.0 * G, (double) n);
        }
        s = (double) x - settledDecay * ((double) x - s);
        return true;
    }

    /** Sets states of magnitude 1e-8 or less to 0 (call once per block). */
    void snapToZero() noexcept
    {
        for (auto& s : state)
            if (! (std::abs (s) > 1.0e-8))
                s = 0.0;
    }

private:
    Type type = Type::lowpass;
    double sampleRate = 44100.0;
    float cutoffHz = 1000.0f;
    double G = 0.0;
    std::array<double, 2> state {};
    int settledSteps = 0; // the block length settledDecay is for (0: none yet)
    double settledDecay = 1.0;
};

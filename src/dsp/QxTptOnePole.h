#pragma once

#include <array>
#include <cmath>

#include <juce_dsp/juce_dsp.h>

#include "platform/QxMath.h"

/** First-order TPT (zero-delay feedback) filter for up to two channels: low-pass, high-pass or
    allpass. It computes what juce::dsp::FirstOrderTPTFilter computes, but keeps its coefficient
    reachable and holds the cutoff below 0.49 x the sample rate whatever is asked, so fixed
    cutoffs such as 20 kHz stay valid at 22.05 kHz. Audio thread only after prepare. */
class QxTptOnePole
{
public:
    enum class Type
    {
        lowpass,
        highpass,
        allpass
    };

    explicit QxTptOnePole (Type t = Type::lowpass, float initialCutoffHz = 1000.0f) noexcept : type (t), requestedHz (initialCutoffHz), cutoffHz (initialCutoffHz)
    {
        updateCoefficient();
    }

    void setType (Type newType) noexcept { type = newType; }
    Type getType() const noexcept { return type; }

    /** Sample rate in Hz; re-derives the coefficient for the present cutoff and clears the state. */
    void prepare (double newSampleRate) noexcept
    {
        sampleRate = newSampleRate > 0.0 ? newSampleRate : 44100.0;
        coefficientValid = false; // the same cutoff needs a new coefficient at a new rate
        setCutoffHz (requestedHz);
        reset();
    }

    /** Cutoff in Hz; held to 0.001 Hz .. 0.49 x the sample rate. */
    void setCutoffHz (float hz) noexcept
    {
        requestedHz = hz;
        const float held = qx::clampCutoffHz (hz, sampleRate);
        if (held == cutoffHz && coefficientValid)
            return;
        cutoffHz = held;
        updateCoefficient();
    }

    /** The cutoff in use (after the limit), Hz. */
    float getCutoffHz() const noexcept { return cutoffHz; }
    /** G = g / (1 + g), g = tan (pi fc / fs). */
    float getCoefficient() const noexcept { return coefficient; }
    double getSampleRate() const noexcept { return sampleRate; }

    void reset() noexcept { state.fill (0.0f); }

    /** One sample of channel ch (0 or 1). */
    float processSample (size_t ch, float x) noexcept
    {
        auto& s = state[ch];
        const float v = coefficient * (x - s);
        const float lp = v + s;
        s = lp + v;
        switch (type)
        {
            case Type::lowpass: return lp;
            case Type::highpass: return x - lp;
            case Type::allpass: break;
        }
        return lp + lp - x;
    }

    /** The state of channel ch (0 or 1), for an owner that runs the recursion in a loop of its
        own through lowPassStep; setState puts it back. */
    float getState (size_t ch) const noexcept { return state[ch]; }
    void setState (size_t ch, float s) noexcept { state[ch] = s; }

    /** One step of the recursion on a state s the caller holds, with coefficient G: returns the
        low-pass output (the high-pass output is x minus it), exactly as processSample does. */
    static float lowPassStep (float& s, float G, float x) noexcept
    {
        const float v = G * (x - s);
        const float lp = v + s;
        s = lp + v;
        return lp;
    }

    /** The constants of shortStep for a coefficient G. */
    struct ShortStep
    {
        float g, twoG, keep;

        explicit ShortStep (float G) noexcept : g (G), twoG (2.0f * G), keep (1.0f - 2.0f * G) {}
    };

    /** lowPassStep with the state's update written as (1 - 2G) s + 2G x: one multiply and one add
        lie between one sample's state and the next, where lowPassStep has four operations. The
        output is lowPassStep's to the bit for the same state; the new state is within a float
        step or two of lowPassStep's, for a recursion whose loop is twice as short. */
    static float shortStep (float& s, const ShortStep& c, float x) noexcept
    {
        const float lp = c.g * (x - s) + s;
        s = c.keep * s + c.twoG * x;
        return lp;
    }

    /** n samples of one or two channels in place through a high-pass of coefficient gh, then a
        low-pass of coefficient gl, whose states the caller holds (highStates[ch], lowStates[ch]).
        Every step is lowPassStep, as two filters' process calls one after the other compute it,
        but the (up to four) recursions advance side by side in one loop, so their latencies
        overlap. With ShortSteps true every step is a shortStep instead: chains half as long
        between samples, and a result within a few float steps of the filters' own (for paths
        where no quantiser or chaotic loop follows, which could make those steps audible).
        States are not flushed here. */
    template <bool ShortSteps = false>
    static void highThenLowPass (float* const* data, size_t channels, int n, float gh, float* highStates, float gl, float* lowStates) noexcept
    {
        const ShortStep high (gh), low (gl);
        const auto step = [] (float& s, const ShortStep& c, float x) { return ShortSteps ? shortStep (s, c, x) : lowPassStep (s, c.g, x); };
        if (channels >= 2)
        {
            float* x0 = data[0];
            float* x1 = data[1];
            float h0 = highStates[0], l0 = lowStates[0], h1 = highStates[1], l1 = lowStates[1];
            for (int i = 0; i < n; ++i)
            {
                const float a = x0[i], b = x1[i];
                x0[i] = step (l0, low, a - step (h0, high, a));
                x1[i] = step (l1, low, b - step (h1, high, b));
            }
            highStates[0] = h0;
            lowStates[0] = l0;
            highStates[1] = h1;
            lowStates[1] = l1;
        }
        else if (channels == 1)
        {
            float* x0 = data[0];
            float h0 = highStates[0], l0 = lowStates[0];
            for (int i = 0; i < n; ++i)
            {
                const float a = x0[i];
                x0[i] = step (l0, low, a - step (h0, high, a));
            }
            highStates[0] = h0;
            lowStates[0] = l0;
        }
    }

    /** A block's first two channels in place through `high` (a high-pass) then `low` (a
        low-pass), as high.process (block) followed by low.process (block) computes it, with the
        recursions side by side (highThenLowPass, on short steps when ShortSteps is true). */
    template <bool ShortSteps = false>
    static void highThenLowPass (QxTptOnePole& high, QxTptOnePole& low, juce::dsp::AudioBlock<float> block) noexcept
    {
        jassert (high.type == Type::highpass && low.type == Type::lowpass);
        const size_t channels = juce::jmin ((size_t) 2, block.getNumChannels());
        if (channels == 0)
            return;
        float* data[2] = { block.getChannelPointer (0), channels > 1 ? block.getChannelPointer (1) : nullptr };
        highThenLowPass<ShortSteps> (data, channels, (int) block.getNumSamples(), high.coefficient, high.state.data(), low.coefficient, low.state.data());
        for (size_t ch = 0; ch < channels; ++ch)
        {
            high.state[ch] = flushed (high.state[ch]);
            low.state[ch] = flushed (low.state[ch]);
        }
    }

    /** n samples of channel ch in place. */
    void process (float* data, int n, size_t ch) noexcept
    {
        float s = state[ch];
        const float G = coefficient;
        switch (type)
        {
            case Type::lowpass:
                for (int i = 0; i < n; ++i)
                {
                    const float v = G * (data[i] - s);
                    const float lp = v + s;
                    s = lp + v;
                    data[i] = lp;
                }
                break;
            case Type::highpass:
                for (int i = 0; i < n; ++i)
                {
                    const float v = G * (data[i] - s);
                    const float lp = v + s;
                    s = lp + v;
                    data[i] -= lp;
                }
                break;
            case Type::allpass:
                for (int i = 0; i < n; ++i)
                {
                    const float v = G * (data[i] - s);
                    const float lp = v + s;
                    s = lp + v;
                    data[i] = lp + lp - data[i];
                }
                break;
        }
        state[ch] = flushed (s);
    }

    /** Every channel of a block (at most two) in place. */
    void process (juce::dsp::AudioBlock<float> block) noexcept
    {
        const auto n = (int) block.getNumSamples();
        for (size_t ch = 0; ch < juce::jmin ((size_t) 2, block.getNumChannels()); ++ch)
            process (block.getChannelPointer (ch), n, ch);
    }

    /** Clears states that have decayed to 1e-8 or less (or turned non-finite). */
    void flushTinyStates() noexcept
    {
        for (auto& s : state)
            s = flushed (s);
    }

    static float flushed (float s) noexcept { return (std::abs (s) > 1.0e-8f && std::isfinite (s)) ? s : 0.0f; }

private:
    void updateCoefficient() noexcept
    {
        const double g = std::tan (juce::MathConstants<double>::pi * (double) cutoffHz / sampleRate);
        coefficient = (float) (g / (1.0 + g));
        coefficientValid = true;
    }

    Type type;
    double sampleRate = 44100.0;
    float requestedHz = 1000.0f, cutoffHz, coefficient = 0.0f;
    bool coefficientValid = false;
    std::array<float, 2> state {};
};

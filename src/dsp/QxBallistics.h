#pragma once

#include <cmath>

#include <juce_core/juce_core.h>

/** One-channel level envelope with separate attack and release times, the RMS form of
    juce::dsp::BallisticsFilter: y = s + c (y - s) on the squared input s, with c the attack
    constant while s rises above y and the release constant otherwise, and sqrt (y) out. It
    gives what that filter gives, sample for sample and to the bit, but inline over a block,
    without a call and a branch per sample. Times below 0.001 ms make the envelope follow at once. Audio thread only after
    prepare; nothing allocates. */
class QxBallistics
{
public:
    QxBallistics() noexcept
    {
        setAttackTime (attackMs);
        setReleaseTime (releaseMs);
    }

    /** Sample rate in Hz; the constants follow it. Clears the state. */
    void prepare (double sampleRate) noexcept
    {
        expFactor = -2.0 * juce::MathConstants<double>::pi * 1000.0 / sampleRate;
        setAttackTime (attackMs);
        setReleaseTime (releaseMs);
        reset();
    }

    void setAttackTime (float ms) noexcept
    {
        attackMs = ms;
        attackConstant = constantFor (ms);
    }

    void setReleaseTime (float ms) noexcept
    {
        releaseMs = ms;
        releaseConstant = constantFor (ms);
    }

    void reset() noexcept { state = 0.0f; }

    /** Clears a state of magnitude 1e-8 or less (call once per block). */
    void snapToZero() noexcept
    {
        if (! (state < -1.0e-8f || state > 1.0e-8f))
            state = 0.0f;
    }

    /** Replaces each of n levels in place by the RMS envelope after it. */
    void processRms (float* data, int n) noexcept
    {
        const float at = attackConstant, rl = releaseConstant;
        float y = state;
        for (int i = 0; i < n; ++i)
        {
            const float s = data[i] * data[i];
            const float c = s > y ? at : rl;
            y = s + c * (y - s);
            data[i] = std::sqrt (y);
        }
        state = y;
    }

private:
    float constantFor (float ms) const noexcept { return ms < 1.0e-3f ? 0.0f : (float) std::exp (expFactor / ms); }

    double expFactor = -2.0 * juce::MathConstants<double>::pi * 1000.0 / 44100.0;
    float attackMs = 1.0f, releaseMs = 100.0f;
    float attackConstant = 0.0f, releaseConstant = 0.0f;
    float state = 0.0f;
};

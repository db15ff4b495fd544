#pragma once

#include <array>

/** Saturating state-variable filter of the envelope follower: a two-integrator loop with tanh on
    the band-pass integrator, whose output mixes the low-, band- and high-pass responses by three
    weights. Q is fixed at 0.70710677. The cutoff is held below 0.49 x the sample rate (and at most
    22 kHz), where tan (pi fc / fs) stays finite. Channel 0 only; audio thread after prepare. */
class QxMorphSvf
{
public:
    /** Sample rate in Hz; recomputes the coefficients and clears the state. */
    void prepare (double sampleRate) noexcept;

    /** Clears the filter state. */
    void reset() noexcept { s1 = s2 = 0.0f; }

    /** Cutoff in Hz (held to 0.001 Hz .. min (0.49 x sample rate, 22 kHz)). */
    void setCutoffHz (float hz) noexcept;

    /** Output weights of the low-, band- and high-pass responses. */
    void setWeights (float lowPass, float bandPass, float highPass) noexcept
    {
        weightLp = lowPass;
        weightBp = bandPass;
        weightHp = highPass;
    }

    /** Filters n samples in place; state magnitudes of at most 1e-8 are flushed to 0 afterwards. */
    void process (float* x, int n) noexcept;

    float getCutoffHz() const noexcept { return cutoffHz; }
    float getG() const noexcept { return g; }

    static constexpr float q = 0.70710677f;
    static constexpr float k = 1.0f / q;

private:
    void updateCoefficients() noexcept;

    double sampleRate = 44100.0;
    float cutoffLimitHz = 22000.0f;
    float cutoffHz = 1000.0f;
    float g = 0.0f, h = 1.0f;
    float s1 = 0.0f, s2 = 0.0f;
    float weightLp = 1.0f, weightBp = 0.0f, weightHp = 0.0f;
};

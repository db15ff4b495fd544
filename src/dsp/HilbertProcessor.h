#pragma once

#include <array>

#include <juce_dsp/juce_dsp.h>

/** Analytic-signal (Hilbert) filter: twelve complex one-pole sections in parallel plus a direct
    term. It passes positive frequencies from about 30 Hz to min (20 kHz, 0.46 x the sample rate)
    within 0.4 dB of its passband gain and suppresses negative ones by more than 54 dB from
    100 Hz up. State for at most two channels; nothing allocates. Audio thread only. */
class HilbertProcessor
{
public:
    static constexpr int numSections = 12;
    static constexpr int maxChannels = 2;

    /** Coefficients for the sample rate and a passband gain (2 turns a real signal into
        its analytic signal; 1 keeps the positive-frequency part of a complex one); clears the
        states. */
    void prepare (const juce::dsp::ProcessSpec& spec, float gain) noexcept;

    /** Zeroes every section state. */
    void reset() noexcept;

    /** One sample of a real input: the complex output (re, im). */
    void processReal (int channel, float x, float& re, float& im) noexcept
    {
        auto& s = states[(size_t) channel];
        float sumRe = 0.0f, sumIm = 0.0f;
        for (int k = 0; k < numSections; ++k)
        {
            const float r = s.re[k] * poleRe[k] - s.im[k] * poleIm[k] + coefRe[k] * x;
            const float i = s.re[k] * poleIm[k] + s.im[k] * poleRe[k] + coefIm[k] * x;
            s.re[k] = r;
            s.im[k] = i;
            sumRe += r;
            sumIm += i;
        }
        re = direct * x + sumRe;
        im = sumIm;
    }

    /** One sample of a complex input (uRe, uIm): the real part of the output. */
    float processComplex (int channel, float uRe, float uIm) noexcept
    {
        auto& s = states[(size_t) channel];
        float sumRe = 0.0f;
        for (int k = 0; k < numSections; ++k)
        {
            const float r = s.re[k] * poleRe[k] - s.im[k] * poleIm[k] + coefRe[k] * uRe - coefIm[k] * uIm;
            const float i = s.re[k] * poleIm[k] + s.im[k] * poleRe[k] + coefRe[k] * uIm + coefIm[k] * uRe;
            s.re[k] = r;
            s.im[k] = i;
            sumRe += r;
        }
        return direct * uRe + sumRe;
    }

    /** Sets states that decayed to 1e-8 or less, and any that are not finite, to 0. */
    void flushStates() noexcept;

private:
    struct State
    {
        float re[numSections] {}, im[numSections] {};
    };

    alignas (16) float coefRe[numSections] {}, coefIm[numSections] {};
    alignas (16) float poleRe[numSections] {}, poleIm[numSections] {};
    std::array<State, maxChannels> states {};
    float direct = 0.0f;
};

#pragma once

#include <array>
#include <cmath>
#include <complex>

#include <juce_dsp/juce_dsp.h>

// Second-order section designs shared by the Biquad, Ladder display, 3-band EQ and Tilt EQ: the
// bilinear low/band/high-pass and notch, and the cookbook shelves and bell, as unnormalised
// coefficients (b0, b1, b2, a0, a1, a2), plus their magnitude response for the panels' curves.
namespace qx::biquad
{
enum Response
{
    lowPass = 0,
    bandPass,
    highPass,
    notch,
    lowShelf,
    bell,
    highShelf,
    numResponses
};

/** One section, not normalised (a0 may differ from 1). A first-order section leaves b2 = a2 = 0. */
struct Coefficients
{
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a0 = 1.0, a1 = 0.0, a2 = 0.0;

    std::array<float, 6> toFloats() const noexcept
    {
        return { (float) b0, (float) b1, (float) b2, (float) a0, (float) a1, (float) a2 };
    }
};

/** Designs response 0..6 for frequency fHz and quality q at sampleRate; g is the linear gain of
    the shelves and the bell. The caller keeps fHz below Nyquist. With raiseShelfFloor the
    shelves and the bell use at least 2 Hz and g at least 1e-15 (the audio path; the display
    uses the plain values). Returns false, leaving out as it was, for any other response. */
inline bool design (int response, double sampleRate, double fHz, double q, double g, Coefficients& out,
                    bool raiseShelfFloor = true) noexcept
{
    const double pi = juce::MathConstants<double>::pi;
    switch (response)
    {
        case lowPass:
        case bandPass:
        case notch:
        {
            const double n = 1.0 / std::tan (pi * fHz / sampleRate);
            const double c = 1.0 / (1.0 + n / q + n * n);
            const double a1 = 2.0 * c * (1.0 - n * n), a2 = c * (1.0 - n / q + n * n);
            if (response == lowPass)
                out = { c, 2.0 * c, c, 1.0, a1, a2 };
            else if (response == bandPass)
                out = { c * n / q, 0.0, -c * n / q, 1.0, a1, a2 };
            else
                out = { c * (1.0 + n * n), 2.0 * c * (1.0 - n * n), c * (1.0 + n * n), 1.0, a1, a2 };
            return true;
        }
        case highPass:
        {
            const double n = std::tan (pi * fHz / sampleRate);
            const double c = 1.0 / (1.0 + n / q + n * n);
            out = { c, -2.0 * c, c, 1.0, 2.0 * c * (n * n - 1.0), c * (1.0 - n / q + n * n) };
            return true;
        }
        case lowShelf:
        case bell:
        case highShelf:
        {
            const double f = raiseShelfFloor ? std::max (fHz, 2.0) : fHz;
            const double A = std::sqrt (raiseShelfFloor ? std::max (g, 1e-15) : g);
            const double w = 2.0 * pi * f / sampleRate;
            const double k = std::cos (w), sn = std::sin (w);
            if (response == bell)
            {
                const double alpha = sn / (2.0 * q);
                out = { 1.0 + alpha * A, -2.0 * k, 1.0 - alpha * A, 1.0 + alpha / A, -2.0 * k, 1.0 - alpha / A };
                return true;
            }
            const double s = std::sqrt (A) * sn / q;
            if (response == lowShelf)
                out = { A * (A + 1.0 - (A - 1.0) * k + s), 2.0 * A * ((A - 1.0) - (A + 1.0) * k),
                        A * (A + 1.0 - (A - 1.0) * k - s), A + 1.0 + (A - 1.0) * k + s,
                        -2.0 * ((A - 1.0) + (A + 1.0) * k), A + 1.0 + (A - 1.0) * k - s };
            else
                out = { A * (A + 1.0 + (A - 1.0) * k + s), -2.0 * A * ((A - 1.0) + (A + 1.0) * k),
                        A * (A + 1.0 + (A - 1.0) * k - s), A + 1.0 - (A - 1.0) * k + s,
                        2.0 * ((A - 1.0) - (A + 1.0) * k), A + 1.0 - (A - 1.0) * k - s };
            return true;
        }
        default:
            return false;
    }
}

/** First-order high-pass (1, -1, n + 1, n - 1) or low-pass (n, n, n + 1, n - 1), n = tan (pi f / fs). */
inline Coefficients firstOrder (bool isHighPass, double sampleRate, double fHz) noexcept
{
    const double n = std::tan (juce::MathConstants<double>::pi * fHz / sampleRate);
    return isHighPass ? Coefficients { 1.0, -1.0, 0.0, n + 1.0, n - 1.0, 0.0 }
                      : Coefficients { n, n, 0.0, n + 1.0, n - 1.0, 0.0 };
}

/** |H| of a section at freqHz, evaluated at sampleRate (0 when the section is degenerate). */
inline double magnitudeAt (const Coefficients& c, double freqHz, double sampleRate) noexcept
{
    const auto z1 = std::polar (1.0, -2.0 * juce::MathConstants<double>::pi * freqHz / sampleRate);
    const auto z2 = z1 * z1;
    const auto num = c.b0 + c.b1 * z1 + c.b2 * z2;
    const auto den = c.a0 + c.a1 * z1 + c.a2 * z2;
    const double m = std::abs (den) > 0.0 ? std::abs (num / den) : 0.0;
    return std::isfinite (m) ? m : 0.0;
}

/** Writes a second-order design into a JUCE coefficient set (normalised there by a0). The set
    keeps its storage, so this never allocates once the set holds six values. */
inline void assign (juce::dsp::IIR::Coefficients<float>& dest, const Coefficients& c) noexcept
{
    dest = c.toFloats();
}

/** Writes a first-order design into a JUCE coefficient set. */
inline void assignFirstOrder (juce::dsp::IIR::Coefficients<float>& dest, const Coefficients& c) noexcept
{
    dest = std::array<float, 4> { (float) c.b0, (float) c.b1, (float) c.a0, (float) c.a1 };
}
} // namespace qx::biquad

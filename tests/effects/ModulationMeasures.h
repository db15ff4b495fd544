#pragma once

#include <cmath>
#include <vector>

#include <juce_core/juce_core.h>

#include "TestSignals.h"

// Measurements for the time-varying units: delays read from a click train, the rate of a
// periodic envelope, and noise.
namespace qxtest
{
/** Clicks of the given amplitude every `spacing` samples, the first at `first`. */
inline std::vector<float> clickTrain (int numSamples, int first, int spacing, float amplitude = 1.0f)
{
    std::vector<float> x ((size_t) numSamples, 0.0f);
    for (int i = first; i < numSamples; i += spacing)
        x[(size_t) i] = amplitude;
    return x;
}

inline std::vector<float> whiteNoise (int numSamples, float amplitude, int seed)
{
    juce::Random r (seed);
    std::vector<float> x ((size_t) numSamples);
    for (auto& v : x)
        v = amplitude * (2.0f * r.nextFloat() - 1.0f);
    return x;
}

/** An echo found in y[from, to): where it sits (samples from `from`) and its area. */
struct Echo
{
    double position = 0.0, area = 0.0;
};

/** Finds the largest magnitude in y[from, to) and measures the echo around it: its area (the sum
    of the 25 samples centred on it) and its centre of mass, each after removing the baseline that
    high-passed earlier echoes leave (the mean level just before, and for the echo's own tail the
    mean level just after). A linearly interpolated click at delay D + f spreads over D and D + 1
    with its centre at D + f; a first-order low-pass near Nyquist rings for a few samples and moves
    the centre by its group delay (0.13 samples at 20 kHz and 48 kHz). */
inline Echo measureEcho (const std::vector<float>& y, int from, int to)
{
    int best = from;
    for (int i = from; i < to; ++i)
        if (std::abs (y[(size_t) i]) > std::abs (y[(size_t) best]))
            best = i;
    auto meanOf = [&] (int a, int b)
    {
        double s = 0.0;
        int count = 0;
        for (int i = std::max (0, a); i < std::min ((int) y.size(), b); ++i, ++count)
            s += y[(size_t) i];
        return count > 0 ? s / count : 0.0;
    };
    const double before = meanOf (best - 21, best - 13), after = meanOf (best + 14, best + 22);
    double sum = 0.0, moment = 0.0;
    for (int i = best - 12; i <= best + 12; ++i)
    {
        const double v = (i >= 0 && i < (int) y.size() ? y[(size_t) i] : 0.0) - (i < best ? before : after);
        sum += v;
        moment += v * i;
    }
    return { (std::abs (sum) > 1e-12 ? moment / sum : (double) best) - from, sum };
}

inline double echoPosition (const std::vector<float>& y, int from, int to) { return measureEcho (y, from, to).position; }
inline double echoArea (const std::vector<float>& y, int from, int to) { return measureEcho (y, from, to).area; }

/** RMS of consecutive windows of `window` samples from `start`: an envelope at rate fs / window. */
inline std::vector<double> rmsEnvelope (const std::vector<float>& y, int start, int window)
{
    std::vector<double> env;
    for (int i = start; i + window <= (int) y.size(); i += window)
        env.push_back (rms (y.data() + i, window));
    return env;
}

/** The frequency in lo..hi Hz at which a signal sampled at `rate` has the most energy (its mean
    removed, Hann window, scanned in steps of 0.1 % then refined). With harmonics > 1 the energy at
    2f, 3f ... (below half the rate) is added, so that a pulse-like periodic signal, whose
    harmonics may outweigh its fundamental, still reports its repetition rate. */
inline double strongestFrequency (const std::vector<double>& x, double rate, double lo, double hi, int harmonics = 1)
{
    const auto n = (int) x.size();
    double mean = 0.0;
    for (auto v : x)
        mean += v;
    mean /= std::max (1, n);
    auto single = [&] (double f)
    {
        std::complex<double> acc (0.0, 0.0);
        for (int i = 0; i < n; ++i)
        {
            const double w = 0.5 - 0.5 * std::cos (2.0 * pi * i / (n - 1));
            acc += w * (x[(size_t) i] - mean) * std::exp (std::complex<double> (0.0, -2.0 * pi * f * i / rate));
        }
        return std::norm (acc);
    };
    auto power = [&] (double f)
    {
        double sum = 0.0;
        for (int k = 1; k <= harmonics && k * f < 0.5 * rate; ++k)
            sum += single (k * f);
        return sum;
    };
    double best = lo, bestPower = -1.0;
    for (double f = lo; f <= hi; f *= 1.001)
        if (const double p = power (f); p > bestPower)
        {
            bestPower = p;
            best = f;
        }
    for (double step = best * 0.0005; step > best * 1e-6; step *= 0.5)
    {
        const double up = power (best + step), down = power (best - step);
        if (up > bestPower && up >= down)
        {
            best += step;
            bestPower = up;
        }
        else if (down > bestPower)
        {
            best -= step;
            bestPower = down;
        }
    }
    return best;
}
} // namespace qxtest

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "UnitHarness.h"

// Small helpers shared by the delay and glitch unit tests.
namespace qxtest
{
using Props = std::vector<std::pair<std::string, double>>;

/** A unit built by the factory with its defaults, then given the properties as a panel would. */
inline std::unique_ptr<UnitHarness> makeUnit (int id, const Props& props = {}, double rate = 48000.0, int blockSize = 256)
{
    auto h = std::make_unique<UnitHarness> (id, std::initializer_list<std::pair<const char*, juce::var>> {}, rate, blockSize);
    for (const auto& [name, v] : props)
        h->set (name.c_str(), v);
    return h;
}

/** Renders seconds of silence (lets ramps and smoothers settle). */
inline void settle (UnitHarness& h, double seconds, int blockSize = 0)
{
    h.renderMono (std::vector<float> ((size_t) (seconds * h.sampleRate), 0.0f), blockSize);
}

/** First index at or after `from` where |x| exceeds the threshold; -1 when there is none. */
inline int onset (const std::vector<float>& x, int from, float threshold = 1e-3f)
{
    for (size_t i = (size_t) juce::jmax (0, from); i < x.size(); ++i)
        if (std::abs (x[i]) > threshold)
            return (int) i;
    return -1;
}

inline std::vector<float> noise (size_t n, float amplitude, int seed)
{
    juce::Random r (seed);
    std::vector<float> x (n);
    for (auto& v : x)
        v = amplitude * (2.0f * r.nextFloat() - 1.0f);
    return x;
}

inline std::vector<float> impulseTrain (size_t n, int period, int first = 0)
{
    std::vector<float> x (n, 0.0f);
    for (size_t i = (size_t) first; i < n; i += (size_t) period)
        x[i] = 1.0f;
    return x;
}

/** Short-time RMS in windows of w samples. */
inline std::vector<double> envelope (const std::vector<float>& x, int w)
{
    std::vector<double> e;
    for (size_t i = 0; i + (size_t) w <= x.size(); i += (size_t) w)
        e.push_back (rms (x.data() + i, w));
    return e;
}

/** Normalised correlation of x[a, a + n) with x[b, b + n). */
inline double correlation (const std::vector<float>& x, int a, int b, int n)
{
    double xy = 0.0, xx = 0.0, yy = 0.0;
    for (int i = 0; i < n; ++i)
    {
        const double u = x[(size_t) (a + i)], v = x[(size_t) (b + i)];
        xy += u * v;
        xx += u * u;
        yy += v * v;
    }
    return xy / std::sqrt (std::max (xx * yy, 1e-30));
}

/** The lag in lo..hi at which x[a, a + n) best matches itself. */
inline int bestLag (const std::vector<float>& x, int a, int n, int lo, int hi)
{
    int best = lo;
    double bestC = -2.0;
    for (int lag = lo; lag <= hi; ++lag)
    {
        const double c = correlation (x, a, a + lag, n);
        if (c > bestC)
        {
            bestC = c;
            best = lag;
        }
    }
    return best;
}
} // namespace qxtest

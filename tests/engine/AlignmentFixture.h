#pragma once

#include <cmath>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "core/OrderStrings.h"
#include "core/ProcessorHarness.h"
#include "engine/EngineMain.h"
#include "engine/FxTypes.h"

// An impulse through look-ahead limiters at master mix 0.5 shows whether every lane and the
// master's dry copy leave in time with the latency the host is told: a lane that is early (or a
// dry copy that is early) is heard before the reported latency, one that is late combs against
// the others.

namespace qxtest::alignment
{
constexpr float impulseLevel = 0.25f; // -12 dBFS, well under the limiters' threshold

inline int limiterLatency (double rate) { return (int) (rate * (double) qx::fx::limiterLookAheadSeconds); }

/** Where the latency sits: the routing and the lane that holds `count` limiters in series. */
struct Placement
{
    const char* name;
    int bandMode, oneBandRoute, twoBandRoute;
    int lane;
    /** The gain of the lanes' sum against the dry copy for a signal that every lane passes
        unchanged: the band splits sum to the dry copy's allpass, three parallel lanes to 3 x
        their scale. */
    float wetGain;
};

inline const Placement placements[] = {
    { "three_bands_high", 2, 0, 0, 0, 1.0f },
    { "three_bands_low", 2, 0, 0, 2, 1.0f },
    { "two_bands_low", 1, 0, 0, 2, 1.0f },
    { "two_bands_mid_after", 1, 0, 1, 1, 1.0f },
    { "one_band_parallel_mid", 0, 0, 0, 1, 3.0f * EngineMain::threeParallelScale },
    { "one_band_02_then_1_high", 0, 3, 0, 0, 1.0f },
};

/** A state of the placement with `count` limiters in its lane, their input gain at 0 dB (so each
    is an exact delay for the impulse), at master mix `mix`. */
inline juce::MemoryBlock makeState (const Placement& where, int count, float mix)
{
    ProcessorHarness s (48000.0, 512);
    s.setRouting (where.bandMode, where.oneBandRoute, where.twoBandRoute);
    std::vector<int> ids;
    for (int i = 0; i < count; ++i)
        ids.push_back (qx::fx::Limiter * 1000 + 100 + i);
    s.setLane (where.lane, ids);
    for (int id : ids)
        s.proc->masterTree.getChildWithName ("F" + juce::String (id)).setProperty ("c0", 0.5, nullptr);
    s.setParam ("Z_p", mix);
    juce::MemoryBlock blob;
    s.proc->getStateInformation (blob);
    return blob;
}

inline void setState (AudioPluginAudioProcessor& p, const juce::MemoryBlock& blob)
{
    p.setStateInformation (blob.getData(), (int) blob.getSize());
}

/** Blocks of `block` through the processor, the same signal on both main channels. */
inline std::vector<float> render (AudioPluginAudioProcessor& p, const std::vector<float>& x, int block)
{
    const int channels = std::max ({ p.getTotalNumInputChannels(), p.getTotalNumOutputChannels(), 2 });
    juce::AudioBuffer<float> buffer (channels, block);
    juce::MidiBuffer midi;
    std::vector<float> y (x.size());
    for (size_t start = 0; start < x.size(); start += (size_t) block)
    {
        const int len = (int) std::min ((size_t) block, x.size() - start);
        buffer.setSize (channels, len, false, false, true);
        buffer.clear();
        for (int ch = 0; ch < 2; ++ch)
            buffer.copyFrom (ch, 0, x.data() + start, len);
        p.processBlock (buffer, midi);
        std::copy (buffer.getReadPointer (0), buffer.getReadPointer (0) + len, y.begin() + (std::ptrdiff_t) start);
    }
    return y;
}

inline void play (AudioPluginAudioProcessor& p, double seconds, double rate, int block)
{
    render (p, std::vector<float> ((size_t) (seconds * rate), 0.0f), block);
}

struct Response
{
    std::vector<float> y;
    float before = 0.0f; // largest magnitude before the reported latency
};

inline double energy (const std::vector<float>& y)
{
    double e = 0.0;
    for (const float v : y)
        e += (double) v * v;
    return e;
}

inline double errorDb (const std::vector<float>& y, const std::vector<float>& reference, float referenceGain)
{
    double err = 0.0, ref = 0.0;
    for (size_t i = 0; i < y.size(); ++i)
    {
        const double r = (double) referenceGain * reference[i];
        err += (y[i] - r) * (y[i] - r);
        ref += r * r;
    }
    return 10.0 * std::log10 (std::max (err, 1e-30) / std::max (ref, 1e-30));
}

/** The two responses of one case: at master mix 0.5, then with the dry copy alone. */
struct Measured
{
    Response half, dry;
};

/** Measures a player that is already playing the state at master mix 0.5: `renderFn` plays a
    signal, `dryOnly` turns the master mix to 0. Leaves the player at mix 0. */
inline Measured measure (const std::function<std::vector<float> (const std::vector<float>&)>& renderFn,
                         const std::function<void()>& dryOnly, double rate, int block, int latency)
{
    const int length = (int) (0.03 * rate);
    auto silence = [&] (double seconds) { renderFn (std::vector<float> ((size_t) (seconds * rate), 0.0f)); };
    auto respond = [&] {
        const int at = block / 2 + 3; // inside a block, not on its edge
        std::vector<float> x ((size_t) (at + latency + length), 0.0f);
        x[(size_t) at] = impulseLevel;
        const auto out = renderFn (x);
        Response r;
        for (int i = 0; i < at + latency; ++i)
            r.before = std::max (r.before, std::abs (out[(size_t) i]));
        r.y.assign (out.begin() + at + latency, out.end());
        return r;
    };
    // The engine's own fade after the load, and the crossovers' glide from where they started (a
    // step per block): both paths must be at rest to be compared.
    silence (0.1 + 0.001 * block);
    Measured m;
    m.half = respond();
    dryOnly();
    silence (0.1);
    m.dry = respond();
    return m;
}

/** Checks one measured case: nothing before the latency, the impulse through, and the half mix
    equal to the dry copy's response scaled by the lanes' sum against it. */
inline void expectAligned (const Measured& m, const Placement& where)
{
    EXPECT_LT (m.dry.before, 1e-5f) << "the dry copy is early";
    EXPECT_LT (m.half.before, 1e-5f) << "a lane is heard before the reported latency";
    EXPECT_GT (energy (m.dry.y), 0.5 * impulseLevel * impulseLevel) << "the impulse came through";
    EXPECT_LT (errorDb (m.half.y, m.dry.y, 0.5f * (1.0f + where.wetGain)), -40.0) << "the lanes comb against the dry copy";
}
} // namespace qxtest::alignment

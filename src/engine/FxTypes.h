#pragma once

#include <algorithm>
#include <cmath>

// Effect-unit types. A unit id is its type x 1000 plus an instance index (100..399).
namespace qx::fx
{
enum FxId
{
    SmpDl = 10, GrnDl, FltDl, ModDl, TapeDl,
    Chorus, TriChorus, Vibrato, Flanger, BbpFlanger, Phaser, DualComb, TrePan, WowFlutter,
    Biquad, Ladder, ThrBndEQ, Formant, TiltEq,
    Lofi, Clip, OdDist, Fold, PlsMd, Ring,
    GrnShftr, FrqShftr,
    Comp, Gate, EnvShpr, Limiter,
    Reverb, Modverb, Tremverb,
    TapeStp, Reverse, Repeat, TrigEnv,
    Util, Haas, BassMono, Scope
};

constexpr int firstType = SmpDl;
constexpr int lastType = Scope;

/** The type of a unit id (id / 1000, truncated toward zero). */
constexpr int typeOf (int unitId) noexcept { return unitId / 1000; }

constexpr bool isValidType (int type) noexcept { return type >= firstType && type <= lastType; }

/** The limiter's look-ahead, which is its latency: the longest any unit type has. */
constexpr float limiterLookAheadSeconds = 0.002f;

/** The most samples of latency one unit of any type reports at a sample rate: the limiter's
    look-ahead, or the few samples by which an oversampled unit rounds its latency up, whichever
    is more. Rates above 384 kHz count as 384 kHz (what is sized from this stays bounded). */
inline int maxUnitLatency (double sampleRate) noexcept
{
    const double rate = sampleRate > 0.0 ? std::min (sampleRate, 384000.0) : 44100.0;
    return std::max (8, (int) std::ceil (rate * (double) limiterLookAheadSeconds));
}

/** A scope's queue index: the instance index modulo 100, 0 if negative, at most 15. */
constexpr int scopeQueueIndex (int unitId) noexcept
{
    const int r = unitId % 100;
    return r < 0 ? 0 : (r > 15 ? 15 : r);
}
} // namespace qx::fx

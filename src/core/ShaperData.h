#pragma once

#include <array>

#include "MyParam.h"
#include "platform/QxAtomic.h"

class ModSrcData;

/** Settings of one curve shaper: "a" power, "c" bipolar output (also raises the rack's
    settings-changed signal), "b" sync to the host tempo, the modulatable "d" rate, "e" jitter,
    "f" smoothing and "g" level; any property whose name starts with "Z" (the curve child's
    change signal) raises `reloadPoints`. The points themselves live in the data model's shaper
    map; `points` is the engine's working copy, sized once so that the audio thread can refill
    it without allocating. Switches and parameters are relaxed atomics (message thread writes,
    audio thread reads). */
class ShaperData
{
public:
    explicit ShaperData (ModSrcData& owner);

    /** Applies one property by its first letter; unknown letters and non-finite values change
        nothing ("Z..." raises `reloadPoints` whatever its value). */
    void setParamVal (const juce::String& id, float value) noexcept;

    struct Point
    {
        float x = 0.0f, y = 0.0f, curve = 0.0f;
    };

    static constexpr int maxPoints = 256;

    qx::Relaxed<bool> power { true };
    qx::Relaxed<bool> bipolar { false };
    qx::Relaxed<bool> sync { false };
    MyParam<float> rate { 0.5f }, jitter { 0.0f }, smooth { 0.0f }, level { 1.0f };

    /** Raised when the curve changed (and at construction, so that a new engine reads its
        curve on its first block); the engine lowers it when it has copied the points. */
    qx::Flag reloadPoints { true };

    std::array<Point, maxPoints> points {};
    int numPoints = 0;

    /** The default triangle a new curve starts from. */
    static constexpr std::array<Point, 2> defaultPoints { { { 0.0f, 0.0f, 0.0f }, { 0.5f, 1.0f, 0.0f } } };

    std::array<qx::Relaxed<float>, 4> display {};

private:
    ModSrcData& owner;
};

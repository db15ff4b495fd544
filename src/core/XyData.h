#pragma once

#include <array>

#include "MyParam.h"
#include "platform/QxAtomic.h"

/** Settings of one XY pad: "a" power, "b" X and "c" Y position (modulatable, 0..1 from left to
    right and bottom to top). `lastX` and `lastY` have no property and keep 0.5. Written on the
    message thread, read on the audio thread (relaxed atomics). */
class XyData
{
public:
    /** Applies one property by its first letter; unknown letters and non-finite values change
        nothing. */
    void setParamVal (const juce::String& id, float value) noexcept;

    qx::Relaxed<bool> power { true };
    MyParam<float> x { 0.5f }, y { 0.5f };
    qx::Relaxed<float> lastX { 0.5f }, lastY { 0.5f };
    std::array<qx::Relaxed<float>, 2> display {};
};

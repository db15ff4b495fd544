#pragma once

#include <array>

#include "MyParam.h"
#include "platform/QxAtomic.h"

/** Settings of one 2-D LFO source: "a" power, "b" sync to the host tempo, "c" figure (0..6; 0
    plays figure 1), "d" rate, "e" shape and "f" size (modulatable, normalised 0..1). Written on
    the message thread, read on the audio thread (relaxed atomics). */
class TwodLfoData
{
public:
    /** Applies one property by its first letter; unknown letters and non-finite values change
        nothing. */
    void setParamVal (const juce::String& id, float value) noexcept;

    static constexpr int maxFigure = 6;

    qx::Relaxed<bool> power { true };
    qx::Relaxed<int> figure { 0 };
    qx::Relaxed<bool> sync { false };
    MyParam<float> rate { 0.3f }, shape { 0.0f }, size { 1.0f };
    std::array<qx::Relaxed<float>, 3> display {};
};

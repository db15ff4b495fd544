#pragma once

#include <array>

#include "MyParam.h"
#include "platform/QxAtomic.h"

/** Settings of one gate sequencer: "a" power, "b" sync to the host tempo, "d" play order
    (0..10), "c" reverse (kept for the panel), "h" loop size (1..15: positions 0..h), the
    modulatable "e" rate and "f" probability, and per grid step ("g" followed by 10..25) whether
    the step is enabled. Written on the message thread, read on the audio thread (relaxed
    atomics). */
class GateSeqData
{
public:
    /** Applies one property by its first letter; unknown letters, step numbers outside 10..25
        and non-finite values change nothing. */
    void setParamVal (const juce::String& id, float value) noexcept;

    static constexpr int numSteps = 16;
    static constexpr int maxPlayOrder = 10;
    static constexpr int minSize = 1, maxSize = 15;

    qx::Relaxed<bool> power { true };
    qx::Relaxed<bool> sync { true };
    qx::Relaxed<int> playOrder { 0 };
    qx::Relaxed<bool> reverse { false };
    qx::Relaxed<int> size { maxSize };
    MyParam<float> rate { 0.5f }, probability { 1.0f };
    std::array<qx::Relaxed<bool>, numSteps> stepOn {};
    qx::Relaxed<int> spare { -1 };
    std::array<qx::Relaxed<float>, 2> display {};
};

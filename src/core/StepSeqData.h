#pragma once

#include <array>

#include "MyParam.h"
#include "platform/QxAtomic.h"

class ModSrcData;

/** Settings of one step sequencer: "a" power, "c" bipolar output (also raises the rack's
    settings-changed signal), "b" sync to the host tempo, the modulatable "d" rate, "f" gate,
    "e" jitter and "g" level, "k"/"l" first and last step of the loop (0..15, the first never
    above the last), and per step ("h", "i" or "j" followed by 10..25 for steps 1..16) the step
    value, its shape (0..6) and its tie to the next step. Written on the message thread, read on
    the audio thread (relaxed atomics). */
class StepSeqData
{
public:
    explicit StepSeqData (ModSrcData& owner);

    /** Applies one property by its first letter; unknown letters, step numbers outside 10..25
        and non-finite values change nothing. */
    void setParamVal (const juce::String& id, float value) noexcept;

    static constexpr int numSteps = 16;
    static constexpr int maxShape = 6;

    qx::Relaxed<bool> power { true };
    qx::Relaxed<bool> bipolar { false };
    qx::Relaxed<bool> sync { true };
    MyParam<float> rate { 0.5f }, gate { 1.0f }, jitter { 0.0f }, level { 1.0f };
    qx::Relaxed<int> firstStep { 0 }, lastStep { numSteps - 1 };
    std::array<qx::Relaxed<float>, numSteps> stepValues {};
    std::array<qx::Relaxed<bool>, numSteps> ties {};
    std::array<qx::Relaxed<int>, numSteps> stepShapes {};
    std::array<qx::Relaxed<float>, 4> display {};

private:
    ModSrcData& owner;
};

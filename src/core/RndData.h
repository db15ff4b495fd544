#pragma once

#include <array>

#include "MyParam.h"
#include "platform/QxAtomic.h"

class ModSrcData;

/** Settings of one random source: "a" power, "b" sync to the host tempo, "c" bipolar output (also
    raises the rack's settings-changed signal), "d" linear glide instead of steps, "e" rate,
    "f" smoothing and "g" level (modulatable, normalised 0..1). Written on the message thread,
    read on the audio thread (relaxed atomics). */
class RndData
{
public:
    explicit RndData (ModSrcData& owner);

    /** Applies one property by its first letter; unknown letters and non-finite values change
        nothing. */
    void setParamVal (const juce::String& id, float value) noexcept;

    qx::Relaxed<bool> power { true };
    qx::Relaxed<bool> bipolar { false };
    qx::Relaxed<bool> linear { false };
    qx::Relaxed<bool> sync { false };
    MyParam<float> rate { 0.3f }, smooth { 0.0f }, level { 1.0f };
    std::array<qx::Relaxed<float>, 3> display {};

private:
    ModSrcData& owner;
};

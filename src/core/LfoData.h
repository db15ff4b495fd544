#pragma once

#include <array>

#include "MyParam.h"
#include "platform/QxAtomic.h"

class ModSrcData;

/** Settings of one LFO source, decoded from the properties of its "M" + id child.

    "a" power, "b" sync to the host tempo, "c" bipolar output (also raises the rack's
    settings-changed signal), "d"/"e" shape numbers of the two waves (0..40; 0 plays shape 1),
    "f" rate, "g" morph and "h" level (modulatable, normalised 0..1), "i"/"j" phase offsets of the
    two waves in cycles. Written on the message thread, read on the audio thread: every field is a
    relaxed atomic. */
class LfoData
{
public:
    explicit LfoData (ModSrcData& owner);

    /** Applies one property by its first letter; unknown letters and non-finite values change
        nothing. */
    void setParamVal (const juce::String& id, float value) noexcept;

    static constexpr int maxShape = 40;

    qx::Relaxed<bool> power { true };
    qx::Relaxed<bool> bipolar { false };
    qx::Relaxed<int> shape1 { 0 }, shape2 { 0 };
    qx::Relaxed<float> phaseOffset1 { 0.0f }, phaseOffset2 { 0.0f };
    qx::Relaxed<bool> sync { false };
    MyParam<float> rate { 0.3f }, morph { 0.0f }, level { 1.0f };
    std::array<qx::Relaxed<float>, 3> display {};

private:
    ModSrcData& owner;
};

#pragma once

#include <array>

#include "MyParam.h"
#include "platform/QxAtomic.h"

/** Settings of one envelope follower: "a" power, "b" follow the side chain, "g" dynamic mode,
    "i" filter type (0 off, 1 low pass, 2 band pass, 3 high pass), and the modulatable "c" input
    gain, "e" rise, "f" fall, "d" filter frequency and "h" threshold (normalised 0..1). `spare` has
    no property and keeps its defaults. Written on the message thread, read on the audio thread
    (relaxed atomics). */
class EnvfData
{
public:
    /** Applies one property by its first letter; unknown letters and non-finite values change
        nothing. */
    void setParamVal (const juce::String& id, float value) noexcept;

    static constexpr int maxFilterType = 3;

    qx::Relaxed<bool> power { true };
    qx::Relaxed<bool> sideChain { false };
    qx::Relaxed<bool> dynamic { false };
    qx::Relaxed<int> filterType { 0 };
    MyParam<float> inGain { 0.5f }, rise { 0.0f }, fall { 0.3f }, spare { 0.0f }, freq { 0.5f }, threshold { 0.8728f };
    std::array<qx::Relaxed<float>, 4> display {};
};

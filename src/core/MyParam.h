#pragma once

#include <juce_core/juce_core.h>

#include "platform/QxAtomic.h"

/** One modulatable parameter on the engine side: its base value (normalised), up to three
    modulation sources with their depths, and whether any slot is active. Written one property at
    a time on the message thread (slot digit 0 base, 1/3/5 source ids, 2/4/6 depths in percent),
    read on the audio thread; every field is a relaxed atomic. */
template <typename T>
class MyParam
{
public:
    MyParam() = default;
    explicit MyParam (T initialBase) : base (initialBase) {}

    /** Applies one slot property; the slot is the last character of id (a non-digit counts as 0,
        so a bare letter sets the base). Slots 7 to 9 do nothing; non-finite values are ignored. */
    void handleParamVals (const juce::String& id, float value) noexcept
    {
        if (! std::isfinite (value))
            return;
        const auto last = id.getLastCharacter();
        const int slot = (last >= '0' && last <= '9') ? (int) (last - '0') : 0;
        switch (slot)
        {
            case 0: base = (T) value; return;
            case 1: src1 = toSourceId (value); break;
            case 3: src2 = toSourceId (value); break;
            case 5: src3 = toSourceId (value); break;
            case 2: depth1 = (T) (value * 0.01f); break;
            case 4: depth2 = (T) (value * 0.01f); break;
            case 6: depth3 = (T) (value * 0.01f); break;
            default: return;
        }
        modulated = (src1.load() > 0 && depth1.load() != T (0)) || (src2.load() > 0 && depth2.load() != T (0))
                    || (src3.load() > 0 && depth3.load() != T (0));
    }

    /** Sets the base and clears every slot (a unit's construction default). */
    void setDefault (T newBase) noexcept
    {
        base = newBase;
        depth1 = depth2 = depth3 = T (0);
        src1 = src2 = src3 = 0;
        modulated = false;
    }

    qx::Relaxed<T> base { T (0) };
    qx::Relaxed<T> depth1 { T (0) }, depth2 { T (0) }, depth3 { T (0) };
    qx::Relaxed<int> src1 { 0 }, src2 { 0 }, src3 { 0 };
    qx::Relaxed<bool> modulated { false };

private:
    static int toSourceId (float value) noexcept
    {
        return (int) juce::jlimit (-2147483520.0f, 2147483520.0f, std::trunc (value));
    }
};

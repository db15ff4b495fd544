#pragma once

#include <array>

#include <juce_core/juce_core.h>

/** The short display names of the 42 effect types, which the collapsed lane lists show: entry
    i holds the name of type i + 10 ("\n" between two lines). One shared instance
    (juce::SharedResourcePointer<FxNameData>), never changed after construction. */
struct FxNameData
{
    FxNameData();

    std::array<juce::String, 42> names;

    /** The name of a type; a type outside 10..51 (a unit of a later version, a junk id) gets
        fallbackName instead of an index outside the table. */
    const juce::String& nameOf (int type) const noexcept;

    static inline const juce::String fallbackName { "Unknown" };
};

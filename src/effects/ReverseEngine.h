#pragma once

#include "SliceLoopEngine.h"

/** Unit type 45, "REVERSE": while the trigger is held, records a slice of the input and loops it
    backwards (see SliceLoopEngine). */
class ReverseEngine final : public SliceLoopEngine
{
public:
    ReverseEngine (int unitId, juce::ValueTree& root, MasterData& data) : SliceLoopEngine (unitId, root, data, true) {}

    /** A capture slot; the slice is recorded from its end, so a forward read plays it backwards. */
    using RevUnit = Slot;
};

#pragma once

#include "SliceLoopEngine.h"

/** Unit type 46, "REPEAT": while the trigger is held, records a slice of the input and loops it
    forwards (see SliceLoopEngine). */
class RepeatEngine final : public SliceLoopEngine
{
public:
    RepeatEngine (int unitId, juce::ValueTree& root, MasterData& data) : SliceLoopEngine (unitId, root, data, false) {}
};

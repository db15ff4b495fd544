#pragma once

#include "QxPassThroughEngine.h"

/** Unit type 46 (stand-in: passes audio through until its processing is built). */
class RepeatEngine final : public QxPassThroughEngine
{
public:
    RepeatEngine (int unitId, juce::ValueTree& root, MasterData& data) : QxPassThroughEngine (unitId, root, data) {}
};

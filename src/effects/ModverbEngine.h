#pragma once

#include "QxPassThroughEngine.h"

/** Unit type 42 (stand-in: passes audio through until its processing is built). */
class ModverbEngine final : public QxPassThroughEngine
{
public:
    ModverbEngine (int unitId, juce::ValueTree& root, MasterData& data) : QxPassThroughEngine (unitId, root, data) {}
};

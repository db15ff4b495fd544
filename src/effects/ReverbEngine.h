#pragma once

#include "QxPassThroughEngine.h"

/** Unit type 41 (stand-in: passes audio through until its processing is built). */
class ReverbEngine final : public QxPassThroughEngine
{
public:
    ReverbEngine (int unitId, juce::ValueTree& root, MasterData& data) : QxPassThroughEngine (unitId, root, data) {}
};

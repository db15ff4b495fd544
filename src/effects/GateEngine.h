#pragma once

#include "QxPassThroughEngine.h"

/** Unit type 38 (stand-in: passes audio through until its processing is built). */
class GateEngine final : public QxPassThroughEngine
{
public:
    GateEngine (int unitId, juce::ValueTree& root, MasterData& data) : QxPassThroughEngine (unitId, root, data) {}
};

#pragma once

#include "QxPassThroughEngine.h"

/** Unit type 26 (stand-in: passes audio through until its processing is built). */
class ThrBndEQEngine final : public QxPassThroughEngine
{
public:
    ThrBndEQEngine (int unitId, juce::ValueTree& root, MasterData& data) : QxPassThroughEngine (unitId, root, data) {}
};

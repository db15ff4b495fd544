#pragma once

#include "QxPassThroughEngine.h"

/** Unit type 47 (stand-in: passes audio through until its processing is built). */
class TrigEnvEngine final : public QxPassThroughEngine
{
public:
    TrigEnvEngine (int unitId, juce::ValueTree& root, MasterData& data) : QxPassThroughEngine (unitId, root, data) {}
};

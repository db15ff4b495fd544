#pragma once

#include "QxPassThroughEngine.h"

/** Unit type 49 (stand-in: passes audio through until its processing is built). */
class HaasEngine final : public QxPassThroughEngine
{
public:
    HaasEngine (int unitId, juce::ValueTree& root, MasterData& data) : QxPassThroughEngine (unitId, root, data) {}
};

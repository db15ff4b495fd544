#pragma once

#include "QxPassThroughEngine.h"

/** Unit type 18 (stand-in: passes audio through until its processing is built). */
class FlangerEngine final : public QxPassThroughEngine
{
public:
    FlangerEngine (int unitId, juce::ValueTree& root, MasterData& data) : QxPassThroughEngine (unitId, root, data) {}
};

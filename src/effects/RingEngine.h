#pragma once

#include "QxPassThroughEngine.h"

/** Unit type 34 (stand-in: passes audio through until its processing is built). */
class RingEngine final : public QxPassThroughEngine
{
public:
    RingEngine (int unitId, juce::ValueTree& root, MasterData& data) : QxPassThroughEngine (unitId, root, data) {}
};

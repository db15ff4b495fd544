#pragma once

#include "QxPassThroughEngine.h"

/** Unit type 45 (stand-in: passes audio through until its processing is built). */
class ReverseEngine final : public QxPassThroughEngine
{
public:
    ReverseEngine (int unitId, juce::ValueTree& root, MasterData& data) : QxPassThroughEngine (unitId, root, data) {}
};

#pragma once

#include "QxPassThroughEngine.h"

/** Unit type 36 (stand-in: passes audio through until its processing is built). */
class FrqShftrEngine final : public QxPassThroughEngine
{
public:
    FrqShftrEngine (int unitId, juce::ValueTree& root, MasterData& data) : QxPassThroughEngine (unitId, root, data) {}
};

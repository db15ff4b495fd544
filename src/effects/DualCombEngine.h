#pragma once

#include "QxPassThroughEngine.h"

/** Unit type 21 (stand-in: passes audio through until its processing is built). */
class DualCombEngine final : public QxPassThroughEngine
{
public:
    DualCombEngine (int unitId, juce::ValueTree& root, MasterData& data) : QxPassThroughEngine (unitId, root, data) {}
};

#pragma once

#include "QxPassThroughEngine.h"

/** Unit type 25 (stand-in: passes audio through until its processing is built). */
class LadderEngine final : public QxPassThroughEngine
{
public:
    LadderEngine (int unitId, juce::ValueTree& root, MasterData& data) : QxPassThroughEngine (unitId, root, data) {}
};

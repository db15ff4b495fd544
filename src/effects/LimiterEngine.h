#pragma once

#include "QxPassThroughEngine.h"

/** Unit type 40 (stand-in: passes audio through until its processing is built). */
class LimiterEngine final : public QxPassThroughEngine
{
public:
    LimiterEngine (int unitId, juce::ValueTree& root, MasterData& data) : QxPassThroughEngine (unitId, root, data) {}
};

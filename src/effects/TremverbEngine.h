#pragma once

#include "QxPassThroughEngine.h"

/** Unit type 43 (stand-in: passes audio through until its processing is built). */
class TremverbEngine final : public QxPassThroughEngine
{
public:
    TremverbEngine (int unitId, juce::ValueTree& root, MasterData& data) : QxPassThroughEngine (unitId, root, data) {}
};

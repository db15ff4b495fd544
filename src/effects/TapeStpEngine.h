#pragma once

#include "QxPassThroughEngine.h"

/** Unit type 44 (stand-in: passes audio through until its processing is built). */
class TapeStpEngine final : public QxPassThroughEngine
{
public:
    TapeStpEngine (int unitId, juce::ValueTree& root, MasterData& data) : QxPassThroughEngine (unitId, root, data) {}
};

#pragma once

#include "QxPassThroughEngine.h"

/** Unit type 50 (stand-in: passes audio through until its processing is built). */
class BassMonoEngine final : public QxPassThroughEngine
{
public:
    BassMonoEngine (int unitId, juce::ValueTree& root, MasterData& data) : QxPassThroughEngine (unitId, root, data) {}
};

#pragma once

#include "QxPassThroughEngine.h"

/** Unit type 17 (stand-in: passes audio through until its processing is built). */
class VibratoEngine final : public QxPassThroughEngine
{
public:
    VibratoEngine (int unitId, juce::ValueTree& root, MasterData& data) : QxPassThroughEngine (unitId, root, data) {}
};

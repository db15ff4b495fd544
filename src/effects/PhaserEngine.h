#pragma once

#include "QxPassThroughEngine.h"

/** Unit type 20 (stand-in: passes audio through until its processing is built). */
class PhaserEngine final : public QxPassThroughEngine
{
public:
    PhaserEngine (int unitId, juce::ValueTree& root, MasterData& data) : QxPassThroughEngine (unitId, root, data) {}
};

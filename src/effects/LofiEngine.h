#pragma once

#include "QxPassThroughEngine.h"

/** Unit type 29 (stand-in: passes audio through until its processing is built). */
class LofiEngine final : public QxPassThroughEngine
{
public:
    LofiEngine (int unitId, juce::ValueTree& root, MasterData& data) : QxPassThroughEngine (unitId, root, data) {}
};

#pragma once

#include "QxPassThroughEngine.h"

/** Unit type 51 (stand-in: passes audio through until its processing is built). */
class ScopeEngine final : public QxPassThroughEngine
{
public:
    ScopeEngine (int unitId, juce::ValueTree& root, MasterData& data) : QxPassThroughEngine (unitId, root, data) {}
};

#pragma once

#include "QxPassThroughEngine.h"

/** Unit type 37 (stand-in: passes audio through until its processing is built). */
class CompEngine final : public QxPassThroughEngine
{
public:
    CompEngine (int unitId, juce::ValueTree& root, MasterData& data) : QxPassThroughEngine (unitId, root, data) {}
};

#pragma once

#include "QxPassThroughEngine.h"

/** Unit type 15 (stand-in: passes audio through until its processing is built). */
class ChorusEngine final : public QxPassThroughEngine
{
public:
    ChorusEngine (int unitId, juce::ValueTree& root, MasterData& data) : QxPassThroughEngine (unitId, root, data) {}
};

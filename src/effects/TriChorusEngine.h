#pragma once

#include "QxPassThroughEngine.h"

/** Unit type 16 (stand-in: passes audio through until its processing is built). */
class TriChorusEngine final : public QxPassThroughEngine
{
public:
    TriChorusEngine (int unitId, juce::ValueTree& root, MasterData& data) : QxPassThroughEngine (unitId, root, data) {}
};

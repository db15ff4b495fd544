#pragma once

#include "QxPassThroughEngine.h"

/** Unit type 30 (stand-in: passes audio through until its processing is built). */
class ClipEngine final : public QxPassThroughEngine
{
public:
    ClipEngine (int unitId, juce::ValueTree& root, MasterData& data) : QxPassThroughEngine (unitId, root, data) {}
};

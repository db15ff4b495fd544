#pragma once

#include "QxPassThroughEngine.h"

/** Unit type 33 (stand-in: passes audio through until its processing is built). */
class PlsMdEngine final : public QxPassThroughEngine
{
public:
    PlsMdEngine (int unitId, juce::ValueTree& root, MasterData& data) : QxPassThroughEngine (unitId, root, data) {}
};

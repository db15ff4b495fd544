#pragma once

#include "QxPassThroughEngine.h"

/** Unit type 48 (stand-in: passes audio through until its processing is built). */
class UtilEngine final : public QxPassThroughEngine
{
public:
    UtilEngine (int unitId, juce::ValueTree& root, MasterData& data) : QxPassThroughEngine (unitId, root, data) {}
};

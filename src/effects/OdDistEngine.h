#pragma once

#include "QxPassThroughEngine.h"

/** Unit type 31 (stand-in: passes audio through until its processing is built). */
class OdDistEngine final : public QxPassThroughEngine
{
public:
    OdDistEngine (int unitId, juce::ValueTree& root, MasterData& data) : QxPassThroughEngine (unitId, root, data) {}
};

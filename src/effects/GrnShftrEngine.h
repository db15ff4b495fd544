#pragma once

#include "QxPassThroughEngine.h"

/** Unit type 35 (stand-in: passes audio through until its processing is built). */
class GrnShftrEngine final : public QxPassThroughEngine
{
public:
    GrnShftrEngine (int unitId, juce::ValueTree& root, MasterData& data) : QxPassThroughEngine (unitId, root, data) {}
};

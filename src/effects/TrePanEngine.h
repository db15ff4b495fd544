#pragma once

#include "QxPassThroughEngine.h"

/** Unit type 22 (stand-in: passes audio through until its processing is built). */
class TrePanEngine final : public QxPassThroughEngine
{
public:
    TrePanEngine (int unitId, juce::ValueTree& root, MasterData& data) : QxPassThroughEngine (unitId, root, data) {}
};

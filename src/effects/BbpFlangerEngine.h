#pragma once

#include "QxPassThroughEngine.h"

/** Unit type 19 (stand-in: passes audio through until its processing is built). */
class BbpFlangerEngine final : public QxPassThroughEngine
{
public:
    BbpFlangerEngine (int unitId, juce::ValueTree& root, MasterData& data) : QxPassThroughEngine (unitId, root, data) {}
};

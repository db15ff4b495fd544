#pragma once

#include "QxPassThroughEngine.h"

/** Unit type 32 (stand-in: passes audio through until its processing is built). */
class FoldEngine final : public QxPassThroughEngine
{
public:
    FoldEngine (int unitId, juce::ValueTree& root, MasterData& data) : QxPassThroughEngine (unitId, root, data) {}
};

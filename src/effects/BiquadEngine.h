#pragma once

#include "QxPassThroughEngine.h"

/** Unit type 24 (stand-in: passes audio through until its processing is built). */
class BiquadEngine final : public QxPassThroughEngine
{
public:
    BiquadEngine (int unitId, juce::ValueTree& root, MasterData& data) : QxPassThroughEngine (unitId, root, data) {}
};

#pragma once

#include "QxPassThroughEngine.h"

/** Unit type 28 (stand-in: passes audio through until its processing is built). */
class TiltEqEngine final : public QxPassThroughEngine
{
public:
    TiltEqEngine (int unitId, juce::ValueTree& root, MasterData& data) : QxPassThroughEngine (unitId, root, data) {}
};

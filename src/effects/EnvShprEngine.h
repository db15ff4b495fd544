#pragma once

#include "QxPassThroughEngine.h"

/** Unit type 39 (stand-in: passes audio through until its processing is built). */
class EnvShprEngine final : public QxPassThroughEngine
{
public:
    EnvShprEngine (int unitId, juce::ValueTree& root, MasterData& data) : QxPassThroughEngine (unitId, root, data) {}
};

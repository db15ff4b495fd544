#pragma once

#include "QxPassThroughEngine.h"

/** Unit type 23 (stand-in: passes audio through until its processing is built). */
class WowFlutterEngine final : public QxPassThroughEngine
{
public:
    WowFlutterEngine (int unitId, juce::ValueTree& root, MasterData& data) : QxPassThroughEngine (unitId, root, data) {}
};

#pragma once

#include "QxPassThroughEngine.h"

/** Unit type 27 (stand-in: passes audio through until its processing is built). */
class FormantEngine final : public QxPassThroughEngine
{
public:
    FormantEngine (int unitId, juce::ValueTree& root, MasterData& data) : QxPassThroughEngine (unitId, root, data) {}
};

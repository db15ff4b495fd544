#pragma once

#include "QxPassThroughEngine.h"

/** Common base of the five delay units (stand-in until the delays are built). */
class DlEngineBase : public QxPassThroughEngine
{
public:
    DlEngineBase (int unitId, juce::ValueTree& root, MasterData& data) : QxPassThroughEngine (unitId, root, data) {}
};

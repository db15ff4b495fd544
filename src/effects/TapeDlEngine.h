#pragma once

#include "DlEngineBase.h"

/** Unit type 14 (stand-in: passes audio through until its processing is built). */
class TapeDlEngine final : public DlEngineBase
{
public:
    TapeDlEngine (int unitId, juce::ValueTree& root, MasterData& data) : DlEngineBase (unitId, root, data) {}
};

#pragma once

#include "DlEngineBase.h"

/** Unit type 13 (stand-in: passes audio through until its processing is built). */
class ModDlEngine final : public DlEngineBase
{
public:
    ModDlEngine (int unitId, juce::ValueTree& root, MasterData& data) : DlEngineBase (unitId, root, data) {}
};

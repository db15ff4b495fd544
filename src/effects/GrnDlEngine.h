#pragma once

#include "DlEngineBase.h"

/** Unit type 11 (stand-in: passes audio through until its processing is built). */
class GrnDlEngine final : public DlEngineBase
{
public:
    GrnDlEngine (int unitId, juce::ValueTree& root, MasterData& data) : DlEngineBase (unitId, root, data) {}
};

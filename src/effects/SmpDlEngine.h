#pragma once

#include "DlEngineBase.h"

/** Unit type 10 (stand-in: passes audio through until its processing is built). */
class SmpDlEngine final : public DlEngineBase
{
public:
    SmpDlEngine (int unitId, juce::ValueTree& root, MasterData& data) : DlEngineBase (unitId, root, data) {}
};

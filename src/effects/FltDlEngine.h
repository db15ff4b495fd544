#pragma once

#include "DlEngineBase.h"

/** Unit type 12 (stand-in: passes audio through until its processing is built). */
class FltDlEngine final : public DlEngineBase
{
public:
    FltDlEngine (int unitId, juce::ValueTree& root, MasterData& data) : DlEngineBase (unitId, root, data) {}
};

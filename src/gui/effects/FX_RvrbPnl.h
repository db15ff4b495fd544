#pragma once

#include "ReverbPanelBase.h"

/** The panel of the reverb (type 41, "REVERB", 200 wide): the ducker box with "Sens" ("h") and
    "Release" ("i"), the gain strip ("j"), and PreDelay, HiDamp, Decay above HP, LP, Mix ("b" to
    "g"). Message thread only. */
class FX_RvrbPnl : public ReverbPanelBase
{
public:
    FX_RvrbPnl (int unitId, juce::String title, juce::ValueTree unitTree, juce::UndoManager& undoManager, MasterData& masterData);
    ~FX_RvrbPnl() override;

    static std::unique_ptr<FX_UnitPanelBase> make (const FxPanelRow& row, int unitId, juce::ValueTree unitTree, juce::UndoManager& um,
                                                   MasterData& md, AudioBufferQueue<float>* scopeQueue);

    void layoutContent (juce::Rectangle<int> content) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FX_RvrbPnl)
};

#pragma once

#include "ReverbPanelBase.h"
#include "TwoWayModeButton.h"

/** The panel of the modulated reverb (type 42, "MODVERB", 271 wide): the reverb's controls on the
    left (ducker "j", "k", gain "l", knobs "b" to "g"), and in the right column the "Mod Pos"
    caption over the "Pre" / "Post" selector ("m") and ModRate above ModDep ("h", "i"). Message
    thread only. */
class FX_ModverbPnl : public ReverbPanelBase
{
public:
    FX_ModverbPnl (int unitId, juce::String title, juce::ValueTree unitTree, juce::UndoManager& undoManager, MasterData& masterData);
    ~FX_ModverbPnl() override;

    static std::unique_ptr<FX_UnitPanelBase> make (const FxPanelRow& row, int unitId, juce::ValueTree unitTree, juce::UndoManager& um,
                                                   MasterData& md, AudioBufferQueue<float>* scopeQueue);

    void layoutContent (juce::Rectangle<int> content) override;

    MverbPosButton posSel;

protected:
    void attachOwn (juce::ValueTree& tree) override;
    void initializeOwn() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FX_ModverbPnl)
};

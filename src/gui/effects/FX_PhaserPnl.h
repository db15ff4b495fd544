#pragma once

#include "ModWavePanel.h"
#include "PhaserStgBtn.h"

/** The panel of the phaser (type 20, "PHASER", 200 wide): the display box with the "STAGE"
    caption and the stage selector ("i"), the strip with "sync" ("j") and the wave selector ("b"),
    and Rate, Center and Depth above FB, Stereo and Mix ("c" to "h"). Message thread only. */
class FX_PhaserPnl : public ModWavePanel
{
public:
    FX_PhaserPnl (int unitId, juce::String title, juce::ValueTree unitTree, juce::UndoManager& undoManager, MasterData& masterData);
    ~FX_PhaserPnl() override;

    void layoutContent (juce::Rectangle<int> content) override;

    /** Where the stage selector goes in a display box. */
    static juce::Rectangle<int> stageSelectorBounds (juce::Rectangle<int> displayBox);

    PhaserStgBtn stageSel;

protected:
    void attachOwn (juce::ValueTree& tree) override;
    void initializeOwn() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FX_PhaserPnl)
};

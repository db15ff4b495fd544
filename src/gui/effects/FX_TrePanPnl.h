#pragma once

#include "ModPanelFrame.h"
#include "TpWaveBtn.h"
#include "TrePanWaveDispPanel.h"
#include "gui/rack/FxPanelTable.h"

/** The panel of the tremolo/pan (type 22, "TREPAN", 200 wide): the display box with the wave
    display, the strip with "sync" ("b", 30 % of the width) and the four-way wave selector ("i"),
    and Rate, Depth, Shape above StartPos, LR Ofst, Gain ("c" to "h").

    A tree without "b" binds synced, as the unit plays it; initialize turns sync off. The Rate
    text is a note value while synced, else the unit's free rate. The display draws only while
    the unit is on (the panel disables it) and follows the panel's visibility. Message thread
    only. */
class FX_TrePanPnl : public ModPanelFrame
{
public:
    FX_TrePanPnl (int unitId, juce::String title, juce::ValueTree unitTree, juce::UndoManager& undoManager, MasterData& masterData);
    ~FX_TrePanPnl() override;

    static std::unique_ptr<FX_UnitPanelBase> make (const FxPanelRow& row, int unitId, juce::ValueTree unitTree, juce::UndoManager& um,
                                                   MasterData& md, AudioBufferQueue<float>* scopeQueue);

    void visibilityChanged() override;
    void layoutContent (juce::Rectangle<int> content) override;

    /** The Rate text: the note value while synced, else the unit's free rate in Hz. */
    juce::String rateText (double v) const;

    AniButton syncBtn;
    TpWaveBtn waveSel;
    TrePanWaveDispPanel display;
    juce::Rectangle<float> displayArea;

protected:
    void attachOwn (juce::ValueTree& tree) override;
    void initializeOwn() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FX_TrePanPnl)
};

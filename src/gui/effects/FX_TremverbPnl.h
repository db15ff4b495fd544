#pragma once

#include "ReverbPanelBase.h"
#include "TwoWayModeButton.h"

/** The panel of the tremolo reverb (type 43, "TREMVERB", 271 wide): the reverb's controls on the
    left (ducker "j", "k", gain "l", knobs "b" to "g"), and in the right column the "Tremolo"
    header, the "Pre" / "Post" selector ("m") and ModRate above ModDep ("h", "i"). The unit always
    plays its free tremolo rate, so the rate reads in Hz and the column keeps no sync switch (its
    place below the selector stays empty). Message thread only. */
class FX_TremverbPnl : public ReverbPanelBase
{
public:
    FX_TremverbPnl (int unitId, juce::String title, juce::ValueTree unitTree, juce::UndoManager& undoManager, MasterData& masterData);
    ~FX_TremverbPnl() override;

    static std::unique_ptr<FX_UnitPanelBase> make (const FxPanelRow& row, int unitId, juce::ValueTree unitTree, juce::UndoManager& um,
                                                   MasterData& md, AudioBufferQueue<float>* scopeQueue);

    void layoutContent (juce::Rectangle<int> content) override;

    /** The right column above the knob rows: header, selector box and the empty sync place. */
    struct Column
    {
        juce::Rectangle<int> header, selectorBox, selector, syncPlace;
    };
    static Column rightColumn (juce::Rectangle<int> right, int heightAboveKnobs);

    TverbPosButton posSel;

protected:
    void attachOwn (juce::ValueTree& tree) override;
    void initializeOwn() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FX_TremverbPnl)
};

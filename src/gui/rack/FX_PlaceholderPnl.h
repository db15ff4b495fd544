#pragma once

#include "FX_UnitPanelBase.h"
#include "FxPanelTable.h"
#include "platform/QxFrameAnimator.h"
#include "gui/widgets/QxPathLayers.h"

/** A plain effect panel, which the tests put in place of a type's own panel (through the
    factory's replaceable makers) to exercise the rack alone: the frame of every effect
    panel (title, power, delete, fold, menu, drag and drop) at the width and with the preset
    extension of its row, and in its body the unit's name over a thin bar that shows the live
    modulation of the unit's first modulatable setting. It binds only the power switch "a" and
    the fold state "z". Message thread only. */
class FX_PlaceholderPnl : public FX_UnitPanelBase
{
public:
    FX_PlaceholderPnl (const FxPanelRow& row, int unitId, juce::ValueTree unitTree, juce::UndoManager& undoManager,
                       MasterData& masterData, AudioBufferQueue<float>* scopeQueue);
    ~FX_PlaceholderPnl() override;

    /** Binds the power switch; names the unit for the (hidden) source handle. */
    void setAttaches (juce::ValueTree& tree) override;

    /** Power on and unfolded, with undo. */
    void initialize() override;

    /** Dims the body while the unit is off. */
    void pwrStateChanged() override;
    void undoRedoTrigged() override { pwrStateChanged(); }

    void resized() override;
    void visibilityChanged() override;

    /** Reads the live modulation once and reshapes the bar; returns whether to keep refreshing
        (not while folded). */
    bool refreshMeter();

    /** The live modulation amount the bar shows, 0..1 (0 for a value that is not finite). */
    float getMeterLevel() const noexcept { return meterLevel; }

    /** Display key the bar reads: the first modulatable setting's, -1 when the unit has none. */
    int getMeterKey() const noexcept { return meterKey; }

    const FxPanelRow& row;

    /** The scope queue the factory handed over (Scope units only). */
    AudioBufferQueue<float>* const scopeQueue;

    QxStaticPath namePath, meterTrack;
    QxLivePath meterBar;
    juce::Path meterScratch; // reused: a moving meter allocates nothing
    QxFrameAnimator meterAnimator;

    static constexpr juce::uint32 nameColour = 0xffb4b4b4;

private:
    void shapeMeter();

    int meterKey = -1;
    float meterLevel = 0.0f;
    juce::Rectangle<float> meterArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FX_PlaceholderPnl)
};

#pragma once

#include <array>

#include "engine/SharedTable.h"
#include "gui/lookandfeel/QxCLAF_IconButton.h"
#include "gui/lookandfeel/QxCLAF_Numbox3.h"
#include "gui/lookandfeel/QxCLAF_RangeSlider.h"
#include "gui/rack/FX_UnitPanelBase.h"
#include "gui/rack/FxPanelTable.h"
#include "gui/widgets/AniButton.h"
#include "gui/widgets/MBtnPanel.h"
#include "gui/widgets/MKnobPanel.h"
#include "gui/widgets/QxPathLayers.h"

/** The panel of the two slice-loop units, Repeat and Reverse (they differ only in a few
    constants, see FX_RepeatPnl and FX_ReversePnl). In a framed box at the top left the
    modulatable trigger that records and loops a slice while it is on; at the top right the "Pan"
    knob; below them the "sync" switch and the high-pass and low-pass number bars; at the bottom
    the knobs "Duration", "Play Spd", "Volume" and "Mix".

    Switching the unit off with its power button also releases the trigger, in the same undo step;
    nothing else the panel does on its own (opening, the delayed power refresh, undo and redo)
    writes to the unit. Message thread only. */
class FX_SliceLoopPnl : public FX_UnitPanelBase,
                        public juce::Value::Listener
{
public:
    /** What tells the two panels apart. */
    struct Variant
    {
        const char* presetExt;
        const char* icon;          // "svgname" of the trigger button
        const char* volumeTooltip; // the Reverse text lacks its first letter, as the unit ships it
    };

    FX_SliceLoopPnl (int unitId, juce::String title, juce::ValueTree unitTree, juce::UndoManager& undoManager, MasterData& masterData,
                     const Variant& variant);
    ~FX_SliceLoopPnl() override;

    void visibilityChanged() override;
    void resized() override;

    /** A new unit's settings, with undo: on, unfolded, knobs at their defaults with empty slots,
        trigger off with empty slots, sync on, filters open. */
    void initialize() override;

    /** Binds every control to the unit's tree (the panel's own; the argument is not used). */
    void setAttaches (juce::ValueTree& tree) override;
    int getPnlW() const override { return pnlW; }

    /** The macros the knobs' slots hold; the trigger's slots are left out. */
    void checkMacroAssignState (std::array<int, 8>& used) override;

    /** Enables or disables the controls and shows or hides the filter labels. Writes nothing. */
    void pwrStateChanged() override;
    void undoRedoTrigged() override { pwrStateChanged(); }

    void valueChanged (juce::Value&) override;

    /** The controls inside contentArea (resized() after the base's items, unless folded). */
    void layoutContent();

    enum Knob
    {
        durationKnob,
        speedKnob,
        volumeKnob,
        mixKnob,
        panKnob
    };

    static constexpr int panelWidth = 262;

    juce::SharedResourcePointer<QxCLAF_IconButton> iconBtnLaf;
    juce::SharedResourcePointer<QxCLAF_RangeSlider> rangeSliderLaf;
    juce::SharedResourcePointer<QxCLAF_Numbox3> numboxLaf;
    juce::SharedResourcePointer<SharedTable> sharedTable;

    MBtnPanel trigBtnPnl;
    AniButton syncBtn;
    std::array<MKnobPanel, 5> knobPnls;
    juce::Slider hpSlider, lpSlider;
    QxStaticPath framePath, labelPath;

    static constexpr juce::uint32 labelColour = 0xffeeeeee;

private:
    void powerClicked();

    const Variant variant;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FX_SliceLoopPnl)
};

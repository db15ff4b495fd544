#pragma once

#include "gui/lookandfeel/QxCLAF_IconButton.h"
#include "gui/lookandfeel/QxCLAF_Numbox3.h"
#include "gui/lookandfeel/QxCLAF_RangeSlider.h"
#include "gui/lookandfeel/QxCLAF_WaveButton.h"
#include "gui/rack/FX_UnitPanelBase.h"
#include "gui/rack/FxPanelTable.h"
#include "gui/widgets/AniButton.h"
#include "gui/widgets/MBtnPanel.h"
#include "gui/widgets/MKnobPanel.h"

/** The panel of the Tape Stop unit, one of the narrowest: in a framed area the modulatable
    trigger that stops the tape while it is on, the "sync" switch below it, and at the bottom the
    "Time" knob, how long the reel takes to stop (milliseconds, or a note value when synced).

    Switching the unit off with its power button also releases the trigger, in the same undo step;
    nothing else the panel does on its own writes to the unit. Message thread only. */
class FX_TapeStpPnl final : public FX_UnitPanelBase,
                            public juce::Value::Listener
{
public:
    FX_TapeStpPnl (int unitId, juce::String title, juce::ValueTree unitTree, juce::UndoManager& undoManager, MasterData& masterData);
    ~FX_TapeStpPnl() override;

    /** The factory's maker for the Tape Stop row. */
    static std::unique_ptr<FX_UnitPanelBase> make (const FxPanelRow& row, int unitId, juce::ValueTree unitTree,
                                                   juce::UndoManager& undoManager, MasterData& masterData, AudioBufferQueue<float>*);

    void visibilityChanged() override;
    void resized() override;

    /** A new unit's settings, with undo: on, unfolded, "Time" at its default with empty slots,
        trigger off with empty slots, sync on. */
    void initialize() override;

    /** Binds every control to the unit's tree (the panel's own; the argument is not used). */
    void setAttaches (juce::ValueTree& tree) override;
    int getPnlW() const override { return pnlW; }

    /** The macros the "Time" knob's slots hold; the trigger's slots are left out. */
    void checkMacroAssignState (std::array<int, 8>& used) override;

    /** Enables or disables the controls. Writes nothing. */
    void pwrStateChanged() override;
    void undoRedoTrigged() override { pwrStateChanged(); }

    void valueChanged (juce::Value&) override;

    /** The controls inside contentArea (resized() after the base's items, unless folded). */
    void layoutContent();

    static constexpr int panelWidth = 89;

    juce::SharedResourcePointer<QxCLAF_IconButton> iconBtnLaf;
    juce::SharedResourcePointer<QxCLAF_RangeSlider> rangeSliderLaf;
    juce::SharedResourcePointer<QxCLAF_Numbox3> numboxLaf;
    juce::SharedResourcePointer<QxCLAF_WaveButton> waveBtnLaf;

    MKnobPanel timeKnobPnl;
    MBtnPanel trigBtnPnl;
    AniButton syncBtn;

    /** The frame rectangle as last laid out (decoPath holds its outline). */
    juce::Rectangle<float> frameRect;

private:
    void powerClicked();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FX_TapeStpPnl)
};

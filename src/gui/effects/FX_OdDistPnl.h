#pragma once

#include "DistPanelKit.h"
#include "OdModeButton.h"
#include "gui/widgets/QxPathLayers.h"

/** The panel of the OD/Dist unit (type 31, "OD|DIST", 200 wide): the three band gains "LO",
    "MID" and "HI" as bipolar number boxes on a dark area, the drive-character selector in the
    band below it, and the "Drive", "Gain" and "Mix" knobs. Message thread only. */
class FX_OdDistPnl final : public FX_UnitPanelBase
{
public:
    FX_OdDistPnl (int unitId, juce::String title, juce::ValueTree unitTree, juce::UndoManager& undoManager, MasterData& masterData);
    ~FX_OdDistPnl() override;

    static std::unique_ptr<FX_UnitPanelBase> make (const FxPanelRow& row, int unitId, juce::ValueTree unitTree,
                                                   juce::UndoManager& undoManager, MasterData& masterData, AudioBufferQueue<float>*);

    void resized() override;

    /** Power on, unfolded, knobs at their defaults with their slots cleared, the band gains at
        0 dB, "OD". */
    void initialize() override;
    void setAttaches (juce::ValueTree& tree) override;
    int getPnlW() const override { return panelWidth; }
    void checkMacroAssignState (std::array<int, 8>& used) override { knobs.checkMacroAssignState (used); }

    /** Enables the controls while on; the selector and the captions show while on. */
    void pwrStateChanged() override;
    void undoRedoTrigged() override { pwrStateChanged(); }

    /** The three band boxes (LO, MID, HI) in a label area: columns of L.w - E, E / 2 and E / 2
        with E = 0.666666 L.w, L the area less 4 at the sides and 20 above and below. */
    struct ToneLayout
    {
        std::array<juce::Rectangle<float>, 3> labels;
        std::array<juce::Rectangle<int>, 3> boxes;
    };
    static ToneLayout toneLayout (juce::Rectangle<float> labelArea);

    static constexpr int panelWidth = 200;
    static constexpr int startupDelayMs = 300, popupTimeoutMs = 2000;

    juce::SharedResourcePointer<QxCLAF_Numbox3> numboxLaf;
    OdModeButton modeSelector;
    qx::dist::Knobs knobs;
    juce::Slider hiBox, midBox, loBox;
    juce::Rectangle<float> labelArea;
    QxStaticPath labelDrawable;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FX_OdDistPnl)
};

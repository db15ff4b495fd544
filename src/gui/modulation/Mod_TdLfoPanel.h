#pragma once

#include "Mod_UnitPanelBase.h"
#include "TdLfoDispPanel.h"
#include "gui/lookandfeel/QxCLAF_IconButton.h"
#include "gui/widgets/AniButton.h"
#include "gui/widgets/DdItem.h"
#include "gui/widgets/MKnobPanel.h"
#include "gui/widgets/ShapeSelComp.h"
#include "gui/widgets/QxPathLayers.h"

/** The panel of a 2-D LFO: the figure selector and the "sync" switch on top, the square display
    of the figure and its moving point, and under it one drag handle per output (X assigns
    "MA" + unit id, Y "MA" + (unit id + 1000)); the "Rate", "Shape" and "Size" knobs in a column
    at the right. The title bar's own handle is hidden.

    Properties of the unit's child: "a" power, "b" sync, "c" figure (1..6), and the modulatable
    "d" rate, "e" shape and "f" size. Switching the power off disables every control, the display
    and both handles and hides the letters. Message thread only. */
class Mod_TdLfoPanel final : public Mod_UnitPanelBase,
                             public juce::Value::Listener
{
public:
    Mod_TdLfoPanel (int unitId, juce::String title, juce::ValueTree& unitTree, juce::UndoManager& undoManager, MasterData& masterData);
    ~Mod_TdLfoPanel() override;

    void resized() override;

    /** A new unit's settings, with undo: on, unfolded, sync off, knobs at their defaults with
        empty slots, figure 1. */
    void initialize() override;

    /** Binds every control to the unit's tree (the panel's own). */
    void setAttaches (juce::ValueTree& tree) override;
    int getPnlW() const override { return panelWidth; }

    /** The macros the slots of Rate, Shape and Size hold. */
    void checkMacroAssignState (std::array<int, 8>& used) override;

    /** Enables or disables the display, the controls and both handles, shows the letters by the
        power; the title bar's handle stays hidden. */
    void pwrStateChanged() override;

    /** Rebuilds the figure, then the power state. */
    void undoRedoTrigged() override;

    /** What a restored 2-D LFO plays without its settings (a missing figure plays figure 1). */
    int fillMissingSettings() override;

    void valueChanged (juce::Value&) override;

    static constexpr int panelWidth = 180;
    static constexpr int themeColour = 18;

    juce::SharedResourcePointer<QxCLAF_IconButton> iconBtnLaf;

    QxStaticPath crosshair, letters;
    TdLfoDispPanel display;
    AniButton syncBtn;
    MKnobPanel rateKnob, shapeKnob, sizeKnob;
    ShapeSelComp figureSel { 1 };
    DdItem xHandle, yHandle;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Mod_TdLfoPanel)
};

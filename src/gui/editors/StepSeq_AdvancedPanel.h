#pragma once

#include "StepConnectButtonPanel.h"
#include "StepShapeMenuPanel.h"
#include "gui/lookandfeel/QxCLAF_IconButton.h"
#include "gui/lookandfeel/QxCLAF_RangeSlider.h"
#include "gui/modulation/Mslider.h"
#include "gui/widgets/RangeSlider.h"
#include "gui/widgets/RndButton.h"
#include "gui/widgets/SharedFuncs.h"

class MasterData;

/** The step-sequence editor of one step-sequencer unit, laid over the routing strip: the sixteen
    steps at full size (52-px cells) in the multi-slider, the played range above it, the row of
    join toggles and the row of shape choosers below it, the dice at the top of the right column
    and the close button in the corner. Every control is bound to the unit's child: levels, shapes
    and joins with undo, the range ("k", "l") without. It follows the bipolar switch ("c"), the
    gate ("f0") and the level ("g0") that the rack panel edits. It watches the unit panel that
    opened it and closes itself (through the main panel) when that panel goes or the close button
    is clicked. Draws nothing itself. Message thread only. */
class StepSeq_AdvancedPanel : public QxGuiBase,
                              public juce::Value::Listener,
                              public juce::MultiTimer,
                              public juce::ComponentListener,
                              private juce::Slider::Listener,
                              private juce::ValueTree::Listener
{
public:
    StepSeq_AdvancedPanel (juce::ValueTree& unitTree, juce::UndoManager& undoManager, MasterData& masterData, int unitId,
                           juce::Component& unitPanel);
    ~StepSeq_AdvancedPanel() override;

    /** Asks the main panel among the ancestors to close this window, which deletes it. */
    void closePanel();

    void resized() override;
    void valueChanged (juce::Value&) override;
    void timerCallback (int timerId) override;
    void componentBeingDeleted (juce::Component&) override;

    /** The dice: 1 randomises every step, 0 clears them (one undo step), then the shapes and
        joins are read again 20 ms later. Nothing outside the editor window. */
    void diceStep (int mode);

    /** Reads the joins and shapes through the processor into the multi-slider (timer 4). */
    void refreshStepsFromProcessor();

    int getUnitId() const noexcept { return unitId; }
    juce::UndoManager& getUndoManager() noexcept { return undoManager; }

    static constexpr int rangeTimer = 0, gateTimer = 1, levelTimer = 2, diceTimer = 4;

    juce::SharedResourcePointer<QxCLAF_RangeSlider> rangeLaf;
    juce::SharedResourcePointer<QxCLAF_IconButton> iconLaf;
    juce::SharedResourcePointer<SharedFuncs> sharedFuncs;

    RangeSlider rangeSlider;
    Mslider msl;
    StepConnectButtonPanel connectRow;
    StepShapeMenuPanel shapeRow;
    juce::TextButton biHolder;
    juce::Slider gateHolder, levelHolder;
    RndButton dice;
    juce::TextButton closeButton;

private:
    void sliderValueChanged (juce::Slider*) override;
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;
    void showRange();

    const int unitId;
    juce::ValueTree unitTree;
    juce::UndoManager& undoManager;
    juce::Component::SafePointer<juce::Component> watched;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepSeq_AdvancedPanel)
};

#pragma once

#include <array>

#include "gui/lookandfeel/QxCLAF_IconButton.h"
#include "gui/widgets/QxGuiBase.h"
#include "gui/widgets/SharedFuncs.h"
#include "gui/widgets/QxPathLayers.h"

/** The row of the fifteen join toggles of the step-sequence editor: toggle k sits in the cell of
    step k + 1 and joins that step to the one before it ("j" + (k + 10), bound by the editor); the
    first cell shows a filled box. Every change of a toggle, a click or the tree's (undo, dice,
    preset), merges the editor's multi-slider bars and disables the shape chooser of every joined
    step. A press on a toggle starts a new undo step. Message thread only. */
class StepConnectButtonPanel : public QxGuiBase,
                               public juce::Value::Listener
{
public:
    StepConnectButtonPanel();
    ~StepConnectButtonPanel() override;

    void resized() override;
    void valueChanged (juce::Value&) override;

    /** Hands the toggles' states to the enclosing editor's multi-slider and choosers (nothing
        outside a step-sequence editor). */
    void applyStates();

    /** A join toggle: a press begins a new undo transaction in the enclosing editor. */
    struct Toggle : juce::TextButton
    {
        void mouseDown (const juce::MouseEvent& e) override;
    };

    static constexpr int numJoins = 15;
    static constexpr int cellWidth = 52;

    std::array<Toggle, numJoins> toggles;
    QxStaticPath box;

    juce::SharedResourcePointer<QxCLAF_IconButton> iconLaf;
    juce::SharedResourcePointer<SharedFuncs> sharedFuncs;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepConnectButtonPanel)
};

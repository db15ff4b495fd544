/*
 * Carries the join toggles' states to the rest of the step-sequence editor. A toggle's value
 * reports a change, whoever made it, and applyStates then reads all toggles afresh and passes them
 * to the multi-slider and the shape choosers. It finds the editor through its parents, so the row
 * must already be a child of it.
 */
#include "StepConnectButtonPanel.h"

#include "StepSeq_AdvancedPanel.h"
#include "gui/lookandfeel/QxLafProps.h"

StepConnectButtonPanel::StepConnectButtonPanel()
{
    const auto& c = colorTheme->colours;
    box.setFill (c[14]);
    box.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (box);
    for (auto& t : toggles)
    {
        sharedFuncs->initButton (t, "cnct", true, 12.0f, 0.0f, 0, c[13], c[14], c[15], c[16], "Connects this slider to the previous one", this);
        t.setLookAndFeel (&iconLaf.getObject());
        t.getProperties().set (qx::props::rdf, 0.5);
        t.getToggleStateValue().addListener (this);
    }
}

StepConnectButtonPanel::~StepConnectButtonPanel()
{
    for (auto& t : toggles)
    {
        t.getToggleStateValue().removeListener (this);
        t.setLookAndFeel (nullptr);
    }
}

void StepConnectButtonPanel::resized()
{
    const float b = (float) juce::jmax (getHeight() - 1, 0) + 0.5f;
    juce::Path p;
    p.startNewSubPath (0.5f, b);
    p.lineTo (0.5f, 0.5f);
    p.lineTo (51.5f, 0.5f);
    p.lineTo (51.5f, b);
    p.closeSubPath();
    box.setPath (p);
    // Toggle 0 starts at 52, right of the filled box in the first cell, and the last one ends at
    // 832, which is 16 cells of 52.
    for (int k = 0; k < numJoins; ++k)
        toggles[(size_t) k].setBounds (cellWidth * (k + 1), 0, cellWidth, getHeight());
}

void StepConnectButtonPanel::valueChanged (juce::Value&) { applyStates(); }

void StepConnectButtonPanel::applyStates()
{
    std::array<bool, numJoins> flags {};
    for (int k = 0; k < numJoins; ++k)
        flags[(size_t) k] = toggles[(size_t) k].getToggleState();
    auto* editor = findParentComponentOfClass<StepSeq_AdvancedPanel>();
    if (editor == nullptr)
        return;
    editor->msl.setStepConnectStates (flags);
    // Toggle k belongs to step k + 1, hence the shifted index; chooser 0 has no toggle and is left
    // alone.
    for (int k = 0; k < numJoins; ++k)
        editor->shapeRow.choosers[(size_t) k + 1]->setEnabled (! flags[(size_t) k]);
}

void StepConnectButtonPanel::Toggle::mouseDown (const juce::MouseEvent& e)
{
    // Begun before the base class handles the press, so that the write caused by the click lands
    // in the new step. A running undo or redo must not be split.
    if (auto* editor = findParentComponentOfClass<StepSeq_AdvancedPanel>())
        if (! editor->getUndoManager().isPerformingUndoRedo())
            editor->getUndoManager().beginNewTransaction();
    juce::TextButton::mouseDown (e);
}

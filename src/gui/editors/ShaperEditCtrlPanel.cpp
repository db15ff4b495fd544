/*
 * Turns a click on the dice into a new curve for the enclosing editor window. The command passes
 * through the canvas twice: its pending edit is written out and its points are dropped, the curve
 * tree is changed with undo, and the canvas then rebuilds itself from that tree. Outside such a
 * window a click changes nothing.
 */
#include "ShaperEditCtrlPanel.h"

#include "Shaper_AdvancedPanel.h"
#include "gui/lookandfeel/QxLafProps.h"
#include "gui/modulation/ModPanelKit.h"
#include "modulation/ModShaperHandler.h"

ShaperEditCtrlPanel::ShaperEditCtrlPanel()
{
    const auto& c = colorTheme->colours;
    const auto off = qx::modkit::brighten (c[7], 0.05f);
    sharedFuncs->initButton (dice, "Dice", false, 12.0f, colorTheme->layout19, 0, c[13], off, c[15], c[16], {}, this);
    dice.setLookAndFeel (&iconLaf.getObject());
    dice.onColour = c[13];
    dice.offColour = off;
    dice.onBrightening = hoverAmount1;
    dice.offBrightening = hoverAmount2;
    dice.getProperties().set (qx::props::cnrflg, "0000");
    dice.onClick = [this] { triggerCtrlCommand (dice.modifiedClick != 0 ? 1 : 0); };
}

ShaperEditCtrlPanel::~ShaperEditCtrlPanel() { dice.setLookAndFeel (nullptr); }

void ShaperEditCtrlPanel::resized() { dice.setBounds (0, 0, juce::jmax (getWidth(), 0), juce::jmax ((int) (0.12 * getHeight()), 0)); }

void ShaperEditCtrlPanel::triggerCtrlCommand (int command)
{
    auto* window = findParentComponentOfClass<Shaper_AdvancedPanel>();
    if (window == nullptr || (command != 0 && command != 1))
        return;

    auto& canvas = window->editPanel;
    auto& undo = window->getUndoManager();
    // What the canvas still holds is written first, as its own step; the dice is the next one.
    canvas.flushWriteBack();
    const bool grouping = ! undo.isPerformingUndoRedo();
    if (grouping)
        undo.beginNewTransaction();

    // Comes after the flush, since the points dropped here are what a pending write-back would
    // store.
    canvas.deleteAllPoints();
    if (command == 1)
    {
        canvas.initEditorVt();
    }
    else
    {
        auto curveTree = canvas.getCurveTree();
        if (curveTree.isValid())
            ModShaperHandler().randomize (curveTree, undo);
    }
    canvas.loadStateFromVt();
    // Closes the step, so that the next edit is not undone together with the dice.
    if (grouping)
        undo.beginNewTransaction();
}

/*
 * Assembles the curve editor window of one unit, loads its canvas from the unit's tree and divides
 * the space among the parts. The canvas gets its unit first, then the tree is checked, and only
 * then are the points loaded. The window ends in two ways, by the close button or by the deletion
 * of the watched unit panel, and both lead through closePanel to the main panel, which deletes the
 * window.
 */
#include "Shaper_AdvancedPanel.h"

#include "gui/lookandfeel/QxLafProps.h"
#include "gui/rack/QxCaption.h"
#include "gui/window/Plugin_MainPanel.h"
#include "modulation/ModShaperHandler.h"

namespace
{
/** The hint's look: the label's text over as many lines as its box holds (the column is narrow),
    in the label's text colour, Regular. */
class HintLabelLook : public QxCLAF_Label
{
public:
    void drawLabel (juce::Graphics& g, juce::Label& label) override
    {
        qx::caption::Style style;
        style.weight = qx::FontWeight::regular;
        style.pointHeight = qx::props::getFloat (label, qx::props::fnth, 11.0f);
        style.justification = juce::Justification::topLeft;
        // As many whole lines as the height holds, and at least one: a box 60 px high with 11 px
        // text gives 5. The inner jmax keeps a tiny stored height from blowing up the division.
        style.maxLines = juce::jmax (1, (int) ((float) label.getHeight() / juce::jmax (style.pointHeight, 1.0f)));
        style.minHorizontalScale = 0.9f;
        const auto path = qx::caption::fitted (label.getText(), label.getLocalBounds().toFloat(), style);
        g.setColour (QxCLAF_Label::textColourFor (label));
        g.fillPath (path);
    }
};

HintLabelLook& hintLook()
{
    // The static pointer holds a reference of its own, so the look stays alive between windows and
    // labels can keep a plain pointer to it.
    static juce::SharedResourcePointer<HintLabelLook> look;
    return look.getObject();
}
} // namespace

Shaper_AdvancedPanel::Shaper_AdvancedPanel (juce::AudioProcessorValueTreeState&, juce::ValueTree& tree, juce::UndoManager& um, MasterData& md,
                                            int id, juce::Component& unitPanel)
    : editPanel (um, md), positionStrip (id, md), unitId (id), unitTree (tree), undoManager (um), watched (&unitPanel)
{
    const auto& c = colorTheme->colours;

    hintLabel.setLookAndFeel (&hintLook());
    hintLabel.setText (hintText, juce::dontSendNotification);
    hintLabel.setJustificationType (juce::Justification::centredLeft);
    hintLabel.setEditable (false, false, false);
    hintLabel.setColour (juce::Label::backgroundColourId, c[7]);
    hintLabel.setColour (juce::Label::textColourId, c[16]);
    hintLabel.getProperties().set (qx::props::bgcolor, c[7].toDisplayString (true).toLowerCase());
    hintLabel.getProperties().set (qx::props::fontsize, 0.8);
    hintLabel.getProperties().set (qx::props::fontface, "Regular");
    hintLabel.getProperties().set (qx::props::fnth, 11.0);

    sharedFuncs->initButton (closeButton, "Close", true, 12.0f, 0.0f, 0, juce::Colour (0x00101010), juce::Colour (0x00101010),
                             juce::Colour (0xffdddddd), juce::Colour (0xff606060), "Closes the shape editor.", nullptr);
    closeButton.setLookAndFeel (&iconLaf.getObject());
    closeButton.onClick = [this] { closePanel(); };

    addAndMakeVisible (positionStrip);
    addAndMakeVisible (addDelOption);
    addAndMakeVisible (hintLabel);
    addAndMakeVisible (closeButton);
    addAndMakeVisible (editPanel);
    addAndMakeVisible (ctrlPanel);
    unitPanel.addComponentListener (this);

    editPanel.setUnit (unitId, unitTree);
    // Must stand between setUnit and the load, which reads the curve tree that is checked here.
    ModShaperHandler().checkEditorTree (curveTreeType.toString(), unitTree);
    editPanel.loadStateFromVt();
}

Shaper_AdvancedPanel::~Shaper_AdvancedPanel()
{
    // The safe pointer is null once the unit panel has gone, and then there is nothing to
    // unregister from.
    if (auto* w = watched.getComponent())
        w->removeComponentListener (this);
    hintLabel.setLookAndFeel (nullptr);
    closeButton.setLookAndFeel (nullptr);
}

void Shaper_AdvancedPanel::closePanel()
{
    // The main panel deletes this window: nothing of it is touched afterwards.
    if (auto* main = findParentComponentOfClass<Plugin_MainPanel>())
        main->closeShaperAdvPanel (unitId);
}

void Shaper_AdvancedPanel::componentBeingDeleted (juce::Component& c)
{
    // Unregistering and clearing the pointer come first, because closePanel leads to this window's
    // destructor, which would otherwise reach for a panel that is itself being destroyed.
    // closePanel has to stay the last statement.
    c.removeComponentListener (this);
    watched = nullptr;
    closePanel();
}

void Shaper_AdvancedPanel::resized()
{
    // Sizes are clamped at each step so that no part gets a negative one. With 820 x 400, inner is
    // 800, the column takes 104 of it including a gap of 5, and the canvas gets 696 x 395 above
    // the 5 px strip. The close button comes out at 19 px, 2 px from the corner, and the column
    // runs from y 18 over a height of 350.
    const int W = juce::jmax (getWidth(), 0), H = juce::jmax (getHeight(), 0);
    const int inner = juce::jmax (W - 20, 0);
    const int columnBefore = juce::jmin ((int) (0.13 * inner), inner);
    const int editW = inner - columnBefore;
    const int gap = juce::jmin (columnBefore, 5);
    const int columnW = columnBefore - gap;
    const int closeBefore = juce::jmin ((int) (0.3 * columnW), H);
    const int s = closeBefore - juce::jmin (closeBefore, 10);
    const int rest = H - closeBefore;
    const int columnTop = juce::jmin ((int) (0.05 * rest), rest);
    const int columnGapBelow = juce::jmin ((int) (0.18 * s), rest - columnTop);
    const int stripH = juce::jmin (H, 5);
    const int m = juce::jmax ((int) (0.031 * (H - stripH)), 2);

    editPanel.setBounds (10, 0, editW, H - stripH);
    positionStrip.setBounds (10 + m, H - stripH, juce::jmax (editW - 2 * m, 0), stripH);
    const int closeW = juce::jmin (columnW, s);
    closeButton.setBounds (W - closeW - 2, H - s - 2, closeW, s);
    const int columnX = 10 + editW + gap;
    const int columnH = juce::jmax (rest - columnTop - columnGapBelow, 0);
    ctrlPanel.setBounds (columnX, columnTop, columnW, columnH);

    // Below the dice: the add/delete option, then its hint.
    const int d = juce::jmax ((int) (0.12 * columnH), 0);
    // d equals the height the control column gives its dice, 12 % of the same columnH, so the
    // option starts 6 px below the dice. With columnH 350 and columnTop 18, d is 42, the option
    // sits at 66 and the hint at 112. Change both factors together.
    const int optionY = columnTop + d + 6;
    addDelOption.setBounds (columnX, optionY, columnW, d);
    const int hintY = optionY + d + 4;
    hintLabel.setBounds (columnX + 2, hintY, juce::jmax (columnW - 4, 0), juce::jmax (columnTop + columnH - hintY, 0));
}

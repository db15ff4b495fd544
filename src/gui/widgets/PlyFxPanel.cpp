/*
 * Builds a grid of radio buttons for one shape family and reports the chosen index to the selector
 * that opened it. The constructor makes the full set of buttons whatever the family, and
 * cellBounds() decides which of them get space. A click goes through buttonChosen(), while
 * lightButton() changes the selection silently.
 */
#include "PlyFxPanel.h"

#include "ShapeSelComp.h"
#include "gui/lookandfeel/QxLafProps.h"

namespace
{
// JUCE applies a radio group among siblings, so another panel using the same number does not
// interfere.
constexpr int radioGroup = 1000;

int columnsOf (int family) noexcept { return family == 0 ? 4 : 2; }

/** The share of the usable height one row takes (6, 3 or 5 rows). */
float rowShareOf (int family) noexcept
{
    switch (family)
    {
        case 0: return 0.166666f;
        case 1: return 0.333333f;
        default: return 0.2f;
    }
}

int truncatedNonNegative (float value) noexcept
{
    // A NaN fails the comparison too and gives 0.
    return value > 0.0f ? (int) value : 0;
}
} // namespace

PlyFxPanel::PlyFxPanel (int familyNumber, ShapeSelComp& owner) : family (juce::jlimit (0, 2, familyNumber)), selector (&owner)
{
    const auto on = colorTheme->colours[13];
    const auto off = colorTheme->colours[29].brighter (0.14f);
    for (int k = 0; k < numButtons; ++k)
    {
        auto& button = buttons[(size_t) k];
        button.setLookAndFeel (&look.get());
        button.setClickingTogglesState (true);
        button.setRadioGroupId (radioGroup, juce::dontSendNotification);
        button.getProperties().set (qx::props::fontsize, 0.65);
        button.getProperties().set (qx::props::fontface, "SemiBold");
        button.getProperties().set (qx::props::typ, family);
        button.getProperties().set (qx::props::wave, k);
        button.setColour (juce::TextButton::buttonOnColourId, on);
        button.setColour (juce::TextButton::buttonColourId, off);
        button.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff101010));
        button.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff888888));
        button.onColour = on;
        button.offColour = off;
        button.onBrightening = 0.6f;
        button.offBrightening = 0.1f;
        button.onClick = [this, k] { buttonChosen (k); };
        addAndMakeVisible (button);
    }
}

PlyFxPanel::~PlyFxPanel()
{
    // Needed before the members go: look is declared after buttons, so it is released first, and
    // the buttons would still point to it.
    for (auto& button : buttons)
        button.setLookAndFeel (nullptr);
}

void PlyFxPanel::resized()
{
    for (int k = 0; k < numButtons; ++k)
        buttons[(size_t) k].setBounds (cellBounds (family, k, getWidth(), getHeight()));
}

void PlyFxPanel::lightButton (int index)
{
    // With a notification this would run onClick, which closes the box and chooses the shape.
    buttons[(size_t) juce::jlimit (0, numButtons - 1, index)].setToggleState (true, juce::dontSendNotification);
}

juce::Point<int> PlyFxPanel::sizeFor (int familyNumber, int editorWidth, int editorHeight)
{
    const float w = (float) editorWidth, h = (float) editorHeight;
    switch (familyNumber)
    {
        // An editor of 1010 x 610 gives 191.9 x 146.4, cut to 191 x 146.
        case 0: return { truncatedNonNegative (0.19f * w), truncatedNonNegative (0.24f * h) };
        case 1: return { truncatedNonNegative (0.095f * w), truncatedNonNegative (0.12f * h) };
        default: return { truncatedNonNegative (0.095f * w), truncatedNonNegative (0.24f * h) };
    }
}

juce::Rectangle<int> PlyFxPanel::cellBounds (int familyNumber, int index, int width, int height)
{
    const int fam = juce::jlimit (0, 2, familyNumber);
    if (index < 0 || index >= ShapeSelComp::numShapes (fam))
        return {};
    const int columns = columnsOf (fam);
    // Family 0 in 191 x 146: cw = int(187 x 0.25) = 46 and rh = int(141 x 0.166666) = 23, so index
    // 5, in column 1 and row 1, lies at (48, 26). Truncating keeps the columns and rows within the
    // panel.
    const int cw = (int) ((float) juce::jmax (width - 4, 0) * (fam == 0 ? 0.25f : 0.5f));
    const int rh = (int) ((float) (juce::jmax (height - 1, 4) - 4) * rowShareOf (fam));
    return { 2 + (index % columns) * cw, 3 + (index / columns) * rh, cw, rh };
}

void PlyFxPanel::buttonChosen (int index)
{
    // dismiss() posts a message and does not delete the box at once, so this panel still exists
    // when the selector is called below.
    if (auto* box = findParentComponentOfClass<juce::CallOutBox>())
        box->dismiss();
    if (auto* owner = selector.getComponent())
        owner->choose (index);
}

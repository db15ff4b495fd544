/*
 * Builds two joined radio buttons and reports a changed choice to the curve editor around them. A
 * click runs buttonChosen, which reads the index stored in the button's properties, compares it
 * with the current choice and passes it on to the editor's canvas. That index is the mode number
 * the canvas receives, so the order of the texts in the constructor matters.
 */
#include "addDelButtonOption.h"

#include "Shaper_AdvancedPanel.h"
#include "gui/lookandfeel/QxLafProps.h"

namespace
{
/** Each of red, green and blue divided by (1 + f), truncated; alpha kept. */
juce::Colour darken (juce::Colour c, float f)
{
    // With f = 0.5 a channel of 200 becomes 133. A negative f could push a channel beyond 255.
    const float d = 1.0f + f;
    return juce::Colour ((juce::uint8) ((float) c.getRed() / d), (juce::uint8) ((float) c.getGreen() / d), (juce::uint8) ((float) c.getBlue() / d),
                         c.getAlpha());
}
} // namespace

addDelButtonOption::addDelButtonOption()
{
    const auto& c = colorTheme->colours;
    const char* texts[] = { "Double-click", "Right-click" };
    const char* tips[] = { "Adding a control with double click", "Adding a control with right click" };
    for (int i = 0; i < 2; ++i)
    {
        auto& b = buttons[(size_t) i];
        b.setButtonText (texts[i]);
        b.setRadioGroupId (1000);
        b.setClickingTogglesState (true);
        b.setLookAndFeel (&dirLaf.getObject());
        b.getProperties().set (qx::props::fontsize, 0.8);
        b.getProperties().set (qx::props::fnth, 9.5);
        // The colour is stored as hexadecimal text with the alpha digits first.
        b.getProperties().set ("outlinecolor", darken (c[13], 0.5f).toDisplayString (true).toLowerCase());
        b.setColour (juce::TextButton::buttonOnColourId, c[13]);
        b.setColour (juce::TextButton::buttonColourId, c[14]);
        b.setColour (juce::TextButton::textColourOffId, c[16]);
        b.setColour (juce::TextButton::textColourOnId, darken (c[15], 0.4f));
        b.getProperties().set (qx::props::index, i);
        b.setConnectedEdges (i == 0 ? juce::Button::ConnectedOnRight : juce::Button::ConnectedOnLeft);
        b.setTooltip (tips[i]);
        b.onClick = [this, &b] { buttonChosen (b); };
        addAndMakeVisible (b);
    }
    // The canvas starts in double-click mode: the option shows it.
    buttons[0].setToggleState (true, juce::dontSendNotification);
}

addDelButtonOption::~addDelButtonOption()
{
    for (auto& b : buttons)
        b.setLookAndFeel (nullptr);
}

void addDelButtonOption::resized()
{
    // A width of 212 gives b = 102, so the buttons cover 1 to 103 and 103 to 205. The lower limit
    // of 0 keeps sizes from going negative in a tiny panel.
    const int b = (int) (0.49 * juce::jmax (getWidth() - 2, 0));
    const int h = juce::jmax (getHeight() - 2, 0);
    buttons[0].setBounds (1, 1, b, h);
    buttons[1].setBounds (b + 1, 1, b, h);
}

void addDelButtonOption::buttonChosen (juce::TextButton& button)
{
    if (! button.getToggleState())
        return;
    const int index = qx::props::getInt (button, qx::props::index, -1);
    // A missing index reads as -1 and is ignored, as is a click on the button already chosen.
    if (index < 0 || index == choice)
        return;
    // The choice is kept even when no enclosing editor is found to receive it.
    choice = index;
    if (auto* window = findParentComponentOfClass<Shaper_AdvancedPanel>())
        window->editPanel.setAddDelMode (index);
}

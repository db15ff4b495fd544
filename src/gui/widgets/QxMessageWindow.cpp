/*
 * Lays out and draws one or two centred texts on a rounded panel, and passes a click on to the
 * enclosing editor. The text areas are worked out in resized, so paint shows no text until the
 * window has been given a size.
 */
#include "QxMessageWindow.h"

#include "gui/window/PluginEditor.h"
#include "platform/QxFonts.h"

QxMessageWindow::QxMessageWindow (juce::String t, juce::String second, float size, juce::Colour c1, juce::Colour c2,
                                  juce::Colour c3, juce::Colour c4, juce::Colour c5, juce::Colour c6)
    : text (std::move (t)), secondText (std::move (second)), sizeValue (size), colours { c1, c2, c3, c4, c5, c6 }
{
}

QxMessageWindow::~QxMessageWindow() = default;

void QxMessageWindow::mouseDown (const juce::MouseEvent&)
{
    // The editor deletes this window: take the editor first and touch nothing of this afterwards.
    if (auto* editor = findParentComponentOfClass<AudioPluginAudioProcessorEditor>())
        editor->closeMessageWindow();
}

void QxMessageWindow::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    g.setColour (juce::Colour (0xffa8a9a3));
    g.fillRoundedRectangle (bounds, 6.0f);
    g.setColour (juce::Colour (0xff141516));
    // The second fill is one pixel smaller on each side, which leaves the first colour visible as
    // the border.
    g.fillRoundedRectangle (bounds.reduced (1.0f), 6.0f);

    g.setColour (colours[1]);
    g.setFont (qx::font (qx::FontWeight::regular, 20.0f));
    g.drawFittedText (text, textArea, juce::Justification::centred, 10, 0.1f);
    if (secondText.isNotEmpty())
        g.drawFittedText (secondText, secondTextArea, juce::Justification::centred, 10, 0.1f);
}

void QxMessageWindow::resized()
{
    const int margin = (int) ((float) getHeight() * 0.13f);
    auto area = getLocalBounds();
    area = { area.getX() + margin, area.getY() + margin, juce::jmax (0, area.getWidth() - 2 * margin),
             juce::jmax (0, area.getHeight() - 2 * margin) };
    // The strip cut off here lifts the text a little. At height 250 the margin is 32, leaving 186;
    // 18 come off the bottom and 168 remain, or 84 for each text when there are two.
    area.removeFromBottom ((int) ((float) area.getHeight() * 0.1f));
    textArea = area;
    secondTextArea = {};

    if (secondText.isNotEmpty())
    {
        secondTextArea = textArea.removeFromBottom (textArea.getHeight() / 2);
        sizeValue = 0.33f;
    }
}

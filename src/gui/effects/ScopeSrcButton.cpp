/*
 * Restyles the inherited two-choice selector as mode buttons and sets them side by side. Choice
 * decoding is passed to the base class; only look and placement are settled here.
 */
#include "ScopeSrcButton.h"

#include "gui/lookandfeel/QxLafProps.h"
#include "gui/rack/FxPanelKit.h"

ScopeSrcButton::ScopeSrcButton() : TwoChoiceButton ("L", "R", qx::fxkit::choiceAsDecoded (2))
{
    for (auto& b : buttons)
    {
        b.setLookAndFeel (&modeButtonLaf.getObject());
        b.setConnectedEdges (0);
        b.setTooltip ({});
        b.getProperties().set (qx::props::fnth, (double) fontHeight);
    }
}

ScopeSrcButton::~ScopeSrcButton()
{
    // The buttons belong to the base class and outlive modeButtonLaf, so they must let go of it
    // here.
    for (auto& b : buttons)
        b.setLookAndFeel (nullptr);
}

std::array<juce::Rectangle<int>, 2> ScopeSrcButton::sideBySide (int width, int height)
{
    // Width 103 gives a half of 50 (50.5 cut): both buttons are 48 wide, at 2 and 52, with a
    // 2-pixel gap.
    const int half = (int) ((float) juce::jmax (width - 2, 0) * 0.5f);
    const int w = juce::jmax (half - 2, 0), h = juce::jmax (height - 2, 0);
    return { juce::Rectangle<int> (2, 1, w, h), juce::Rectangle<int> (juce::jmax (half, 0) + 2, 1, w, h) };
}

void ScopeSrcButton::resized()
{
    const auto b = sideBySide (getWidth(), getHeight());
    for (size_t i = 0; i < 2; ++i)
        buttons[i].setBounds (b[i]);
}

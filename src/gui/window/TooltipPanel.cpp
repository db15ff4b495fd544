/*
 * Shows the tooltip of whatever lies under the mouse in a fixed bar instead of a floating window.
 * A timer polls the component under the pointer, asks it for its tip and writes the answer into
 * the label, so leaving a widget clears the text at the next tick. The panel sets this label
 * between a square info label on the left and a corner label on the right.
 */
#include "TooltipPanel.h"

TooltipComponent::TooltipComponent()
{
    setName ("tooltip");
    setText ({}, juce::dontSendNotification);
    componentUnderMouse = [this] { return findComponentUnderMouse(); };
    // A touch screen has no pointer resting over a widget: nothing to poll.
    if (! juce::Desktop::getInstance().getMainMouseSource().isTouch())
        startTimer (pollIntervalMs);
}

TooltipComponent::~TooltipComponent()
{
    stopTimer();
}

juce::Component* TooltipComponent::findComponentUnderMouse() const
{
    const auto source = juce::Desktop::getInstance().getMainMouseSource();
    // A touch or pen source gives no component, and so an empty text.
    if (! source.isMouse())
        return nullptr;
    auto* under = source.getComponentUnderMouse();
    if (under == nullptr)
        return nullptr;
    // Only this window's components: the host's and other plug-ins' windows are none of ours.
    auto* top = getTopLevelComponent();
    // The top-level component is this one itself when it has no parent, so top is not null.
    // isParentOf() looks through all levels below it.
    return under == top || top->isParentOf (under) ? under : nullptr;
}

juce::String TooltipComponent::getTipFor (juce::Component* component)
{
    // A widget behind a modal window gives no tip. Only the component itself is asked, not its
    // parents, so a plain child lying over a widget with a tip shows nothing.
    if (component == nullptr || component->isCurrentlyBlockedByAnotherModalComponent())
        return {};
    if (auto* client = dynamic_cast<juce::TooltipClient*> (component))
        return client->getTooltip();
    return {};
}

void TooltipComponent::timerCallback()
{
    auto* under = componentUnderMouse ? componentUnderMouse() : nullptr;
    // The label ignores a text equal to its current one, so polling over the same widget causes no
    // repaint.
    setText (getTipFor (under), juce::dontSendNotification);
}

//==============================================================================
TooltipPanel::TooltipPanel()
{
    const auto textColour = colorTheme->colours[0];

    addAndMakeVisible (infoLabel);
    infoLabel.setLookAndFeel (&infoLook.getObject());
    infoLabel.setEditable (false, false);
    infoLabel.setColour (juce::Label::textColourId, textColour);

    addAndMakeVisible (tooltipLabel);
    tooltipLabel.setLookAndFeel (&tooltipLook.getObject());
    tooltipLabel.setJustificationType (juce::Justification::centredLeft);
    tooltipLabel.setColour (juce::Label::textColourId, textColour);

    addAndMakeVisible (cornerLabel);
    cornerLabel.setEditable (false, false);
    cornerLabel.setLookAndFeel (&cornerLook.getObject());
    cornerLabel.setColour (juce::Label::textColourId, textColour);
}

TooltipPanel::~TooltipPanel()
{
    // The labels let go of their looks here, because a look must not be destroyed while a
    // component still uses it. The cast gives the list one common pointer type.
    for (juce::Label* label : { &infoLabel, (juce::Label*) &tooltipLabel, &cornerLabel })
        label->setLookAndFeel (nullptr);
}

void TooltipPanel::resized()
{
    const int w = getWidth(), h = getHeight();

    // For 1274 x 30: s = 30 and q = 3, so the info label is 24 x 24 at (3, 3).
    const int s = juce::jmin (w, h);
    const int q = (int) (0.13f * (float) h);
    infoArea = { q, q, juce::jmax (0, s - 2 * q), juce::jmax (0, h - 2 * q) };
    infoLabel.setBounds (infoArea);

    const int c = juce::jmin (w - s, h);
    cornerLabel.setBounds (w - c, 0, juce::jmax (0, c - 2), juce::jmax (0, h - 2));

    // Continuing the example, c = 30, gap = 6 and m = 1274 - 30 - 30 - 6 = 1208. The tooltip
    // starts at 34 and is 1208 - 16 - 4 = 1188 wide, ending 22 pixels before the corner label at
    // 1244.
    const int gap = juce::jmin (w - s - c, (int) (0.2f * (float) h));
    const int m = w - s - c - gap;
    tooltipArea = { s + 4, 0, juce::jmax (0, juce::jmax (0, m - 16) - 4), h };
    tooltipLabel.setBounds (tooltipArea);
}

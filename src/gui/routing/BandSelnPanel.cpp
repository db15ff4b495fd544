/*
 * Draws the tabbed body of the band section and places the band selector and routing controls on
 * it. The tabs start hidden; a delayed call to bandChanged shows the third one with the routing
 * path, then tells the band strips and the analyser. The tab shapes depend on the size alone and
 * are rebuilt on each resize, whether visible or not.
 */
#include "BandSelnPanel.h"

#include "RoutingMainPanel.h"
#include "gui/widgets/QxDelayedCall.h"
#include "gui/window/Plugin_MainPanel.h"

BandSelnPanel::BandSelnPanel (juce::AudioProcessorValueTreeState&)
{
    // Added before the selectors so that the tabs lie behind them.
    for (auto& tab : tabs)
    {
        tab.setFill (juce::Colour (bodyColour));
        addChildComponent (tab);
    }
    addAndMakeVisible (bandSelector);
    addAndMakeVisible (routingPath);
    addAndMakeVisible (twoBandSelector);
    addAndMakeVisible (oneBandSelector);

    bandSelector.buttons[2]->setToggleState (true, juce::dontSendNotification);

    // Deferred because bandChanged looks for its targets among the parents, and a component has no
    // parent yet in its constructor.
    qx::delayed::call (*this, presentDelayMs, [this] { bandChanged(); });
}

BandSelnPanel::~BandSelnPanel() = default;

void BandSelnPanel::bandChanged()
{
    tabs[0].setVisible (false);
    tabs[1].setVisible (false);
    tabs[2].setVisible (true);

    routingPath.setVisible (true);
    twoBandSelector.setVisible (false);
    oneBandSelector.setVisible (false);

    if (auto* main = findParentComponentOfClass<Plugin_MainPanel>())
        for (auto& strip : main->fxMainPanel.bandCtrlPanels)
            strip.bndAndRouteChanged();

    if (auto* routing = findParentComponentOfClass<RoutingMainPanel>())
        routing->analyzPanel.showHandles();
}

juce::Path BandSelnPanel::tabOutline (int k, int w, int h)
{
    // An integer division: w = 308 gives 300 / 3 = 100, so tab 1 runs from x 104 to 204. The
    // minimum of 9 keeps a tab at least 3 units wide.
    const float t = (float) (juce::jmax (9, w - 8) / 3);
    const float left = 4.0f, right = juce::jmax (4.0f, (float) w - 4.0f);
    const float top = 4.0f, tabBottom = 36.0f, bottom = juce::jmax (tabBottom, (float) h - 4.0f);
    const float tabLeft = left + (float) k * t, tabRight = left + (float) (k + 1) * t;

    const juce::Point<float> corners[] = { { left, tabBottom },  { left, bottom },     { right, bottom },   { right, tabBottom },
                                           { tabRight, tabBottom }, { tabRight, top }, { tabLeft, top },    { tabLeft, tabBottom } };
    // Points that coincide (the tab at an end of the body) are dropped, so every corner that
    // remains can be rounded.
    juce::Array<juce::Point<float>> points;
    // For the last tab, tabRight can equal right, which makes two neighbouring corners the same
    // point.
    for (auto p : corners)
        if (points.isEmpty() || points.getLast().getDistanceFrom (p) > 0.001f)
            points.add (p);
    // For tab 0 the last corner equals the first. The loop compares neighbours only, so this pair
    // is checked here.
    if (points.size() > 1 && points.getFirst().getDistanceFrom (points.getLast()) <= 0.001f)
        points.removeLast();

    juce::Path outline;
    outline.startNewSubPath (points[0]);
    for (int i = 1; i < points.size(); ++i)
        outline.lineTo (points[i]);
    outline.closeSubPath();
    return outline.createPathWithRoundedCorners (2.0f);
}

void BandSelnPanel::resized()
{
    const int W = getWidth(), H = getHeight();
    // The selector covers y 4 to 36, the same rows as the tab heads in tabOutline; the two have to
    // change together.
    bandSelector.setBounds (4, 4, juce::jmax (0, W - 8), 32);
    routingPath.setBounds (16, 64, juce::jmax (0, W - 32), juce::jmax (0, H - 96));
    oneBandSelector.setBounds (16, 42, juce::jmax (0, W - 32), juce::jmax (0, H - 52));
    twoBandSelector.setBounds (16, 42, juce::jmax (0, W - 32), juce::jmax (0, H - 52));
    for (int k = 0; k < 3; ++k)
        tabs[(size_t) k].setPath (tabOutline (k, W, H));
}

/*
 * Arranges a lane's insert slots and unit panels in one scrolling row and remembers how far the
 * row is scrolled. A layout first saves a scroll the user made, then places the items, sizes the
 * content and viewport, and finally restores the position from the stored ratio. A timer saves
 * between layouts, and lastViewX lets both paths tell a user's scroll from a position the layout
 * set. After a preset load the content rebuilds its panels, which already runs a layout here.
 */
#include "FX_BandMainPanel.h"

#include <cmath>

#include "PanelCallLog.h"
#include "core/OrderStrings.h"
#include "gui/widgets/QxDelayedCall.h"
#include "platform/QxMath.h"

juce::Identifier FX_BandMainPanel::scrollPropertyOf (int lane)
{
    // The lane is held to the table: -1 uses the first name and 5 the last.
    static const char* const names[] = { "z_m", "z_n", "z_o" };
    return names[juce::jlimit (0, 2, lane)];
}

FX_BandMainPanel::FX_BandMainPanel (int l, juce::AudioProcessorValueTreeState& apvts, juce::ValueTree& tree, juce::UndoManager& um,
                                    MasterData& md)
    : lane (l), content (l, *this, apvts, tree, um, md), stateTree (tree), scrollProperty (scrollPropertyOf (l))
{
    addAndMakeVisible (viewport);
    // The content is a member of this panel, so the viewport is told not to delete it.
    viewport.setViewedComponent (&content, false);
    viewport.setSingleStepSizes (150, 16);
    viewport.setScrollBarsShown (false, true);
    auto& bar = viewport.getHorizontalScrollBar();
    bar.setAutoHide (false);
    bar.addListener (this);
    bar.setLookAndFeel (&scrollBarLook.get());
    bar.addMouseListener (this, false);

    addAndMakeVisible (dropHighlight);
    dropHighlight.setFill (juce::Colour (0x33ffffff));
    dropHighlight.setInterceptsMouseClicks (false, false);
    // Added after the viewport, so it lies over it; the content switches it on during a drag.
    dropHighlight.setVisible (false);

    qx::delayed::call (*this, saveStartDelayMs, [this] { startTimer (saveTimerId, saveIntervalMs); });
}

FX_BandMainPanel::~FX_BandMainPanel()
{
    stopTimer (saveTimerId);
    auto& bar = viewport.getHorizontalScrollBar();
    bar.removeListener (this);
    bar.removeMouseListener (this);
    bar.setLookAndFeel (nullptr);
    // Members are destroyed in reverse order, the content before the viewport, so the viewport
    // must let go of it first.
    viewport.setViewedComponent (nullptr, false);
}

// The content passes the change on to its unit panels in its own visibilityChanged.
void FX_BandMainPanel::visibilityChanged() { content.setVisible (isVisible()); }

void FX_BandMainPanel::scrollBarMoved (juce::ScrollBar* bar, double newRangeStart)
{
    if (bar != nullptr)
        viewport.getHorizontalScrollBar().setCurrentRangeStart (newRangeStart);
}

//==============================================================================
double FX_BandMainPanel::storedScrollRatio() const
{
    const auto value = stateTree.getProperty (scrollProperty);
    const double ratio = value.isVoid() ? 0.0 : (double) value;
    if (! std::isfinite (ratio) || ratio < 0.0)
        return 0.0;
    return juce::jmin (ratio, 1.0);
}

int FX_BandMainPanel::viewPositionFor (double ratio) const
{
    // A hair above the product, so that a ratio saved from a position gives that position back.
    return (int) (ratio * (double) content.getWidth() + 1.0e-7);
}

void FX_BandMainPanel::resized()
{
    // A scroll made since the last save is kept, not undone by the restore below.
    saveScrollPosition();

    const auto& theme = *colorTheme;
    const int W = getWidth(), H = getHeight();
    const int t = theme.layout12;
    viewArea = { 2, 1, juce::jmax (W - 4, 0), juce::jmax (H - 2, 0) };
    const int vw = viewArea.getWidth(), vh = viewArea.getHeight();
    // The height left above the scroll bar; items are sized from it whether or not the row needs
    // scrolling.
    const int hc = juce::jmax (vh - t, 0);

    int right = 0;
    const auto& panels = content.unitPanels;
    const auto& slots = content.addComps;
    if (! panels.empty() || ! slots.empty())
    {
        // At hc = 350 the gap is 10, so panels are 330 high and slots 198, starting at y = 76. At
        // hc = 90 the product is cut to 2, the smallest gap.
        int g = (int) ((float) hc * 0.03f);
        if (g < 3)
            g = 2;
        const int s = juce::jmax ((int) ((float) vw * 0.0086022f), 0);
        const int ih = juce::jmax (hc - 2 * g, 0);
        const int a = (int) ((float) ih * 0.2f);

        int x = g;
        auto place = [&] (juce::Component& item, int w, bool isSlot) {
            if (isSlot)
                item.setBounds (x, g + a, s, juce::jmax (ih - 2 * a, 0));
            else
                item.setBounds (x, g, w, ih);
            item.setVisible (true);
            right = x + w;
            x = right + g;
        };
        // The content makes one slot more than it has panels, so the row runs slot, panel, slot
        // and ends with a slot.
        for (size_t i = 0; i < juce::jmax (slots.size(), panels.size()); ++i)
        {
            if (i < slots.size())
                place (*slots[i], s, true);
            if (i < panels.size())
            {
                auto& p = *panels[i];
                place (p, p.isFolded() ? theme.layout13 : juce::jmax (p.getPnlW(), 0), false);
            }
        }
        // The content uses this width as a margin when it scrolls a unit into view.
        content.addSlotWidth = slots.empty() ? 0 : s;
    }

    // The space after the last item: 13 at vw = 900, and 5 at vw = 300, where the product is cut
    // to 4.
    int e = (int) ((float) vw * 0.015f);
    if (e < 6)
        e = 5;
    const int cw = right + e;
    viewport.setBounds (viewArea);
    viewport.setScrollBarThickness (t);
    // A row that must scroll gives up the bar's thickness in height; one that fits fills the whole
    // view.
    if (cw > vw)
        content.setSize (cw, vh - juce::jmin (t, vh));
    else
        content.setSize (vw, vh);

    // Must follow the sizing above, because both the ratio's product and the viewport's limit
    // depend on the new content width.
    if (content.getWidth() > 0)
        viewport.setViewPosition (viewPositionFor (storedScrollRatio()), 0);
    // Read back after the viewport's limit, so that a limited position does not pass for a user's
    // scroll at the next save.
    lastViewX = viewport.getViewPositionX();

    juce::Path highlight;
    highlight.addRoundedRectangle (0.0f, 0.0f, (float) W, (float) H, 2.0f);
    dropHighlight.setPath (highlight);
}

void FX_BandMainPanel::timerCallback (int timerId)
{
    if (timerId == saveTimerId)
        saveScrollPosition();
}

void FX_BandMainPanel::saveScrollPosition()
{
    const int cw = content.getWidth();
    if (cw <= 0)
        return;
    // Only a view the user moved since the last layout or save is stored: the value in the tree
    // (also a hostile or out-of-range one that the layout limited) otherwise still stands.
    const int position = viewport.getViewPositionX();
    if (position == lastViewX)
        return;
    lastViewX = position;
    // Position 250 in a content 1000 wide is stored as 0.25, which a later width of 1200 turns
    // into 300.
    const double ratio = (double) position / (double) cw;
    const auto stored = stateTree.getProperty (scrollProperty);
    if (! stored.isVoid() && qx::approxEqual ((double) stored, ratio))
        return;
    stateTree.setProperty (scrollProperty, ratio, nullptr);
}

//==============================================================================
void FX_BandMainPanel::presetChanged()
{
    qx::calllog::record ("FX_BandMainPanel::presetChanged " + juce::String (lane));
    lastViewX = viewport.getViewPositionX(); // the loaded state's position wins over an unsaved scroll
    // This already calls resized() on this panel as the content's owner, and resized() saves
    // first; lastViewX therefore has to be set before it, or the old scroll would overwrite the
    // loaded ratio.
    content.rebuildAllPanels();
    resized();
    for (auto& p : content.unitPanels)
        p->presetChanged();
}

/*
 * Lays the rack out in a horizontal viewport and keeps its scroll position in the state tree.
 * computeLayout only calculates the rectangles, and resized applies them, then scrolls to the
 * stored fraction of the content width. In the other direction a timer, started with a delay,
 * writes the current fraction back. Storing a fraction instead of pixels lets the position carry
 * over to another content width.
 */
#include "Mod_MainPanel.h"

#include <cmath>

#include "gui/widgets/QxDelayedCall.h"
#include "gui/widgets/QxParamAttacher2.h"
#include "platform/QxMath.h"

Mod_MainPanel::Mod_MainPanel (juce::ValueTree& tree, juce::UndoManager& um, MasterData& md) : content (*this, tree, um, md), stateTree (tree)
{
    // The false leaves ownership with this class, as content is a member and must not be deleted
    // by the viewport.
    viewport.setViewedComponent (&content, false);
    viewport.setSingleStepSizes (150, 16);
    viewport.setScrollBarsShown (false, true);
    auto& bar = viewport.getHorizontalScrollBar();
    bar.setAutoHide (false);
    bar.setLookAndFeel (&baseLook.getObject());
    bar.addListener (this);
    bar.addMouseListener (this, false);
    addAndMakeVisible (viewport);

    qx::delayed::call (*this, storeStartDelayMs, [this] { startTimer (storeTimerId, storeIntervalMs); });
}

Mod_MainPanel::~Mod_MainPanel()
{
    stopTimer (storeTimerId);
    auto& bar = viewport.getHorizontalScrollBar();
    bar.removeListener (this);
    bar.removeMouseListener (this);
    bar.setLookAndFeel (nullptr);
    // content is declared after viewport and so destroyed first; the viewport lets go of it here.
    viewport.setViewedComponent (nullptr, false);
}

//==============================================================================
Mod_MainPanel::Layout Mod_MainPanel::computeLayout() const
{
    Layout l;
    const int T = colorTheme->layout12, folded = colorTheme->layout13;
    l.view = { 2, 1, juce::jmax (0, getWidth() - 4), juce::jmax (0, getHeight() - 2) };
    const int viewW = l.view.getWidth(), viewH = l.view.getHeight();
    const int rackH = juce::jmax (0, viewH - T);
    // The margin is 3 % of the rack height, and results under 3 become 2: 310 px gives 9, 80 px
    // gives 2.
    int m = (int) (rackH * 0.03);
    if (m < 3)
        m = 2;
    const int h = juce::jmax (0, rackH - 2 * m);
    const int s = juce::jmax (0, (int) (viewW * 0.0086022));

    // Starts with a slot and adds an entry and a slot per panel, so n entries give 2n + 1
    // rectangles, and front() and back() are valid even for an empty rack.
    l.rects.push_back ({ m, m, s, h });
    for (size_t i = 0; i < content.entryIds.size(); ++i)
    {
        const auto* panel = content.modPanels[i].get();
        const int w = (panel == nullptr || panel->isFolded()) ? folded : juce::jmax (0, panel->getPnlW());
        l.rects.push_back ({ l.rects.back().getRight() + m, m, w, h });
        l.rects.push_back ({ l.rects.back().getRight() + m, m, s, h });
    }
    l.slotWidth = s;
    int e = (int) (viewW * 0.015);
    if (e < 6)
        e = 5;
    l.contentWidth = l.rects.back().getRight() + e;
    l.contentHeight = viewH - juce::jmin (T, viewH);
    return l;
}

void Mod_MainPanel::resized()
{
    const auto l = computeLayout();
    const int d = (int) (l.rects.front().getHeight() * 0.2);
    for (size_t i = 0; i < l.rects.size(); ++i)
    {
        const auto r = l.rects[i];
        const size_t k = i / 2;
        // Even indices are add slots and odd ones entries: index 3 is panel 1. A slot covers the
        // middle 60 % of the height, so 100 px leaves 20 free above and below.
        if (i % 2 == 0)
        {
            if (k < content.addComps.size())
                content.addComps[k]->setBounds (r.withTrimmedTop (d).withHeight (juce::jmax (0, r.getHeight() - 2 * d)));
        }
        else if (auto* panel = content.modPanels[k].get())
        {
            panel->setBounds (r);
        }
    }
    content.layoutRects = l.rects;
    content.addSlotWidth = l.slotWidth;

    viewport.setBounds (l.view);
    viewport.setScrollBarThickness (colorTheme->layout12);
    if (l.contentWidth > l.view.getWidth())
        content.setBounds (2, 1, l.contentWidth, l.contentHeight);
    else
        content.setBounds (l.view);

    // Must follow the content bounds, which set the scroll range.
    if (content.getWidth() > 0)
        viewport.setViewPosition ((int) (storedFraction() * content.getWidth()), 0);
}

//==============================================================================
double Mod_MainPanel::storedFraction() const
{
    const double f = QxParamAttacher2::numberToShow (stateTree[viewPositionProperty], 0.0);
    return std::isfinite (f) ? juce::jlimit (0.0, 1.0, f) : 0.0;
}

double Mod_MainPanel::viewFraction() const
{
    const int w = content.getWidth();
    // Stays below 1 while the view has width: content of 1200 px in a view of 800 scrolls to 400
    // at most, a third.
    return w > 0 ? (double) viewport.getViewPositionX() / (double) w : 0.0;
}

void Mod_MainPanel::timerCallback (int timerId)
{
    if (timerId != storeTimerId || content.getWidth() <= 0)
        return;
    const double now = viewFraction();
    // Compared without the 0..1 limit, so a stored value out of range is replaced too.
    const double stored = QxParamAttacher2::numberToShow (stateTree[viewPositionProperty], 0.0);
    if (! qx::approxEqual (now, stored))
        stateTree.setProperty (viewPositionProperty, now, nullptr);
}

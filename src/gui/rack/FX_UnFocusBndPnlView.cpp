/*
 * Wraps a lane's list in a horizontal viewport and sizes it on each layout. The list is made at
 * least as wide as the visible area, so its free end can take drops, and wider once its units need
 * more room.
 */
#include "FX_UnFocusBndPnlView.h"

FX_UnFocusBndPnlView::FX_UnFocusBndPnlView (int lane, juce::ValueTree& tree, juce::UndoManager&) : list (lane, tree)
{
    addAndMakeVisible (dropHighlight);
    dropHighlight.setFill (juce::Colour (0x33ffffff));
    dropHighlight.setInterceptsMouseClicks (false, false);
    dropHighlight.setVisible (false);

    addAndMakeVisible (viewport);
    // The false keeps ownership here, as the list is a member.
    viewport.setViewedComponent (&list, false);
    viewport.setSingleStepSizes (150, 16);
    viewport.setScrollBarsShown (false, true);
    auto& bar = viewport.getHorizontalScrollBar();
    bar.setAutoHide (false);
    bar.setLookAndFeel (&scrollBarLook.get());
    bar.addMouseListener (this, false);
}

FX_UnFocusBndPnlView::~FX_UnFocusBndPnlView()
{
    auto& bar = viewport.getHorizontalScrollBar();
    bar.removeMouseListener (this);
    bar.setLookAndFeel (nullptr);
    // The list is declared after the viewport and so is destroyed first; it is detached before
    // that.
    viewport.setViewedComponent (nullptr, false);
}

void FX_UnFocusBndPnlView::resized()
{
    const int W = getWidth(), H = getHeight();
    juce::Path highlight;
    highlight.addRoundedRectangle (3.0f, 1.0f, (float) juce::jmax (W - 4, 0), (float) juce::jmax (H - 8, 0), 2.0f);
    dropHighlight.setPath (highlight);

    std::vector<int> ids;
    list.getFxList (ids);
    // Three units need 68 * 3 + 12 = 216 pixels; in a view 200 wide, 196 are visible and the list
    // scrolls by 20.
    const int lw = listWidthFor ((int) ids.size());

    viewport.setBounds (2, 1, juce::jmax (W - 4, 0), juce::jmax (H - 2, 0));
    viewport.setScrollBarThickness (scrollBarThickness);
    list.setSize (juce::jmax (juce::jmax (W - 4, 0), lw), juce::jmax (H - 8, 0));
}

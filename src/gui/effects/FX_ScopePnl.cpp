/*
 * Builds the scope panel: a trace fed by the queue passed in, a source selector and a zoom box.
 * Each change of the zoom box ends in applyZoom, which sets the trace's factor from the box's
 * current value. Geometry is worked out in layoutFor from its arguments alone, and layoutContent
 * applies it.
 */
#include "FX_ScopePnl.h"

#include "PitchUtilTexts.h"
#include "gui/lookandfeel/QxLafProps.h"
#include "gui/rack/FxPanelTable.h"
#include "gui/rack/QxCaption.h"

FX_ScopePnl::FX_ScopePnl (int id, juce::String t, juce::ValueTree tree, juce::UndoManager& um, MasterData& md,
                          AudioBufferQueue<float>& queue)
    : ModPanelFrame (id, std::move (t), tree, um, md, ".fxscp", panelWidth), display (queue)
{
    addAndMakeVisible (display);
    addAndMakeVisible (selector);
    // addBox hands back a reference, and the panel keeps just the pointer, which the destructor
    // and applyZoom use.
    zoomBox = &addBox ({ 'c', "Zoom", "Sets the zoom factor", "Sets the zoom factor.", defaultZoom,
                         [] (double v) { return qx::pitchtext::zoom (v); } });
    zoomBox->getProperties().set (qx::props::numlines, zoomLines);
    // Two routes lead to applyZoom: this callback for changes that notify, and the listener on the
    // value object for those that do not. A change seen by both only sets the same factor twice.
    zoomBox->onValueChange = [this] { applyZoom(); };
    zoomBox->getValueObject().addListener (&zoomFollower);
    enabledWhileOn = { &display, &selector };
    finishConstruction();
}

FX_ScopePnl::~FX_ScopePnl()
{
    if (zoomBox != nullptr)
    {
        // Both hooks lead back into this panel, and zoomFollower is destroyed before the base
        // class, so they are removed while everything still exists.
        zoomBox->onValueChange = nullptr;
        zoomBox->getValueObject().removeListener (&zoomFollower);
    }
}

std::unique_ptr<FX_UnitPanelBase> FX_ScopePnl::make (const FxPanelRow& row, int id, juce::ValueTree tree, juce::UndoManager& um,
                                                     MasterData& md, AudioBufferQueue<float>* queue)
{
    // Without a queue there is nothing to draw, so the caller gets a null pointer and has to cope
    // with it.
    if (queue == nullptr)
        return nullptr;
    return std::make_unique<FX_ScopePnl> (id, row.title, tree, um, md, *queue);
}

void FX_ScopePnl::attachOwn (juce::ValueTree& tree) { selector.setAttachment (tree, undoManager, "b", 0.0f); }

void FX_ScopePnl::setAttaches (juce::ValueTree& tree)
{
    ModPanelFrame::setAttaches (tree);
    // Needs the box to be bound already, so it follows the base call.
    applyZoom();
}

void FX_ScopePnl::initializeOwn() { selector.indexSlider.setValue (0.0, juce::sendNotificationSync); }

void FX_ScopePnl::applyZoom() { display.setZoomFactor (qx::pitchtext::zoomFactor (zoomBox->getValue())); }

FX_ScopePnl::Layout FX_ScopePnl::layoutFor (juce::Rectangle<int> content, int m)
{
    const int X = content.getX() + m, Y = content.getY() + m;
    const int W = juce::jmax (content.getWidth() - 2 * m, 0), H = juce::jmax (content.getHeight() - 2 * m, 0);
    // The strip takes up to 23 pixels at the bottom and the trace box the rest. For a content area
    // of 200 x 150 with margin 5, W is 190 and H 140, so dh is 117, the left box 76 wide and the
    // right box 113 wide from x 82. The caption takes 50 of that, and the zoom box is 56 x 16 at
    // (136, 126).
    const int sh = juce::jmin (H, 23), dh = H - sh, bh = juce::jmax (sh - 1, 0), sy = Y + dh + 1;
    const int wr0 = juce::jmin (W, (int) ((float) W * 0.6f)), wl = W - wr0;
    const int xr = X + wl + 1, wr = juce::jmax (wr0 - 1, 0);
    const int q = juce::jmin (wr, (int) ((float) wr * 0.45f));

    Layout l;
    l.displayBox = { X, Y, W, dh };
    l.leftBox = { X, sy, wl, bh };
    l.rightBox = { xr, sy, wr, bh };
    l.display = { X + 2, Y + 2, juce::jmax (W - 4, 0), juce::jmax (dh - 4, 0) };
    l.selector = { X + 1, Y + dh + 2, juce::jmax (wl - 2, 0), juce::jmax (sh - 3, 0) };
    l.zoomBox = { xr + q + 4, Y + dh + 4, juce::jmax (wr - q - 7, 0), juce::jmax (sh - 7, 0) };
    l.caption = juce::Rectangle<int> (xr, sy, q, bh).toFloat();
    return l;
}

void FX_ScopePnl::layoutContent (juce::Rectangle<int> content)
{
    const auto l = layoutFor (content, (int) colorTheme->layout14);
    const float r = colorTheme->layout17;
    juce::Path boxes;
    addBox (boxes, l.displayBox, r, true, true, false, false);
    addBox (boxes, l.leftBox, r, false, false, true, false);
    addBox (boxes, l.rightBox, r, false, false, false, true);
    decoPath.setPath (boxes);

    display.setBounds (l.display);
    selector.setBounds (l.selector);
    zoomBox->setBounds (l.zoomBox);

    qx::caption::Style style;
    style.weight = qx::FontWeight::regular;
    style.pointHeight = 11.0f;
    style.justification = juce::Justification::centred;
    style.minHorizontalScale = 0.9f;
    labelPath.setPath (qx::caption::fitted ("Zoom", l.caption, style));
}

/*
 * Holds the crossover handles over the spectrum display and turns mouse drags on them into
 * parameter changes. Layout derives a handle's bounds from its position of 0 to 1; a drag works
 * the other way and reads the position back from the bounds. The press sets the limits, the first
 * real movement opens the gesture, and the release writes once more and closes it.
 */
#include "AnalyzMainPanel.h"

#include "gui/widgets/QxDelayedCall.h"

AnalyzMainPanel::AnalyzMainPanel (juce::AudioProcessorValueTreeState& apvts) : display (apvts)
{
    for (int i = 0; i < 3; ++i)
        handles[(size_t) i] = std::make_unique<BandDivider> (apvts, *this, i);
    addAndMakeVisible (display);
    for (auto& h : handles)
        addAndMakeVisible (*h);
    qx::delayed::call (*this, handlesDelayMs, [this] { showHandles(); });
}

AnalyzMainPanel::~AnalyzMainPanel()
{
    dragged = nullptr;
    // The handles keep a reference to this panel, so they go while its members still exist.
    handles = {};
}

void AnalyzMainPanel::showHandles()
{
    const bool enabled = isEnabled();
    handles[0]->setVisible (enabled);
    handles[1]->setVisible (enabled);
    handles[2]->setVisible (false);
}

void AnalyzMainPanel::enablementChanged()
{
    // A handle that disappears mid-drag ends its gesture.
    if (! isEnabled() && dragged != nullptr)
    {
        // Closed here because mouseUp returns at once when nothing is dragged.
        dragged->endDragGesture();
        dragged = nullptr;
    }
    showHandles();
}

// With panelW 400 and handleW 28, position 0.5 gives 200 - 14 = 186, and positionOf turns that
// back into (186 + 14) / 400 = 0.5.
int AnalyzMainPanel::handleXFor (float position) const noexcept
{
    // A hair above the product, so that a position taken from a left edge gives that edge back.
    return (int) (position * (float) panelW + 1.0e-3f) - handleW / 2;
}

void AnalyzMainPanel::placeHandle (BandDivider& handle)
{
    handle.setBounds (originX + handleXFor (handle.position), originY, handleW, panelH);
}

void AnalyzMainPanel::resized()
{
    panelW = getWidth();
    panelH = getHeight();
    handleW = (int) (0.07f * (float) panelW);
    display.setBounds (originX, originY, panelW, panelH);
    for (auto& h : handles)
    {
        placeHandle (*h);
        h->updateDisp();
    }
}

void AnalyzMainPanel::updateHandlesFromParameters()
{
    for (auto& h : handles)
        if (! isDragging (*h))
            h->followValueSlider();
    resized();
}

float AnalyzMainPanel::positionOf (const BandDivider& handle) const noexcept
{
    const float p = (float) (handle.getX() - originX + handle.getWidth() / 2) / (float) juce::jmax (panelW, 10);
    return juce::jlimit (0.0f, 1.0f, p);
}

void AnalyzMainPanel::mouseDown (const juce::MouseEvent& e)
{
    // Only presses on a handle drag anything; the display itself ignores them.
    auto* handle = dynamic_cast<BandDivider*> (e.originalComponent);
    if (handle == nullptr || handle->getParentComponent() != this || handle->getParameter() == nullptr || ! handle->isVisible())
        return;

    // The limits are worked out for the left edge, so the handle's width is taken off. With handle
    // 1 at x 250 and a width of 28, handle 0 gets limitW 250 - 28 - 4 = 218, which puts its right
    // edge at 246.
    auto& c = handle->constrainer;
    const int hw = handleW;
    if (handle->index == 0)
    {
        c.limitX = 0;
        c.limitW = handles[1]->getX() - hw - minHandleGap;
    }
    else if (handle->index == 1)
    {
        c.limitX = handles[0]->getRight() + minHandleGap;
        c.limitW = panelW - hw - c.limitX;
    }
    else
    {
        c.limitX = 0;
        c.limitW = panelW - hw - minHandleGap;
    }
    c.limitY = 0;

    dragged = handle;
    pressX = handle->getX();
    moved = false;
    dragger.startDraggingComponent (handle, e);
}

void AnalyzMainPanel::mouseDrag (const juce::MouseEvent& e)
{
    if (dragged == nullptr)
        return;
    dragger.dragComponent (dragged, e, &dragged->constrainer);
    if (! moved)
    {
        if (dragged->getX() == pressX)
            return; // not moved yet: nothing to write
        moved = true;
        // Opened before the first write, so that the host sees the values of the drag inside the
        // gesture.
        dragged->beginDragGesture();
    }
    dragged->position = positionOf (*dragged);
    dragged->updateDisp();
    dragged->writePosition();
}

void AnalyzMainPanel::mouseUp (const juce::MouseEvent&)
{
    if (dragged == nullptr)
        return;
    auto* handle = dragged;
    if (moved)
    {
        handle->position = positionOf (*handle);
        handle->updateDisp();
        handle->writePosition();
    }
    // Cleared only after the last write, whose slider callback must still find the handle dragged,
    // and before followValueSlider takes over again.
    dragged = nullptr;
    if (moved)
    {
        handle->endDragGesture();
        // Whatever reached the parameter meanwhile (the host's own value, say) is shown now.
        handle->followValueSlider();
    }
    moved = false;
}

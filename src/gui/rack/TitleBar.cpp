/*
 * Builds the title bar's shapes, lays out its controls and turns mouse input into panel actions.
 * Presses and double-clicks go to owner in its own coordinates, while a drag finds its panel by
 * walking up the parents. resized() places the buttons and the handle, fits the title between them
 * and ends with createDpath(). barColour is shared state: setBarColor() stores it and fillBar()
 * derives the hover fill from it.
 */
#include "TitleBar.h"

#include "FX_BandMainPanel.h"
#include "QxCaption.h"
#include "RackPanelBase.h"
#include "gui/modulation/Mod_MainPanel.h"

// colorTheme is declared ahead of srcHandle and barColour, so it exists when their initialisers
// read the palette; keep that member order.
TitleBar::TitleBar (RackPanelBase& o, juce::String t)
    : srcHandle ({}, juce::Colour (0xffb0b0b0), colorTheme->colours[6], false),
      title (std::move (t)),
      barColour (colorTheme->colours[6]),
      owner (o)
{
    barPath.setFill (barColour);
    titlePath.setFill (colorTheme->colours[8]);
    addAndMakeVisible (barPath);
    addAndMakeVisible (titlePath);
    addAndMakeVisible (srcHandle);
}

TitleBar::~TitleBar()
{
    powerButton.setLookAndFeel (nullptr);
    delButton.setLookAndFeel (nullptr);
}

void TitleBar::mouseDown (const juce::MouseEvent& e) { owner.mouseDown (e.getEventRelativeTo (&owner)); }

void TitleBar::mouseDoubleClick (const juce::MouseEvent& e) { owner.mouseDoubleClick (e.getEventRelativeTo (&owner)); }

void TitleBar::mouseDrag (const juce::MouseEvent& e)
{
    auto* panel = findParentComponentOfClass<RackPanelBase>();
    if (panel != nullptr && e.getLengthOfMousePress() > minPressMsBeforeDrag)
    {
        // The bar's bottom square belongs to the source handle: no panel drag from there.
        const auto p = e.getEventRelativeTo (panel).getPosition();
        const auto& r = panel->titleRect;
        // With titleRect at the origin, 24 wide and 240 high, top is 216. A rect no taller than it
        // is wide leaves no draggable part.
        const float top = r.getY() + juce::jmax (r.getHeight() - r.getWidth(), 0.0f);
        const bool inBar = (float) p.x >= r.getX() && (float) p.y >= r.getY() && (float) p.x < r.getRight() && (float) p.y < top;

        auto* container = juce::DragAndDropContainer::findParentDragContainerFor (panel);
        if (inBar && container != nullptr && ! container->isDragAndDropActive())
        {
            juce::var description (panel->getDragSrcIdStr() + "_panel");
            if (panel->isFxUnit)
            {
                auto* laneView = findParentComponentOfClass<FX_BandMainPanel>();
                // Effect units drag an array of name and lane, with -1 outside a lane view; other
                // units drag the plain string.
                description = juce::Array<juce::var> { description, laneView != nullptr ? laneView->lane : -1 };
            }

            const int w = panel->getWidth(), h = panel->getHeight();
            // Truncation makes a side below 2 pixels 0, which leaves the image null and starts no
            // drag.
            const int iw = (int) ((float) w * 0.5f), ih = (int) ((float) h * 0.5f);
            auto image = iw > 0 && ih > 0 ? panel->createComponentSnapshot (panel->getLocalBounds(), true, 1.0f) : juce::Image();
            if (image.isValid())
            {
                image = image.rescaled (iw, ih).convertedToFormat (juce::Image::ARGB);
                image.multiplyAllAlphas (0.6f);
                // The offset is a fifth of the full panel but the image is half size: for 300 x
                // 200 the image is 150 x 100 at (-60, -40), so the pointer sits 40% in from its
                // left and top.
                const juce::Point<int> offset (-(int) ((float) w * 0.2f), -(int) ((float) h * 0.2f));
                container->startDragging (description, panel, juce::ScaledImage (image, 1.0), true, &offset);
            }
            // Keeps drag events coming while the pointer rests, so the scrolling below goes on at
            // the rack's edge.
            beginDragAutoRepeat (2);
        }
    }

    // Scrolls the rack when the pointer nears its edge, also while another drag is under way.
    if (auto* laneView = findParentComponentOfClass<FX_BandMainPanel>())
    {
        const auto p = e.getEventRelativeTo (laneView).getPosition();
        laneView->viewport.autoScroll (p.x, p.y, 60, 4);
    }
    else if (auto* section = findParentComponentOfClass<Mod_MainPanel>())
    {
        const auto p = e.getEventRelativeTo (section).getPosition();
        section->viewport.autoScroll (p.x, p.y, 60, 4);
    }
}

void TitleBar::resized()
{
    const int w = getWidth(), h = getHeight();
    // For a 24 x 240 bar the buttons are 22 square at y 1 and 25, and the handle is 20 square at y
    // 218.
    const int s = juce::jmax (w - 2, 0);
    powerButton.setBounds (1, 1, s, s);
    delButton.setBounds (1, w + 1, s, s);
    const int t = juce::jmax (w - 4, 0);
    srcHandle.setBounds (2, h - w + 2, t, t);

    const float fw = (float) w, fh = (float) h;
    const float top = (float) juce::jmin (2 * w + 1, h - w - 1);
    const float th = (float) juce::jmax (0, h - 3 * w - 2);
    // The box is laid out for unrotated text, so its width is the length along the bar. At 24 x
    // 240, top is 49, th 166 and tl about 149; the box overhangs both sides until the rotation
    // about its centre turns it upright.
    const float tl = juce::jmax (0.0f, 0.9f * th);
    const juce::Rectangle<float> box (fw / 2.0f - tl / 2.0f, top, tl, th);

    qx::caption::Style style;
    style.weight = qx::FontWeight::bold;
    style.pointHeight = 15.0f;
    style.minHorizontalScale = 0.8f;
    auto path = qx::caption::fitted (title, box, style);
    // Reads from bottom to top, a little smaller than the bar.
    path.applyTransform (juce::AffineTransform::rotation (-juce::MathConstants<float>::halfPi, fw / 2.0f, top + th / 2.0f)
                             .scaled (0.9f, 0.9f, fw / 2.0f, fh / 2.0f));
    titlePath.setFill (colorTheme->colours[8]);
    titlePath.setPath (path);

    createDpath();
}

void TitleBar::createDpath()
{
    // The fold state is read here and not stored, so the bar's corners change only when this runs
    // again.
    auto* panel = findParentComponentOfClass<RackPanelBase>();
    const bool folded = panel != nullptr && panel->isFolded();
    juce::Path bar;
    bar.addRoundedRectangle (0.0f, 0.0f, (float) getWidth(), (float) getHeight(), 2.0f, 2.0f, true, folded, true, folded);
    barPath.setPath (bar);
}

void TitleBar::fillBar (bool hovered) { barPath.setFill (hovered ? barColour.brighter (0.5f) : barColour); }

void TitleBar::setBarColor (juce::Colour c)
{
    barColour = c;
    barPath.setFill (c);
    for (auto* b : { &powerButton, &delButton })
    {
        // Both toggle states get the same plate colour, so toggling does not change the plate.
        b->setColour (juce::TextButton::buttonOnColourId, c);
        b->setColour (juce::TextButton::buttonColourId, c);
    }
    srcHandle.secondColour = c;
    srcHandle.repaint();
}

void TitleBar::initDelButton (juce::String text, juce::Colour c1, juce::Colour c2, juce::Colour c3, juce::Colour c4)
{
    RackPanelBase::setUpIconButton (delButton, *this, text, "del", 0.75f, false, "Click to remove this device.", c1, c2, c3, c4);
    // Posted, so the unit is deleted after the click has been handled and the button has let go.
    delButton.onClick = [this] { owner.postCommandMessage (RackPanelBase::deleteCommandId); };
}

/*
 * Draws the stock controls that the derived looks inherit, and manages which look the framework
 * uses by default. Text that is painted here ends in drawFittedLine: menu items come through
 * drawTxt, which turns a typeface name into a weight, while labels pass the weight of their own
 * font. Menu and window icons are paths loaded from the icon store and scaled or handed on by the
 * methods that need them. The drawing methods keep no state between calls; the one thing that
 * persists is the counter behind DefaultScope, which decides when the default look is installed
 * and removed.
 */
#include "QxCLAF_Base.h"

#include "QxIcons.h"

#include <cmath>

#include "LookAndFeel_V4_DocumentWindowButton.h"
#include "QxLookHelpers.h"

namespace
{
// The popup menu's tick mark (filled), sub-menu arrow head (stroked) and a window's close cross
// (filled), parsed from the icon store on every paint.
juce::Path iconTick() { return qx::icons::loadIcon (qx::icons::svgTick); }
juce::Path iconRight() { return qx::icons::loadIcon (qx::icons::svgRight); }
juce::Path iconClose() { return qx::icons::loadIcon (qx::icons::svgClose); }

// Lays the text out as glyphs on a single line inside area and draws them. Bad input ends in no
// drawing or in a usable scale, so callers may pass values straight from properties or layouts.
void drawFittedLine (juce::Graphics& g, const juce::String& text, qx::FontWeight weight, juce::Rectangle<float> area, float size,
                     juce::Colour colour, juce::Justification justification, float minimumHorizontalScale)
{
    // The size test is written as a negation so that a NaN, which fails every comparison, is
    // turned away together with 0 and negative sizes.
    if (text.isEmpty() || ! (size > 0.0f) || ! std::isfinite (size) || ! qx::look::isFinite (area) || area.isEmpty())
        return;

    // The framework's layout squeezes down to the given scale; 0 would mean its own default, and
    // anything outside (0, 1] is not a scale at all.
    if (! (minimumHorizontalScale > 0.0f))
        minimumHorizontalScale = 1.0f;
    // After both steps the scale lies above 0 and at most at 1: 0, -2 and NaN become 1 (no
    // squeezing), 1.5 becomes 1 and 0.95 stays.
    minimumHorizontalScale = juce::jmin (1.0f, minimumHorizontalScale);

    // One line: a line break in outside text (a preset name, say) must not start a second one.
    const auto line = text.containsAnyOf ("\r\n") ? text.replaceCharacters ("\r\n", "  ") : text;

    juce::GlyphArrangement glyphs;
    glyphs.addFittedText (qx::font (weight, size), line, area.getX(), area.getY(), area.getWidth(), area.getHeight(), justification,
                          1, minimumHorizontalScale);
    g.setColour (colour);
    glyphs.draw (g);
}
} // namespace

juce::Typeface::Ptr getMedFont()
{
    return qx::typeface (qx::FontWeight::medium);
}

juce::Typeface::Ptr getNumbFont()
{
    return qx::typeface (qx::weightForName ("Numb"));
}

void QxCLAF_Base::drawTxt (juce::Graphics& g, const juce::String& text, const juce::String& typefaceName, juce::Rectangle<float> area,
                           float size, juce::Colour colour, juce::Justification justification, float minimumHorizontalScale)
{
    drawFittedLine (g, text, qx::weightForName (typefaceName), area, size, colour, justification, minimumHorizontalScale);
}

//==============================================================================
void QxCLAF_Base::drawScrollbar (juce::Graphics& g, juce::ScrollBar& scrollbar, int x, int y, int width, int height,
                                 bool isScrollbarVertical, int thumbStartPosition, int thumbSize, bool isMouseOver, bool)
{
    auto colour = scrollbar.findColour (juce::ScrollBar::thumbColourId);
    if (isMouseOver)
        colour = colour.brighter (0.4f);

    // The thumb is inset by 1 pixel on each side. A vertical bar 10 wide with a thumb of 40 at 20
    // gives a rectangle 8 wide and 38 high that starts at 21. A thumb of 2 pixels or less comes
    // out empty and is not drawn.
    const auto thumb = isScrollbarVertical
                           ? juce::Rectangle<int> (x + 1, thumbStartPosition + 1, juce::jmax (0, width - 2), juce::jmax (0, thumbSize - 2))
                           : juce::Rectangle<int> (thumbStartPosition + 1, y + 1, juce::jmax (0, thumbSize - 2), juce::jmax (0, height - 2));
    if (thumb.isEmpty())
        return;
    g.setColour (colour);
    g.fillRoundedRectangle (thumb.toFloat(), 2.0f);
}

juce::Typeface::Ptr QxCLAF_Base::getTypefaceForFont (const juce::Font& font)
{
    // Only the typeface name picks the face; the font's style flags are not consulted, so a bold
    // flag alone does not change the result.
    return qx::typeface (qx::weightForName (font.getTypefaceName()));
}

void QxCLAF_Base::drawBubble (juce::Graphics& g, juce::BubbleComponent& bubble, const juce::Point<float>& tip,
                              const juce::Rectangle<float>& body)
{
    // addBubble draws its arrow only when the tip lies inside the maximum area. The 1 x 1 square
    // gives the union some extent beyond the tip, because a rectangle does not contain points on
    // its right or bottom edge.
    const juce::Rectangle<float> tipArea (tip.x, tip.y, 1.0f, 1.0f);
    const auto maximumArea = body.isEmpty() ? tipArea : body.getUnion (tipArea);
    // The arrow's base shrinks with small bubbles: a body of 200 x 40 gives min (15, 30, 6) = 6.
    const float arrowBase = juce::jmin (15.0f, 0.15f * body.getWidth(), 0.15f * body.getHeight());

    juce::Path path;
    path.addBubble (body, maximumArea, tip, 1.0f, juce::jmax (0.0f, arrowBase));
    g.setColour (bubble.findColour (juce::BubbleComponent::backgroundColourId));
    g.fillPath (path);
    g.setColour (bubble.findColour (juce::BubbleComponent::outlineColourId));
    g.strokePath (path, juce::PathStrokeType (1.0f));
}

void QxCLAF_Base::drawLasso (juce::Graphics& g, juce::Component& lasso)
{
    g.setColour (juce::Colour (0xff9acd32));
    g.fillRect (lasso.getLocalBounds());
    g.setColour (lasso.findColour (juce::LassoComponent<int>::lassoOutlineColourId));
    g.drawRect (lasso.getLocalBounds(), 1);
}

void QxCLAF_Base::drawPopupMenuBackgroundWithOptions (juce::Graphics& g, int width, int height, const juce::PopupMenu::Options&)
{
    g.setColour (juce::Colour (0xff40434a));
    g.fillRect (0, 0, width, height);
}

void QxCLAF_Base::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                                     bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                                     const juce::String&, const juce::Drawable*, const juce::Colour*)
{
    if (area.isEmpty())
        return;

    if (isSeparator)
    {
        // A dark line with a light one directly below it. In an item 2 pixels high, the height
        // that getIdealPopupMenuItemSize asks for, lineY is the top row (2 / 2 - 1 = 0) and the
        // two lines fill the item exactly.
        const int lineX = area.getX() + 5, lineW = area.getWidth() - 10;
        const int lineY = area.getY() + area.getHeight() / 2 - 1;
        if (lineW <= 0)
            return;
        g.setColour (juce::Colour (0x33000000));
        g.fillRect (lineX, lineY, lineW, 1);
        g.setColour (juce::Colour (0x40ffffff));
        g.fillRect (lineX, lineY + 1, lineW, 1);
        return;
    }

    if (isHighlighted)
    {
        g.setColour (juce::Colour (0x14dce8ff));
        g.fillRect (area);
    }

    // Columns: margins of 16 on both sides, then the tick/arrow column of 20 at the right end.
    auto row = area;
    // The order of the cuts sets the columns. An item 200 wide at x = 0 has its icon column at 164
    // to 184 and its text at 16 to 164. Each cut is held to the width that is left, so a narrow
    // item ends with empty columns, not negative ones.
    row.removeFromLeft (juce::jmin (16, row.getWidth()));
    row.removeFromRight (juce::jmin (16, row.getWidth()));
    const auto column = row.removeFromRight (juce::jmin (20, row.getWidth())).toFloat();
    const juce::Colour iconColour (0xb2ffffff);

    if (isTicked)
    {
        const auto tick = iconTick();
        // The tick gets a margin of 4 on every side, a box 12 wide in the full column. The
        // sub-menu arrow shares the column but takes a margin of 8, which leaves 4. In a low row
        // the box can be empty, hence the test before scaling.
        const auto box = column.reduced (4.0f);
        if (! tick.isEmpty() && ! box.isEmpty())
        {
            g.setColour (iconColour);
            g.fillPath (tick, tick.getTransformToScaleToFit (box, true));
        }
    }

    if (hasSubMenu)
    {
        auto arrow = iconRight();
        const auto box = column.reduced (8.0f);
        if (! arrow.isEmpty() && ! box.isEmpty())
        {
            // The path itself is scaled before it is stroked, so the line stays 1 pixel wide.
            // Passing the transform to strokePath, as the filled tick does with fillPath, would
            // scale the thickness as well.
            arrow.applyTransform (arrow.getTransformToScaleToFit (box, true));
            g.setColour (iconColour);
            g.strokePath (arrow, juce::PathStrokeType (1.0f));
        }
    }

    drawTxt (g, text, "Regular", row.toFloat(), 15.0f, juce::Colour (isActive ? 0xb2ffffff : 0x40ffffff),
             juce::Justification::centredLeft, 0.95f);
}

void QxCLAF_Base::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int, int& idealWidth, int& idealHeight)
{
    if (isSeparator)
    {
        idealWidth = 75;
        idealHeight = 2;
        return;
    }

    // The size follows the menu font's height and is truncated to whole pixels: a height of 15
    // gives an item 24 high and 45 wider than its text.
    const auto menuFont = getPopupMenuFont();
    const float h = menuFont.getHeight();
    // Measured with the embedded typeface itself, never through the framework's cache by name.
    const auto font = juce::Font (qx::typeface (qx::weightOf (menuFont))).withHeight (h);
    idealHeight = (int) (1.6f * h);
    idealWidth = (int) (3.0f * h + font.getStringWidthFloat (text));
}

juce::Component* QxCLAF_Base::getParentComponentForMenuOptions (const juce::PopupMenu::Options& options)
{
    // A null parent is passed on as it is; the framework then opens the menu as a window of its
    // own on the desktop.
    return options.getParentComponent();
}

juce::Label* QxCLAF_Base::createComboBoxTextBox (juce::ComboBox&)
{
    // The combo box takes ownership of the label. Clicks have to pass through it, or the part of
    // the box under the text would not open the menu.
    auto* label = new juce::Label();
    label->setInterceptsMouseClicks (false, false);
    return label;
}

void QxCLAF_Base::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // The text editor shows the text while the label is being edited.
    if (label.isBeingEdited())
        return;

    // withAlpha replaces the alpha of the label's colour, so a translucent text colour is drawn
    // opaque while the label is enabled.
    const auto colour = label.findColour (juce::Label::textColourId).withAlpha (label.isEnabled() ? 1.0f : 0.38f);
    const auto font = label.getFont();
    const auto weight = qx::weightOf (font);
    // The font's height in points, through the typeface it will be drawn with.
    const float points = font.getHeight() * qx::typeface (weight)->getHeightToPointsFactor();
    drawFittedLine (g, label.getText(), weight, label.getLocalBounds().toFloat(), points, colour, label.getJustificationType(), 0.95f);
}

// Draws a horizontal track with a filled part and a round thumb. The slider style is not looked
// at, so every style that arrives here gets this picture.
void QxCLAF_Base::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float, float,
                                    juce::Slider::SliderStyle, juce::Slider& slider)
{
    if (width <= 0 || height <= 0)
        return;

    const float left = (float) x, right = (float) (x + width);
    const float cy = (float) y + 0.5f * (float) height;
    // Thickness follows the height: at 20 the track is 4 thick, its rounded ends reach 2 beyond
    // left and right, and the thumb below is 9.4 across.
    const juce::PathStrokeType stroke (0.2f * (float) height, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    juce::Path track;
    track.startNewSubPath (left, cy);
    track.lineTo (right, cy);
    g.setColour (juce::Colour (0xff090909));
    g.strokePath (track, stroke);

    // A position that is not a number draws at the minimum; one outside the track is held to it.
    float pos = std::isfinite (sliderPos) ? juce::jlimit (left, right, sliderPos) : left;
    const float componentWidth = (float) juce::jmax (0, slider.getWidth());
    // The second limit has the last word and is measured on the whole component, not on the track:
    // a slider 200 wide keeps its thumb centre between 14 and 186, so the thumb does not reach the
    // edges at either extreme. The width is held at 0 or more to keep the limits in order.
    pos = juce::jlimit (0.07f * componentWidth, 0.93f * componentWidth, pos);

    // A disabled slider ends here with the bare track, without value or thumb.
    if (! slider.isEnabled())
        return;

    juce::Path value;
    value.startNewSubPath (left, cy);
    value.lineTo (pos, cy);
    g.setColour (juce::Colour (0xff707070));
    g.strokePath (value, stroke);

    const float diameter = 0.47f * (float) height;
    const auto thumb = juce::Rectangle<float> (diameter, diameter).withCentre ({ pos, cy });
    g.setColour (juce::Colour (0xffd0d0d0));
    g.fillEllipse (thumb);
    g.setColour (juce::Colour (0x90292929));
    g.drawEllipse (thumb, 1.0f);
}

void QxCLAF_Base::drawCornerResizer (juce::Graphics&, int, int, bool, bool)
{
    // Resize corners are invisible.
}

// Builds a title-bar button from a name, a colour and two shapes; only maximise passes two
// different ones. The caller owns the result, and an unknown type yields null, which
// positionDocumentWindowButtons skips.
juce::Button* QxCLAF_Base::createDocumentWindowButton (int buttonType)
{
    if (buttonType == juce::DocumentWindow::minimiseButton)
    {
        juce::Path bar;
        bar.addLineSegment ({ 0.0f, 0.5f, 1.0f, 0.5f }, 0.15f);
        return new LookAndFeel_V4_DocumentWindowButton ("minimise", juce::Colour (0xffaa8811), bar, bar);
    }

    if (buttonType == juce::DocumentWindow::maximiseButton)
    {
        juce::Path plus;
        plus.addLineSegment ({ 0.5f, 0.0f, 0.5f, 1.0f }, 0.15f);
        plus.addLineSegment ({ 0.0f, 0.5f, 1.0f, 0.5f }, 0.15f);

        juce::Path fullScreen;
        fullScreen.startNewSubPath (45.0f, 100.0f);
        fullScreen.lineTo (0.0f, 100.0f);
        fullScreen.lineTo (0.0f, 0.0f);
        fullScreen.lineTo (100.0f, 0.0f);
        fullScreen.lineTo (100.0f, 45.0f);
        fullScreen.addRectangle (45.0f, 45.0f, 100.0f, 100.0f);
        // Turns the open outline into a closed shape 30 units thick that can be filled like the
        // other icons. createStrokedPath allows source and destination to be the same path.
        juce::PathStrokeType (30.0f).createStrokedPath (fullScreen, fullScreen);
        return new LookAndFeel_V4_DocumentWindowButton ("maximise", juce::Colour (0xff0a830a), plus, fullScreen);
    }

    if (buttonType == juce::DocumentWindow::closeButton)
    {
        const auto cross = iconClose();
        return new LookAndFeel_V4_DocumentWindowButton ("close", juce::Colour (0xfff45551), cross, cross);
    }

    return nullptr;
}

void QxCLAF_Base::positionDocumentWindowButtons (juce::DocumentWindow&, int titleBarX, int titleBarY, int titleBarW, int titleBarH,
                                                 juce::Button* minimiseButton, juce::Button* maximiseButton, juce::Button* closeButton,
                                                 bool positionTitleBarButtonsOnLeft)
{
    // A positive titleBarY is taken off the height; a negative one does not enlarge it. With a bar
    // 400 wide and 28 high at (0, 0), buttons are 33 wide (33.6 truncated): from the right, close
    // sits at 367, maximise at 334 and minimise at 301; on the left, close is at 0, minimise at 33
    // and maximise at 66.
    const int buttonH = juce::jmax (0, juce::jmin (titleBarH, titleBarH - titleBarY));
    const int buttonW = (int) (1.2 * buttonH);
    const int step = positionTitleBarButtonsOnLeft ? buttonW : -buttonW;
    int x = positionTitleBarButtonsOnLeft ? titleBarX : titleBarX + titleBarW - buttonW;

    // Close first, then maximise, then minimise; on the left, minimise comes before maximise.
    juce::Button* order[] = { closeButton, maximiseButton, minimiseButton };
    if (positionTitleBarButtonsOnLeft)
        std::swap (order[1], order[2]);

    for (auto* button : order)
    {
        // A missing button takes no slot: x moves only after a button is placed, so the others
        // close up.
        if (button == nullptr)
            continue;
        button->setBounds (x, titleBarY, buttonW, buttonH);
        x += step;
    }
}

void QxCLAF_Base::drawCallOutBoxBackground (juce::CallOutBox& box, juce::Graphics& g, const juce::Path& path, juce::Image&)
{
    // The cache image is not used; the box is filled and outlined afresh on each paint.
    g.setColour (box.findColour (juce::BubbleComponent::backgroundColourId));
    g.fillPath (path);
    g.setColour (box.findColour (juce::BubbleComponent::outlineColourId));
    g.strokePath (path, juce::PathStrokeType (1.0f));
}

//==============================================================================
namespace
{
// Counts the living DefaultScope objects. Only the steps from 0 to 1 and from 1 to 0 touch the
// framework, so with two open editors the first to close changes nothing.
int activeDefaultScopes = 0; // message thread only
}

QxCLAF_Base::DefaultScope::DefaultScope()
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (activeDefaultScopes++ == 0)
    {
        juce::LookAndFeel::setDefaultLookAndFeel (&look.getObject());
        juce::Typeface::clearTypefaceCache();
    }
}

QxCLAF_Base::DefaultScope::~DefaultScope()
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (--activeDefaultScopes == 0)
    {
        // Another look may have been made the default in the meantime, and that one is left in
        // place. The reset has to happen in this body: the look member is released only
        // afterwards, and if it was the last reference the shared look is deleted then.
        if (&juce::LookAndFeel::getDefaultLookAndFeel() == &look.getObject())
            juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        // Cleared even when the default was not ours any more, since faces found through this look
        // may still be in the cache.
        juce::Typeface::clearTypefaceCache();
    }
}

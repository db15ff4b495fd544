/*
 * Paints popup menu rows from left to right within one shrinking rectangle. Each row gives up a
 * column for an icon or tick, then room for a sub-menu arrow, and what remains holds the item text
 * and its shortcut. Highlight and opacity are settled first, because the colour set there serves
 * the later steps.
 */
#include "QxCLAF_PopupMenu.h"

#include "platform/QxFonts.h"

void QxCLAF_PopupMenu::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    g.setColour (juce::Colour (0xff282828));
    g.fillRect (0, 0, width, height);
    g.setColour (juce::Colour (0xffc0c0c0));
    // The frame is drawn inwards from the bounds, so its 2 pixels cover the edge of the fill.
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height), 2.0f);
}

void QxCLAF_PopupMenu::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                                          bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                                          const juce::String& shortcutKeyText, const juce::Drawable* icon, const juce::Colour* textColour)
{
    if (area.isEmpty())
        return;

    if (isSeparator)
    {
        auto r = area.reduced (5, 0);
        // Each removeFromTop cuts off the strip it returns, so the light line lands directly under
        // the dark one. In a row 9 high, 3 rows are skipped and the lines take the fourth and
        // fifth.
        r.removeFromTop (r.getHeight() / 2 - 1);
        g.setColour (juce::Colour (0x33000000));
        g.fillRect (r.removeFromTop (1));
        g.setColour (juce::Colour (0x66ffffff));
        g.fillRect (r.removeFromTop (1));
        return;
    }

    auto r = area.reduced (1);
    // An inactive item is drawn at 30 % opacity throughout, its highlight included.
    const float opacity = isActive ? 1.0f : 0.3f;
    auto colour = textColour != nullptr ? *textColour : findColour (juce::PopupMenu::textColourId);

    if (isHighlighted)
    {
        g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId).withMultipliedAlpha (opacity));
        g.fillRect (r);
        // The highlight colour replaces even an item's own textColour.
        colour = findColour (juce::PopupMenu::highlightedTextColourId);
    }
    // Tick, arrow, text and shortcut all use this colour, so it must be set after the highlight
    // fill, which uses another. The icon gets the opacity separately.
    g.setColour (colour.withMultipliedAlpha (opacity));

    // The look's popup-menu font, made from the embedded typeface, no taller than the row allows.
    const auto menuFont = getPopupMenuFont();
    auto font = juce::Font (qx::typeface (qx::weightOf (menuFont))).withHeight (menuFont.getHeight());
    // A row 26 high allows a font height of 20; a taller font is reduced to that.
    const float maxFontHeight = (float) area.getHeight() / 1.3f;
    if (font.getHeight() > maxFontHeight)
        font.setHeight (maxFontHeight);
    g.setFont (font);

    // An area 22 high leaves r 20 high, which gives a column of 25 and an icon area of 19 by 14.
    // The jmax calls keep tiny rows from producing negative sizes.
    const int column = juce::jmin (r.getWidth(), (r.getHeight() * 5) / 4);
    const juce::Rectangle<float> iconArea ((float) area.getX() + 4.0f, (float) area.getY() + 4.0f, (float) (juce::jmax (column, 6) - 6),
                                           (float) (juce::jmax (r.getHeight(), 6) - 6));
    // The column is removed even with no icon or tick, so the texts of all rows line up.
    r.removeFromLeft (column);

    if (icon != nullptr)
    {
        // An icon takes the place of a tick, and it is shrunk to fit but not enlarged.
        icon->drawWithin (g, iconArea, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, opacity);
    }
    else if (isTicked && ! iconArea.isEmpty())
    {
        const auto tick = getTickShape (1.0f);
        g.fillPath (tick, tick.getTransformToScaleToFit (iconArea, true));
    }

    if (hasSubMenu)
    {
        const float arrowH = 0.6f * font.getAscent();
        const float arrowW = juce::jmin ((float) r.getWidth(), arrowH);
        const float arrowX = (float) r.getRight() - arrowW;
        const float cy = (float) r.getCentreY();
        r.removeFromRight ((int) arrowW);
        juce::Path arrow;
        // With an ascent of 10 the triangle is 6 high and 3.6 wide, inside a 6 pixel strip taken
        // from the text area.
        arrow.addTriangle (arrowX, cy - 0.5f * arrowH, arrowX, cy + 0.5f * arrowH, arrowX + 0.6f * arrowH, cy);
        g.fillPath (arrow);
    }

    r.removeFromRight (juce::jmin (3, r.getWidth()));
    g.drawFittedText (text, r, juce::Justification::centredLeft, 1);

    if (shortcutKeyText.isNotEmpty())
    {
        auto small = font;
        small.setHeight (0.75f * font.getHeight());
        small.setHorizontalScale (0.95f);
        g.setFont (small);
        g.drawText (shortcutKeyText, r, juce::Justification::centredRight, true);
    }
}

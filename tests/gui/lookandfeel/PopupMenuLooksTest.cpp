/*
 * Checks the size, colours and layout of popup menu items and menu backgrounds for the base look
 * and its two menu variants. Colours of areas are read from painted images, while text, tick and
 * arrow are read from recorded operations, which give exact positions and typefaces. Items go
 * through the drawItem helper with the same 200 by 27 area, except for the separator. The looks
 * are local objects, so colours set on one do not reach another test.
 */
#include "LookTestSupport.h"

#include "gui/lookandfeel/QxCLAF_Base.h"
#include "gui/lookandfeel/QxCLAF_PopupMenu.h"
#include "gui/lookandfeel/QxCLAF_PopupMenu2.h"

using qxtest::coloursNear;
using qxtest::over;

namespace
{
const juce::Colour black (0xff000000);
const juce::Colour grey (0xff808080);
const juce::Rectangle<int> item (0, 0, 200, 27);

// Passes no shortcut text, no icon and no text colour of its own, so the look's defaults decide.
void drawItem (juce::LookAndFeel& look, juce::Graphics& g, juce::Rectangle<int> area, bool isSeparator, bool isActive,
               bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text)
{
    look.drawPopupMenuItem (g, area, isSeparator, isActive, isHighlighted, isTicked, hasSubMenu, text, {}, nullptr, nullptr);
}
} // namespace

TEST (QxCLAF_Base, PopupItemsAskForTheirSizeInTheMenuFont)
{
    QxCLAF_Base look;
    int w = -1, h = -1;
    // A separator has a fixed size: neither the text nor the standard height of 40 may change it.
    look.getIdealPopupMenuItemSize ("Anything", true, 40, w, h);
    EXPECT_EQ (w, 75);
    EXPECT_EQ (h, 2);

    // Height 1.6 font heights, width three font heights plus the text in Arimo Medium.
    const float fontHeight = look.getPopupMenuFont().getHeight();
    // Widths are measured in Medium, while the drawing test below expects Regular glyphs, so
    // changing one of the fonts affects just one of the two tests.
    const auto medium = juce::Font (qx::typeface (qx::FontWeight::medium)).withHeight (fontHeight);
    for (const juce::String text : { "", "Load", "Save Preset As...", "A much longer item of the unit panel menu" })
    {
        SCOPED_TRACE (text);
        look.getIdealPopupMenuItemSize (text, false, 40, w, h);
        // The cast cuts the fraction off, and the standard height of 40 has no influence on the
        // result.
        EXPECT_EQ (h, (int) (1.6f * fontHeight));
        EXPECT_EQ (w, (int) (3.0f * fontHeight + medium.getStringWidthFloat (text)));
    }
    look.getIdealPopupMenuItemSize ("", false, 0, w, h);
    EXPECT_EQ (w, (int) (3.0f * fontHeight)); // an empty item is three font heights wide
}

TEST (QxCLAF_Base, PopupItemsDrawHighlightSeparatorAndTextColours)
{
    QxCLAF_Base look;

    // Highlight over the whole item, square corners; a plain item leaves the background alone.
    for (bool active : { true, false })
    {
        const auto highlighted = qxtest::paintImage (item.getWidth(), item.getHeight(), black, [&] (juce::Graphics& g) {
            drawItem (look, g, item, false, active, true, false, false, "Init");
        });
        // The first and last pixel of the 200 by 27 item: rounded corners or an inset would leave
        // them black.
        EXPECT_TRUE (coloursNear (highlighted.getPixelAt (0, 0), over (black, juce::Colour (0x14dce8ff)), 1));
        EXPECT_TRUE (coloursNear (highlighted.getPixelAt (199, 26), over (black, juce::Colour (0x14dce8ff)), 1));
    }
    const auto plain = qxtest::paintImage (item.getWidth(), item.getHeight(), black, [&] (juce::Graphics& g) {
        drawItem (look, g, item, false, true, false, false, false, "Init");
    });
    EXPECT_EQ (plain.getPixelAt (0, 0), black);

    // The text: Regular at 15 points from x + 16, bright when active, faint when not.
    for (bool active : { true, false })
    {
        const auto glyphs = qxtest::glyphsOf (qxtest::record ([&] (juce::Graphics& g) {
            drawItem (look, g, item, false, active, true, false, false, "Init");
        }));
        // An ASSERT, because front() below must not be called on an empty list.
        ASSERT_EQ (glyphs.size(), 4u);
        for (auto& glyph : glyphs)
        {
            EXPECT_EQ (glyph.colour, juce::Colour (active ? 0xb2ffffff : 0x40ffffff));
            EXPECT_EQ (glyph.typeface, qx::typeface (qx::FontWeight::regular).get());
            EXPECT_NEAR (glyph.points, 15.0f, 0.01f);
        }
        EXPECT_NEAR (glyphs.front().bounds.getX(), 16.0f, 1.0f);
    }

    // Separator: a dark and a light line of one pixel in the middle, 5 pixels in from each side.
    const juce::Rectangle<int> separator (0, 0, 75, 10);
    const auto lines = qxtest::paintImage (75, 10, grey, [&] (juce::Graphics& g) {
        drawItem (look, g, separator, true, true, false, false, false, {});
    });
    EXPECT_TRUE (coloursNear (lines.getPixelAt (37, 4), over (grey, juce::Colour (0x33000000)), 1));
    EXPECT_TRUE (coloursNear (lines.getPixelAt (37, 5), over (grey, juce::Colour (0x40ffffff)), 1));
    EXPECT_EQ (lines.getPixelAt (37, 3), grey);
    EXPECT_EQ (lines.getPixelAt (37, 6), grey);
    EXPECT_EQ (lines.getPixelAt (4, 4), grey);
    EXPECT_EQ (lines.getPixelAt (70, 5), grey);
}

TEST (QxCLAF_Base, TickAndSubMenuArrowSitInTheirColumn)
{
    QxCLAF_Base look;
    // The column is the 20 pixels left of the right margin of 16: x from 164 to 184.
    const auto ticked = qxtest::fillsOf (qxtest::record ([&] (juce::Graphics& g) {
        // The label has the same colour as the tick, but it is recorded as glyphs, so fillsOf
        // leaves just the tick.
        drawItem (look, g, item, false, true, false, true, false, "Sync");
    }), juce::Colour (0xb2ffffff));
    ASSERT_EQ (ticked.size(), 1u);
    // The column from 164 to 184 reduced by 4 on each side: x from 168 to 180, and y from 4 to 27
    // - 4 = 23.
    const juce::Rectangle<float> tickBox (168.0f, 4.0f, 12.0f, 19.0f);
    EXPECT_TRUE (tickBox.expanded (0.01f).contains (ticked[0].bounds)) << ticked[0].bounds.toString();
    EXPECT_NEAR (ticked[0].bounds.getCentreX(), tickBox.getCentreX(), 0.01f);
    EXPECT_NEAR (ticked[0].bounds.getCentreY(), tickBox.getCentreY(), 0.01f);

    const auto arrow = qxtest::fillsOf (qxtest::record ([&] (juce::Graphics& g) {
        drawItem (look, g, item, false, true, false, false, true, "More");
    }), juce::Colour (0xb2ffffff));
    ASSERT_EQ (arrow.size(), 1u);
    const juce::Rectangle<float> arrowBox (172.0f, 8.0f, 4.0f, 11.0f); // reduced by 8, stroked 1 thick
    // A stroke 1 thick reaches half a pixel beyond its path, so the box is widened by a little
    // more than that.
    EXPECT_TRUE (arrowBox.expanded (0.75f).contains (arrow[0].bounds)) << arrow[0].bounds.toString();
    // An arrow collapsed to a point would still lie inside the box, so its area is checked too.
    EXPECT_FALSE (arrow[0].bounds.isEmpty());
}

TEST (QxCLAF_PopupMenu, UnitPanelItemsUseTheLookColoursAndDimInactiveItems)
{
    QxCLAF_PopupMenu look; // a local instance: the shared one belongs to the panels
    const juce::Colour highlight (0xffa5a5a5), highlightText (0xff101010), text (0xffc5c5c5);
    look.setColour (juce::PopupMenu::highlightedBackgroundColourId, highlight);
    look.setColour (juce::PopupMenu::highlightedTextColourId, highlightText);
    look.setColour (juce::PopupMenu::textColourId, text);

    struct Row
    {
        bool active, highlighted;
        juce::Colour fillAtCorner, glyphColour;
    };
    // An inactive item has its highlight and its text dimmed by the same 0.3. The default
    // juce::Colour is transparent, so over black the rows without highlight expect plain black.
    const Row rows[] = {
        { true, true, highlight, highlightText },
        { false, true, highlight.withMultipliedAlpha (0.3f), highlightText.withMultipliedAlpha (0.3f) },
        { true, false, juce::Colour(), text },
        { false, false, juce::Colour(), text.withMultipliedAlpha (0.3f) },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.active ? "active" : "inactive") + (row.highlighted ? ", highlighted" : ""));
        const auto image = qxtest::paintImage (item.getWidth(), item.getHeight(), black, [&] (juce::Graphics& g) {
            drawItem (look, g, item, false, row.active, row.highlighted, false, false, "Init");
        });
        // The highlight fills the item reduced by 1.
        EXPECT_TRUE (coloursNear (image.getPixelAt (2, 2), over (black, row.fillAtCorner), 1));
        EXPECT_EQ (image.getPixelAt (0, 0), black);

        const auto glyphs = qxtest::glyphsOf (qxtest::record ([&] (juce::Graphics& g) {
            drawItem (look, g, item, false, row.active, row.highlighted, false, false, "Init");
        }));
        // Guards the access to glyphs[0]. Its x limit comes from the item reduced by 1: the row is
        // 25 high, 25 * 5 / 4 is 31 in integer division, and the left inset of 1 makes 32.
        ASSERT_EQ (glyphs.size(), 4u);
        EXPECT_EQ (glyphs[0].colour, row.glyphColour);
        // Text after the icon column of 1.25 row heights.
        EXPECT_GE (glyphs[0].bounds.getX(), 1.0f + (float) ((25 * 5) / 4) - 0.01f);
    }
}

TEST (QxCLAF_PopupMenu, EveryMenuShowsTheBaseBackgroundWithoutFrame)
{
    // Unit-panel menus (QxCLAF_PopupMenu) and insert menus (the default look) both reach the
    // base's background; QxCLAF_PopupMenu2 keeps its own framed one for whoever sets it.
    QxCLAF_Base base;
    QxCLAF_PopupMenu unitPanelMenu;
    QxCLAF_PopupMenu2 framed;
    const juce::PopupMenu::Options options;
    // The same colour at two opposite corners and in the middle means that no frame was drawn
    // around it.
    for (juce::LookAndFeel* look : { static_cast<juce::LookAndFeel*> (&base), static_cast<juce::LookAndFeel*> (&unitPanelMenu) })
    {
        const auto image = qxtest::paintImage (60, 40, black, [&] (juce::Graphics& g) {
            look->drawPopupMenuBackgroundWithOptions (g, 60, 40, options);
        });
        EXPECT_EQ (image.getPixelAt (0, 0), juce::Colour (0xff40434a));
        EXPECT_EQ (image.getPixelAt (30, 20), juce::Colour (0xff40434a));
        EXPECT_EQ (image.getPixelAt (59, 39), juce::Colour (0xff40434a));
    }
    const auto image = qxtest::paintImage (60, 40, black, [&] (juce::Graphics& g) {
        framed.drawPopupMenuBackgroundWithOptions (g, 60, 40, options);
    });
    EXPECT_EQ (image.getPixelAt (30, 20), juce::Colour (0xff202020));
    // The fill of 0x20 has a brightness of about 0.13, so a left edge above 0.5 cannot be the
    // background.
    EXPECT_GT (image.getPixelAt (0, 20).getBrightness(), 0.5f); // the frame
}

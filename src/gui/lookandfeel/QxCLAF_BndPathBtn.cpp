/*
 * Draws buttons that show one of six small signal-flow diagrams with three captions each. The
 * constructor builds the diagrams and the caption boxes once, in design units; painting then reads
 * the diagram's index and the highlight's strength from the button's properties. A single
 * transform places both the shapes and the lettering, so captions stay on their boxes at any
 * button size. Since the background pass paints the captions too, the text pass is empty.
 */
#include "QxCLAF_BndPathBtn.h"

#include <cmath>

#include "QxButtonLookHelpers.h"
#include "QxIcons.h"
#include "QxLafProps.h"
#include "platform/QxFonts.h"

namespace
{
using Line = juce::Line<float>;

// Each line is added as a closed strip 1 unit thick, so one fillPath call can paint lines and
// boxes together.
void addLines (juce::Path& p, std::initializer_list<Line> lines)
{
    for (const auto& line : lines)
        p.addLineSegment (line, 1.0f);
}

void addRects (juce::Path& p, std::initializer_list<juce::Rectangle<float>> rects)
{
    for (const auto& r : rects)
        p.addRectangle (r);
}

// Half a turn about the centre of a frame: (x, y) -> (width - x, height - y).
juce::AffineTransform halfTurn (float frameWidth, float frameHeight)
{
    return { -1.0f, 0.0f, frameWidth, 0.0f, -1.0f, frameHeight };
}

// The old right and bottom edges become the new left and top. In a 208 x 63 frame the box at
// (39.52, 19.75), 49.0048 x 23.5, moves to (119.4752, 19.75). Caption boxes are turned this way,
// not the text, so the letters stay upright.
juce::Rectangle<float> halfTurned (juce::Rectangle<float> r, float frameWidth, float frameHeight)
{
    return { frameWidth - r.getRight(), frameHeight - r.getBottom(), r.getWidth(), r.getHeight() };
}

int diagramIndexOf (const juce::Component& c)
{
    return qx::props::getInt (c, qx::props::idx, 0);
}

// Maps a fade of 0 to 1 onto an alpha of 0 to 255: 0.5 gives 127.5 and so 128. The negated test
// sends NaN to 0, and both tests keep the cast within the range of a byte.
juce::uint8 highlightAlpha (double fade)
{
    if (! (fade > 0.0))
        return 0;
    if (fade >= 1.0)
        return 255;
    return (juce::uint8) std::nearbyint (fade * 255.0); // halves to even
}
} // namespace

// Diagrams 0 and 1 are laid out in a frame of 208 x 63, the others in one of 101 x 79. Captions
// use the same units as their diagram, so a box that moves must take its caption along. Shared
// rectangles see to that except in diagrams 2 and 3, where both are written out separately.
QxCLAF_BndPathBtn::QxCLAF_BndPathBtn()
{
    // Two bands, lane 1 before the split: lane 1's box, then the high and low boxes after a fork.
    const juce::Rectangle<float> preFx (39.52f, 19.75f, 49.0048f, 23.5f), high (119.4752f, 4.0f, 49.0048f, 23.5f),
        low (119.4752f, 35.5f, 49.0048f, 23.5f);
    auto& d0 = diagrams[0];
    addRects (d0, { preFx, high, low });
    // Strips are centred on their coordinates: the upright at x = 103.5 covers 103 to 104, so the
    // line from the first box runs on to 104 to close the corner.
    addLines (d0, { { 0.0f, 31.0f, 39.52f, 31.0f },
                    { 88.5248f, 31.0f, 104.0f, 31.0f },
                    { 103.5f, 15.75f, 103.5f, 47.25f },
                    { 103.5f, 15.75f, 118.9752f, 15.75f },
                    { 103.5f, 47.25f, 118.9752f, 47.25f },
                    { 167.98f, 15.75f, 188.24f, 15.75f },
                    { 167.98f, 47.25f, 188.24f, 47.25f },
                    { 188.24f, 15.75f, 188.24f, 47.25f },
                    { 188.24f, 31.0f, 208.0f, 31.0f } });
    captionRows[0] = { { { "PRE FX", preFx, 10.0f }, { "HIGH", high, 10.0f }, { "LOW", low, 10.0f } } };

    // Two bands, lane 1 after the sum: the same diagram turned half round.
    diagrams[1] = d0;
    // Copies the finished path, so boxes and lines must both be in diagram 0 before this point.
    diagrams[1].applyTransform (halfTurn (208.0f, 63.0f));
    // The turn swaps top and bottom as well: the low box, which ends at 59, lands at 63 - 59 = 4.
    // HIGH therefore takes the turned low box and LOW the turned high one.
    captionRows[1] = { { { "HIGH", halfTurned (low, 208.0f, 63.0f), 10.0f },
                         { "LOW", halfTurned (high, 208.0f, 63.0f), 10.0f },
                         { "POST FX", halfTurned (preFx, 208.0f, 63.0f), 10.0f } } };

    // One band, all three in parallel: a through line and a loop through the top and bottom boxes.
    const juce::Rectangle<float> a2 (31.31f, 4.0f, 38.38f, 18.3333f), b2 (31.31f, 30.3333f, 38.38f, 18.3333f),
        c2 (31.31f, 56.6666f, 38.38f, 18.3333f);
    addRects (diagrams[2], { { 0.0f, 39.0f, 101.0f, 1.0f },
                             { 15.655f, 12.6667f, 69.69f, 1.0f },
                             { 15.655f, 65.3333f, 69.69f, 1.0f },
                             { 15.155f, 13.1667f, 1.0f, 52.6667f },
                             { 84.845f, 13.1667f, 1.0f, 52.6667f },
                             a2,
                             b2,
                             c2 });
    // These caption boxes are taller than the drawn ones, a third of 79 each, but share their
    // centres: 13.1667 for A in both cases.
    captionRows[2] = { { { "A", { 31.31f, 0.0f, 38.38f, 26.3333f }, 11.0f },
                         { "B", { 31.31f, 26.3333f, 38.38f, 26.3333f }, 11.0f },
                         { "C", { 31.31f, 52.6666f, 38.38f, 26.3333f }, 11.0f } } };

    // One band, all three in series on one through line.
    addRects (diagrams[3], { { 0.0f, 39.0f, 101.0f, 1.0f },
                             { 8.0f, 30.0f, 24.3333f, 19.0f },
                             { 38.3333f, 30.0f, 24.3333f, 19.0f },
                             { 68.6667f, 30.0f, 24.3333f, 19.0f } });
    // Each caption box reaches 3 units past its drawn box on the left and right, which leaves the
    // centre where it was.
    captionRows[3] = { { { "A", { 5.0f, 30.0f, 30.3333f, 19.0f }, 11.0f },
                         { "B", { 35.3333f, 30.0f, 30.3333f, 19.0f }, 11.0f },
                         { "C", { 65.6667f, 30.0f, 30.3333f, 19.0f }, 11.0f } } };

    // One band, lane 1 first, then lanes 0 and 2 in parallel.
    const juce::Rectangle<float> pre (17.17f, 29.75f, 25.3308f, 19.5f), a4 (58.4992f, 10.0f, 25.3308f, 19.5f),
        c4 (58.4992f, 49.5f, 25.3308f, 19.5f);
    auto& d4 = diagrams[4];
    addRects (d4, { pre, a4, c4 });
    addLines (d4, { { 0.0f, 39.0f, 17.17f, 39.0f },
                    { 42.5008f, 39.0f, 50.5f, 39.0f },
                    { 50.0f, 19.75f, 50.0f, 59.25f },
                    { 50.0f, 19.75f, 57.9992f, 19.75f },
                    { 50.0f, 59.25f, 57.9992f, 59.25f },
                    { 83.33f, 19.75f, 92.415f, 19.75f },
                    { 83.33f, 59.25f, 92.415f, 59.25f },
                    { 92.415f, 19.75f, 92.415f, 59.25f },
                    { 92.415f, 39.0f, 101.0f, 39.0f } });
    captionRows[4] = { { { "PRE", pre, 10.0f }, { "A", a4, 11.0f }, { "C", c4, 11.0f } } };

    // One band, lanes 0 and 2 in parallel, then lane 1: the same turned half round.
    diagrams[5] = d4;
    diagrams[5].applyTransform (halfTurn (101.0f, 79.0f));
    // As in diagram 1, the captions trade boxes: the turned c4 is now on top (79 - 69 = 10) and
    // carries A.
    captionRows[5] = { { { "A", halfTurned (c4, 101.0f, 79.0f), 11.0f },
                         { "C", halfTurned (a4, 101.0f, 79.0f), 11.0f },
                         { "POST", halfTurned (pre, 101.0f, 79.0f), 9.0f } } };
}

juce::AffineTransform QxCLAF_BndPathBtn::placement (int index, float width, float height) const noexcept
{
    // An index out of range gets the identity transform. drawButtonBackground makes the same test
    // itself before it indexes the arrays.
    if (index < 0 || index >= numDiagrams)
        return {};
    return qx::icons::fitTransform (diagrams[(size_t) index], { 0.0f, 0.0f, width, height });
}

void QxCLAF_BndPathBtn::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool, bool)
{
    if (! qx::buttonlook::hasArea (button))
        return;
    const float w = (float) button.getWidth(), h = (float) button.getHeight();

    // The colour literal has no alpha of its own; the fade property supplies it, and without that
    // property the plate is invisible. It is painted before the index is checked, so a button with
    // no valid diagram still shows its highlight.
    g.setColour (juce::Colour (0x505050).withAlpha (highlightAlpha (qx::props::getNumber (button, qx::props::fade, 0.0))));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 2.0f);

    const int index = diagramIndexOf (button);
    if (index < 0 || index >= numDiagrams)
        return;
    const auto place = placement (index, w, h);

    g.setColour (juce::Colour (button.getToggleState() ? 0xffddddddu : 0xff606060u));
    g.fillPath (diagrams[(size_t) index], place);

    // Captions are laid out in design units and turned into one path, so the diagram's transform
    // scales them too: a placement that doubles the diagram doubles a 10-point caption. They are
    // filled last, dark on top of the boxes.
    juce::GlyphArrangement glyphs;
    for (const auto& caption : captionRows[(size_t) index])
        glyphs.addFittedText (qx::font (qx::FontWeight::semiBold, caption.points), caption.text, caption.box.getX(), caption.box.getY(),
                              caption.box.getWidth(), caption.box.getHeight(), juce::Justification::centred, 1, 0.9f);
    juce::Path lettering;
    glyphs.createPath (lettering);
    g.setColour (juce::Colour (0xff151515));
    g.fillPath (lettering, place);
}

void QxCLAF_BndPathBtn::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) {}

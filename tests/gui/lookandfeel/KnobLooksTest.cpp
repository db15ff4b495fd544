/*
 * Checks what four rotary knob looks draw, and how three of them draw value bubbles. The tests put
 * properties, colours, names or an enabled state on a slider, then call the look's drawing method
 * directly with a position and angles of their own. The calls are recorded as drawing operations,
 * which are picked out by colour and checked by count and bounds; a few tests paint an image
 * instead and read back blended pixels. State set on a slider stays there, so later drawings in
 * the same test see it unless it is reset. Angles are in radians clockwise from the top, so 2 pi
 * points straight up.
 */
#include "LookTestSupport.h"

#include "gui/lookandfeel/QxCLAF_FlatKnob.h"
#include "gui/lookandfeel/QxCLAF_Knob.h"
#include "gui/lookandfeel/QxCLAF_Knob2_flat.h"
#include "gui/lookandfeel/QxCLAF_ModKnob.h"
#include "gui/lookandfeel/QxLafProps.h"

using qxtest::coloursNear;
using qxtest::over;

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;
const juce::Colour black (0xff000000);
// Also the colour by which the macro knob's pointer is found further down, so it is not tied to
// the flat knob's arc alone.
const juce::Colour valueArc (0xffdddddd);

// The flat knob's layout for a slider of w x h at the origin.
struct FlatGeometry
{
    // Middle of the dial itself, not of the slider, because the label strip below pushes the dial
    // upwards.
    juce::Point<float> centre;
    float radius, thickness;

    // Works inward from the slider's size, and the order of the subtractions matters because each
    // share is taken from what is left. For 60 x 80: w = 59 and h = 79, the top margin leaves
    // 75.84, the label takes 23.51, and a gap of 1.18 leaves 51.15. That is less than 59, so it
    // becomes the diameter, with radius 25.58, thickness 5.12 and centre (30, 29.24).
    FlatGeometry (int width, int height)
    {
        // One pixel less than the slider each way; the matching half pixel offset is added back in
        // y0 and in the centre.
        float w = (float) (width - 1), h = (float) (height - 1);
        float y0 = 0.5f + 0.04f * h;
        h -= 0.04f * h;
        const float label = 0.31f * h;
        h -= label;
        // The gap is capped at the height that remains, so h can reach zero but not go negative.
        h -= std::min (h, 0.05f * label);
        const float d = std::min (w, h);
        radius = 0.5f * d;
        thickness = 0.1f * d;
        centre = { 0.5f + 0.5f * w, y0 + radius };
    }
};

// Supplies the flat knob, a named slider and the expected layout, with three ways to look at a
// drawing: as operations, as an image, or as a single pixel of the track.
struct FlatKnobFixture : public ::testing::Test
{
    QxCLAF_FlatKnob look;
    juce::Slider slider { "Gain" };
    const int w = 60, h = 80;
    // Repeats w and h as literals; the three must change together, or the pixel probes and bounds
    // miss the dial.
    const FlatGeometry geometry { 60, 80 };

    FlatKnobFixture()
    {
        slider.setBounds (0, 0, w, h);
        slider.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffd0d0d0));
    }

    // The position p goes straight to the look and the slider's own value stays untouched. The
    // sweep is 1.5 pi, so p = 0.5 gives 1.25 pi + 0.75 pi = 2 pi, the top.
    void paint (juce::Graphics& g, float p) { look.drawRotarySlider (g, 0, 0, w, h, p, 1.25f * pi, 2.75f * pi, slider); }
    qxtest::DrawOps record (float p)
    {
        return qxtest::record ([&] (juce::Graphics& g) { paint (g, p); });
    }
    juce::Image image (float p)
    {
        return qxtest::paintImage (w, h, black, [&] (juce::Graphics& g) { paint (g, p); });
    }
    // The dial's top edge is at centre.y - radius = 3.66, so this reads pixel row 4, which lies
    // inside the 5.12 thick track.
    juce::Colour topOfTrack (float p)
    {
        return image (p).getPixelAt (juce::roundToInt (geometry.centre.x - 0.5f), juce::roundToInt (geometry.centre.y - geometry.radius));
    }
};
} // namespace

TEST_F (FlatKnobFixture, ACentredKnobAtTheMiddleShowsNoValueArc)
{
    // With this property the track has a gap at the top and the arc grows from the middle position
    // instead of from the start angle.
    slider.getProperties().set (qx::props::center, 1);
    EXPECT_TRUE (qxtest::fillsOf (record (0.5f), valueArc).empty());
    EXPECT_EQ (topOfTrack (0.5f), black); // the gap at the top of the track

    // Off the middle the arc starts at the edge of the gap, on the side of the value (path bounds
    // take in the control points of the rounded end, hence half a pixel of slack).
    const float gapEdge = geometry.radius * std::sin (0.08f * pi) - 0.5f * geometry.thickness;
    // The gap reaches 0.08 pi to either side of the top. Here gapEdge is 25.58 * sin (0.08 pi) -
    // 2.56 = 3.80, the half thickness allowing for the rounded end, so the right arc may not start
    // left of 30 + 3.80 - 0.5 = 33.30. The left arc mirrors this.
    const auto right = qxtest::fillsOf (record (0.75f), valueArc);
    ASSERT_EQ (right.size(), 1u);
    EXPECT_GE (right[0].bounds.getX(), geometry.centre.x + gapEdge - 0.5f);
    const auto left = qxtest::fillsOf (record (0.25f), valueArc);
    ASSERT_EQ (left.size(), 1u);
    EXPECT_LE (left[0].bounds.getRight(), geometry.centre.x - gapEdge + 0.5f);

    // Just inside the gap (0.07 pi from the top) there is still nothing.
    EXPECT_TRUE (qxtest::fillsOf (record (0.5f + 0.07f / 1.5f), valueArc).empty());

    // Without "center" the track is whole and the arc runs from the start over the top.
    slider.getProperties().remove (qx::props::center);
    // At full position the arc passes over the top and covers the pixel that was a gap before; at
    // zero the same pixel shows the bare track.
    EXPECT_EQ (topOfTrack (1.0f), valueArc);
    EXPECT_EQ (topOfTrack (0.0f), juce::Colour (0xff404040));
}

TEST_F (FlatKnobFixture, TheHoverFadeSetsTheBodyOverlayAlpha)
{
    struct Row
    {
        // A void value stands for a property that is not set at all. The other rows cover values
        // below, inside and above the range 0 to 1, an integer, and text that holds no number and
        // counts as 0.
        juce::var fade;
        int alpha;
    };
    for (const Row& row : { Row { juce::var(), 0 }, Row { -1.0, 0 }, Row { 0.0, 0 }, Row { 0.5, 128 }, Row { 1, 255 },
                            Row { 3.0, 255 }, Row { "abc", 0 } })
    {
        SCOPED_TRACE (row.fade.toString());
        // The rows share one slider, so the old value has to go first or the void row would depend
        // on its place in the list.
        slider.getProperties().remove (qx::props::fade);
        if (! row.fade.isVoid())
            slider.getProperties().set (qx::props::fade, row.fade);
        int overlays = 0;
        // The overlay is matched by its RGB part only, since alpha is what differs between rows.
        // It must appear exactly once even when fully transparent, which is why the count is
        // checked as well.
        for (auto& op : record (0.3f))
            if (op.kind == qxtest::DrawOp::Kind::fill && (op.colour.getARGB() & 0xffffff) == 0xc0c0c0)
            {
                ++overlays;
                EXPECT_EQ (op.colour.getAlpha(), row.alpha);
            }
        EXPECT_EQ (overlays, 1);
    }

    // On screen: half way between the body's dark grey and the light grey.
    slider.getProperties().set (qx::props::fade, 0.5);
    // The sample lies half a radius below the centre, while position 0.3 stands for the angle 1.7
    // pi, up and to the left. Blending 0xc0 over 0x40 at alpha 0x80 gives 64 + 128 * 128 / 255,
    // about 128 per channel.
    const auto body = image (0.3f).getPixelAt (juce::roundToInt (geometry.centre.x), juce::roundToInt (geometry.centre.y + 0.5f * geometry.radius));
    EXPECT_TRUE (coloursNear (body, over (juce::Colour (0xff404040), juce::Colour (0x80c0c0c0)), 2));
}

TEST (KnobLooks, NoChoiceAndDisabledKnobsHideTheirValue)
{
    QxCLAF_FlatKnob flat;
    QxCLAF_Knob knob;
    QxCLAF_Knob2_flat macro;
    // Declared before the slider so that it is destroyed after its child. Disabling it is enough
    // to disable the slider, because a JUCE component counts as enabled only if its parents are
    // too.
    juce::Component parent;
    juce::Slider slider;
    parent.addAndMakeVisible (slider);
    slider.setBounds (0, 0, 60, 80);
    const juce::Colour text (0xffd0d0d0), thumb (0xff909090);
    slider.setColour (juce::Slider::textBoxTextColourId, text);
    slider.setColour (juce::Slider::thumbColourId, thumb);

    const auto draw = [&] (juce::LookAndFeel& look) {
        return qxtest::record ([&] (juce::Graphics& g) { look.drawRotarySlider (g, 0, 0, 60, 80, 0.8f, 1.25f * pi, 2.75f * pi, slider); });
    };

    struct Row
    {
        // The name "----" alone marks a knob with no choice; such a knob must hide its value even
        // while it is enabled.
        const char* name;
        bool enabled;
        bool flatArc;        // flat knob: value arc drawn
        bool flatNameBright; // flat knob: name in the text colour (else darkened)
        bool knobPointer;    // parameter knob: pointer drawn
        bool macroPointer;   // macro knob: pointer drawn
    };
    const Row rows[] = {
        { "Mix", true, true, true, true, true },
        { "----", true, false, false, false, false },
        { "Mix", false, false, false, false, false },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.name) + (row.enabled ? "" : ", disabled"));
        // Both name and enabled state are set in every row, so nothing carries over from the row
        // before.
        slider.setName (row.name);
        parent.setEnabled (row.enabled);

        const auto flatOps = draw (flat);
        EXPECT_EQ (qxtest::fillsOf (flatOps, valueArc).size(), row.flatArc ? 1u : 0u);
        EXPECT_FALSE (qxtest::fillsOf (flatOps, juce::Colour (0xff101010)).empty()); // the pointer stays
        const auto nameGlyphs = qxtest::glyphsOf (flatOps);
        ASSERT_FALSE (nameGlyphs.empty());
        // Darkening by 0.9 divides each channel by 1.9, so 0xd0 (208) becomes 109; the alpha stays
        // full, which makes the name dimmer but not see-through.
        EXPECT_EQ (nameGlyphs[0].colour, row.flatNameBright ? text : text.darker (0.9f).withAlpha ((juce::uint8) 0xff));
        EXPECT_EQ (nameGlyphs[0].typeface, qx::typeface (qx::FontWeight::medium).get());
        EXPECT_NEAR (nameGlyphs[0].points, 10.0f, 0.01f);

        const auto knobOps = draw (knob);
        // The pointer is recognised by the slider's thumb colour, which therefore has to differ
        // from the other colours in use.
        EXPECT_EQ (qxtest::fillsOf (knobOps, thumb).size(), row.knobPointer ? 1u : 0u);
        if (! row.knobPointer)
            EXPECT_TRUE (knobOps.empty()); // nothing at all

        const auto macroOps = draw (macro);
        EXPECT_EQ (qxtest::fillsOf (macroOps, valueArc).size(), row.macroPointer ? 1u : 0u);
        EXPECT_EQ (qxtest::fillsOf (macroOps, juce::Colour (0xff454545)).size(), 1u); // the ring stays
        EXPECT_EQ (qxtest::fillsOf (macroOps, juce::Colour (0x1affffff)).size(), 1u); // and the disc
    }
}

TEST (KnobLooks, TheParameterKnobsPointerFollowsTheAngle)
{
    QxCLAF_Knob knob;
    juce::Slider slider;
    slider.setBounds (0, 0, 40, 52); // pointer area 40 x 40, centre (20, 20), u = 0.47 * 40
    slider.setColour (juce::Slider::thumbColourId, juce::Colour (0xff909090));
    const float u = 0.47f * 40.0f;
    // Returns an empty rectangle unless exactly one pointer was drawn. Its y is 0, so the getY()
    // checks below fail instead of passing by accident.
    const auto pointerAt = [&] (float p) {
        const auto fills = qxtest::fillsOf (qxtest::record ([&] (juce::Graphics& g) {
            knob.drawRotarySlider (g, 0, 0, 40, 52, p, 1.25f * pi, 2.75f * pi, slider);
        }), juce::Colour (0xff909090));
        return fills.size() == 1 ? fills[0].bounds : juce::Rectangle<float>();
    };
    // At the middle it points straight up, from 0.65 u to 0.11 u above the centre.
    const auto up = pointerAt (0.5f);
    // With u = 18.8 the pointer runs from y = 20 - 12.22 = 7.78 down to 20 - 2.07 = 17.93.
    EXPECT_NEAR (up.getY(), 20.0f - 0.65f * u, 0.05f);
    EXPECT_NEAR (up.getBottom(), 20.0f - 0.11f * u, 0.05f);
    EXPECT_NEAR (up.getCentreX(), 20.0f, 0.05f);
    // At the start (1.25 pi) it points down to the left.
    const auto start = pointerAt (0.0f);
    EXPECT_LT (start.getRight(), 20.0f);
    EXPECT_GT (start.getY(), 20.0f);

    // The centre tick only with "cent".
    slider.getProperties().set (qx::props::cent, 1);
    const auto tick = qxtest::fillsOf (qxtest::record ([&] (juce::Graphics& g) {
        knob.drawRotarySlider (g, 0, 0, 40, 52, 0.5f, 1.25f * pi, 2.75f * pi, slider);
    }), juce::Colour (0xffcccccc));
    ASSERT_EQ (tick.size(), 1u);
    // One pixel wide and centred on x = 20, it touches the top edge of the slider.
    EXPECT_EQ (tick[0].bounds, juce::Rectangle<float> (19.5f, 0.0f, 1.0f, 4.0f));
}

namespace
{
struct ModKnobFixture : public ::testing::Test
{
    QxCLAF_ModKnob look;
    juce::Slider slider;
    const juce::Colour text { 0xff00a960 }, background { 0xff202020 }, track { 0xff915da3 }, outline { 0xff707070 };
    const juce::Point<float> centre { 20.0f, 20.0f };
    // The radius comes to 11.76. The band test allows a square of three times this, 35.28 wide,
    // around the centre.
    const float r = 0.6f * 0.49f * 40.0f;

    ModKnobFixture()
    {
        // Needed for the bipolar cases: a default JUCE slider runs from 0 to 10 and would clamp
        // -50 to 0, losing the sign.
        slider.setRange (-100.0, 100.0);
        slider.setBounds (0, 0, 40, 40);
        slider.setColour (juce::Slider::textBoxTextColourId, text);
        slider.setColour (juce::Slider::textBoxBackgroundColourId, background);
        slider.setColour (juce::Slider::trackColourId, track);
        slider.setColour (juce::Slider::textBoxOutlineColourId, outline);
    }
    // The two steps must stay separate because each cuts the channels to whole numbers. Green 0x5d
    // (93) goes to 100 and then 168, while a single step of 0.89 would give 169 and no longer
    // match.
    juce::Colour band() const { return track.brighter (0.05f).brighter (0.8f); }
    // This sweep is 1.9 pi, again with its middle at 2 pi, so p = 0.75 ends 0.475 pi to the right
    // of the top and p = 0.25 as far to the left.
    void paint (juce::Graphics& g, float p) { look.drawRotarySlider (g, 0, 0, 40, 40, p, 1.05f * pi, 2.95f * pi, slider); }
    qxtest::DrawOps record (float p)
    {
        return qxtest::record ([&] (juce::Graphics& g) { paint (g, p); });
    }
};
} // namespace

TEST_F (ModKnobFixture, TheLitBlinkPhaseShowsOnlyTheHighlightDisc)
{
    slider.getProperties().set (qx::props::modsrc, "10100");
    slider.getProperties().set (qx::props::indicator, 1);
    const auto ops = record (0.8f);
    // Exactly two operations, although position 0.8 lies well off the middle: the band and the
    // outline are left out in this phase.
    ASSERT_EQ (ops.size(), 2u);
    EXPECT_EQ (ops[0].colour, black);
    EXPECT_EQ (ops[0].bounds, juce::Rectangle<float> (0, 0, 40, 40));
    EXPECT_EQ (ops[1].colour, text.brighter (0.7f).withAlpha ((juce::uint8) 0xe6));
    EXPECT_EQ (ops[1].bounds, juce::Rectangle<float> (1, 1, 38, 38));
    EXPECT_TRUE (qxtest::fillsOf (ops, outline).empty());

    // Painted on white on purpose. The highlight is slightly transparent, so the pixel only
    // matches if the black fill below it has covered the white.
    const auto image = qxtest::paintImage (40, 40, juce::Colours::white, [&] (juce::Graphics& g) { paint (g, 0.8f); });
    EXPECT_TRUE (coloursNear (image.getPixelAt (20, 20), over (black, text.brighter (0.7f).withAlpha ((juce::uint8) 0xe6)), 1));
}

TEST_F (ModKnobFixture, TheDepthBandGrowsFromTheTop)
{
    // No source: the outline alone.
    auto ops = record (0.8f);
    ASSERT_EQ (ops.size(), 1u);
    EXPECT_EQ (ops[0].colour, outline);

    slider.getProperties().set (qx::props::modsrc, "10100");
    // Unipolar at exactly the middle: disc and outline, no band.
    ops = record (0.5f);
    EXPECT_TRUE (qxtest::fillsOf (ops, band()).empty());
    EXPECT_EQ (qxtest::fillsOf (ops, background.darker (0.1f)).size(), 1u);
    EXPECT_EQ (qxtest::fillsOf (ops, outline).size(), 1u);

    const auto ring = juce::Rectangle<float> (3.0f * r, 3.0f * r).withCentre (centre).expanded (0.01f);
    // Gives the bounds of the single band, or an empty rectangle if there is none or more than
    // one; the isEmpty() checks catch that case.
    const auto bandAt = [&] (float p) {
        const auto fills = qxtest::fillsOf (record (p), band());
        return fills.size() == 1 ? fills[0].bounds : juce::Rectangle<float>();
    };
    // Above the middle the band runs clockwise from the top, below it anticlockwise.
    const auto up = bandAt (0.75f);
    ASSERT_FALSE (up.isEmpty());
    EXPECT_TRUE (ring.contains (up));
    EXPECT_GE (up.getX(), centre.x);
    EXPECT_LE (up.getBottom(), centre.y + 0.01f);
    const auto down = bandAt (0.25f);
    ASSERT_FALSE (down.isEmpty());
    EXPECT_LE (down.getRight(), centre.x);

    // Bipolar: symmetric about the top, or about the bottom for a negative depth.
    slider.getProperties().set (qx::props::polindex, 1);
    // Value and position are passed separately and have to agree: 50 in the range -100 to 100 is
    // position 0.75, and -50 is 0.25. The sign decides whether the band sits at the top or the
    // bottom.
    slider.setValue (50.0);
    const auto positive = bandAt (0.75f);
    EXPECT_NEAR (positive.getCentreX(), centre.x, 0.01f);
    EXPECT_LT (positive.getBottom(), centre.y);
    slider.setValue (-50.0);
    const auto negative = bandAt (0.25f);
    EXPECT_NEAR (negative.getCentreX(), centre.x, 0.01f);
    EXPECT_GT (negative.getY(), centre.y);
    EXPECT_TRUE (ring.contains (negative));
}

TEST (KnobLooks, ValueBubblesOpenBelowInDarkSquareBoxes)
{
    QxCLAF_FlatKnob flat;
    QxCLAF_Knob knob;
    QxCLAF_ModKnob mod;
    juce::Slider slider;
    // BubbleComponent is abstract, so this stub fills in its two pure virtual methods. The body
    // and tip under test are given to drawBubble as arguments.
    struct Bubble : public juce::BubbleComponent
    {
        void getContentSize (int& w, int& h) override { w = h = 10; }
        void paintContent (juce::Graphics&, int, int) override {}
    } bubble;
    // The casts give the three looks one common pointer type, without which the braced list would
    // not compile.
    for (auto* look : { static_cast<QxCLAF_Base*> (&flat), static_cast<QxCLAF_Base*> (&knob), static_cast<QxCLAF_Base*> (&mod) })
    {
        EXPECT_EQ (look->getSliderPopupPlacement (slider), (int) juce::BubbleComponent::below);
        const auto font = look->getSliderPopupFont (slider);
        EXPECT_EQ (font.getTypefacePtr().get(), qx::typeface (qx::FontWeight::medium).get());
        EXPECT_FLOAT_EQ (font.getHeight(), 14.0f);

        // Body (10, 20, 60, 20) with its tip above: filled dark, outlined grey, tip included.
        const auto ops = qxtest::record ([&] (juce::Graphics& g) {
            look->drawBubble (g, bubble, { 40.0f, 12.0f }, { 10.0f, 20.0f, 60.0f, 20.0f });
        });
        // The body ends at y = 20 + 20 = 40 and the tip lies at 12, so the filled shape must span
        // 12 to 40 as one path.
        ASSERT_EQ (ops.size(), 2u);
        EXPECT_EQ (ops[0].colour, juce::Colour (0xff101010));
        EXPECT_EQ (ops[1].colour, juce::Colour (0xff909090));
        EXPECT_NEAR (ops[0].bounds.getY(), 12.0f, 0.01f);
        EXPECT_NEAR (ops[0].bounds.getBottom(), 40.0f, 0.01f);
        EXPECT_NEAR (ops[0].bounds.getX(), 10.0f, 0.01f);
    }
}

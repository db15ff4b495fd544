/*
 * Checks how three label looks choose font, text and colour. The tests set text, properties,
 * bounds or enabled state on one shared label, record what drawLabel does with it, and compare the
 * result with expected values. The plain and macro looks are examined glyph by glyph, while the
 * vertical look fills its text as one path and is compared with a path rebuilt here. Because the
 * label is reused within a test, properties must be cleared between cases.
 */
#include "ShapeLookTestSupport.h"

#include "gui/lookandfeel/QxCLAF_Label.h"
#include "gui/lookandfeel/QxCLAF_McrLabel.h"
#include "gui/lookandfeel/QxCLAF_VerticalLabel.h"
#include "gui/lookandfeel/QxLafProps.h"
#include "platform/QxFonts.h"

using qxtest::boundsNear;

namespace
{
// The label sits inside a parent so that tests can disable it through the parent, as happens when
// a whole panel is disabled.
struct LabelFixture : public ::testing::Test
{
    juce::Component parent;
    juce::Label label;

    LabelFixture()
    {
        parent.setSize (200, 200);
        parent.addAndMakeVisible (label);
        label.setBounds (0, 0, 120, 20);
        label.setColour (juce::Label::textColourId, juce::Colour (0xffdddddd));
    }
    // Calls the look directly without installing it on the label, so several looks can be tried on
    // the same label in turn.
    qxtest::DrawOps draw (juce::LookAndFeel& look)
    {
        return qxtest::record ([&] (juce::Graphics& g) { look.drawLabel (g, label); });
    }
};

/** The vertical label's text as a path: laid out with the given font height in the box ten
    widths long centred on the label, turned a quarter anticlockwise about the label's centre. */
juce::Path verticalText (const juce::String& text, float fontHeight, float w, float h, juce::Justification justification)
{
    // For a 20 x 120 label iw is 19 and ih is 119. The box then starts at x = 0.5 - 85.5 = -85 and
    // is 190 long, so its middle is x = 10. The turn about (10, 60) stands it upright around the
    // label's centre.
    const float iw = w - 1.0f, ih = h - 1.0f;
    juce::GlyphArrangement glyphs;
    // One line is allowed and the horizontal scale may fall to 0.01, so long text is squeezed
    // rather than wrapped or cut short.
    glyphs.addFittedText (juce::Font (qx::typeface (qx::FontWeight::semiBold)).withHeight (fontHeight), text, 0.5f - 4.5f * iw, 0.5f, 10.0f * iw,
                          ih, justification, 1, 0.01f);
    juce::Path path;
    glyphs.createPath (path);
    path.applyTransform (juce::AffineTransform::rotation (-juce::MathConstants<float>::halfPi, 0.5f + 0.5f * iw, 0.5f + 0.5f * ih));
    return path;
}
} // namespace

using LabelLooks = LabelFixture;

TEST_F (LabelLooks, AnEmptyMacroNameShowsTheNoChoiceMarkAndAnEmptyLabelNothing)
{
    QxCLAF_Label plain;
    QxCLAF_McrLabel macro;
    label.setText ({}, juce::dontSendNotification);
    EXPECT_TRUE (draw (plain).empty());

    const auto empty = qxtest::glyphsOf (draw (macro));
    // Asserted rather than expected, because the loop below indexes four glyphs in both lists.
    ASSERT_EQ (empty.size(), 4u); // "----"
    label.setText ("----", juce::dontSendNotification);
    const auto dashes = qxtest::glyphsOf (draw (macro));
    ASSERT_EQ (dashes.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ (empty[i].bounds, dashes[i].bounds);

    // A name of its own is drawn as it stands.
    label.setText ("Macro1", juce::dontSendNotification);
    EXPECT_EQ (qxtest::glyphsOf (draw (macro)).size(), 6u);
}

TEST_F (LabelLooks, FontComesFromTheLabelsPropertiesWithDefaults)
{
    QxCLAF_Label plain;
    QxCLAF_McrLabel macro;
    label.setText ("Rate", juce::dontSendNotification);
    struct Row
    {
        // Void means the property is absent. The size may also arrive as text: "12" is read as 12,
        // whereas "abc" falls back to 14.
        juce::var face, size;
        qx::FontWeight weight;
        float points;
    };
    const Row rows[] = {
        { juce::var(), juce::var(), qx::FontWeight::medium, 14.0f },
        { "Bold", 10.5, qx::FontWeight::bold, 10.5f },
        { "Regular", "12", qx::FontWeight::regular, 12.0f },
        { "bold", "abc", qx::FontWeight::medium, 14.0f }, // names match case-sensitively; no number: default size
    };
    for (auto* look : { static_cast<juce::LookAndFeel*> (&plain), static_cast<juce::LookAndFeel*> (&macro) })
        for (const auto& row : rows)
        {
            SCOPED_TRACE (row.face.toString() + " " + row.size.toString());
            // Only these two are removed; clearing the whole set would take the text colour with
            // it.
            label.getProperties().remove (qx::props::fontface); // the colours live among the properties too
            label.getProperties().remove (qx::props::fnth);
            if (! row.face.isVoid())
                label.getProperties().set (qx::props::fontface, row.face);
            if (! row.size.isVoid())
                label.getProperties().set (qx::props::fnth, row.size);
            const auto glyphs = qxtest::glyphsOf (draw (*look));
            ASSERT_EQ (glyphs.size(), 4u);
            // The typeface is compared by pointer, so the look has to use the very object that
            // qx::typeface returns for that weight.
            EXPECT_EQ (glyphs[0].typeface, qx::typeface (row.weight).get());
            EXPECT_NEAR (glyphs[0].points, row.points, 0.01f);
        }
}

TEST_F (LabelLooks, DisabledLabelsDrawAtAlpha97AndEnabledOnesOpaque)
{
    QxCLAF_Label plain;
    QxCLAF_McrLabel macro;
    QxCLAF_VerticalLabel vertical;
    label.setText ("Depth", juce::dontSendNotification);
    // The plain and macro looks yield several glyph operations and the vertical one a single fill,
    // so the checks go over whatever operations were recorded, after making sure there are some.
    for (auto* look : { static_cast<juce::LookAndFeel*> (&plain), static_cast<juce::LookAndFeel*> (&macro),
                        static_cast<juce::LookAndFeel*> (&vertical) })
        for (auto textColour : { juce::Colour (0xffdddddd), juce::Colour (0x40dddddd) })
        {
            // The second colour has alpha 0x40 to show that the look replaces the alpha instead of
            // scaling it: enabled text still comes out at 255 and disabled text at 97.
            label.setColour (juce::Label::textColourId, textColour);
            parent.setEnabled (true);
            auto ops = draw (*look);
            ASSERT_FALSE (ops.empty());
            for (auto& op : ops)
                EXPECT_EQ (op.colour, textColour.withAlpha ((juce::uint8) 255));
            parent.setEnabled (false);
            ops = draw (*look);
            ASSERT_FALSE (ops.empty());
            for (auto& op : ops)
                EXPECT_EQ (op.colour, textColour.withAlpha ((juce::uint8) 97));
        }
}

TEST_F (LabelLooks, AVerticalLabelTwentyWideUsesATwelvePixelFontAndReadsUpwards)
{
    QxCLAF_VerticalLabel look;
    label.setBounds (0, 0, 20, 120);
    label.setJustificationType (juce::Justification::centred);
    label.setText ("Feedback", juce::dontSendNotification);

    EXPECT_FLOAT_EQ (QxCLAF_VerticalLabel::fontFor (label).getHeight(), 12.0f);
    EXPECT_EQ (qx::weightOf (QxCLAF_VerticalLabel::fontFor (label)), qx::FontWeight::semiBold);

    auto ops = draw (look);
    ASSERT_EQ (ops.size(), 1u); // the glyphs as one filled path
    // The same text at 13 pixels must not match below, which proves that the tolerance is tight
    // enough to tell one pixel of font height.
    const auto expected = verticalText ("Feedback", 12.0f, 20.0f, 120.0f, juce::Justification::centred).getBounds();
    EXPECT_TRUE (boundsNear (ops[0].bounds, expected));
    EXPECT_FALSE (boundsNear (ops[0].bounds, verticalText ("Feedback", 13.0f, 20.0f, 120.0f, juce::Justification::centred).getBounds()));
    // It runs along the label, centred on its centre.
    EXPECT_GT (ops[0].bounds.getHeight(), 3.0f * ops[0].bounds.getWidth());
    EXPECT_NEAR (ops[0].bounds.getCentreY(), 60.0f, 1.0f);

    // Turned anticlockwise, the baseline faces right: a full stop lies right of the centre line.
    label.setText (".", juce::dontSendNotification);
    ops = draw (look);
    ASSERT_EQ (ops.size(), 1u);
    EXPECT_GT (ops[0].bounds.getX(), 10.0f);

    // "fontsize" scales the font with the width.
    label.getProperties().set (qx::props::fontsize, 0.4);
    // The property is a share of the label's width: 0.4 * 20 = 8.
    EXPECT_FLOAT_EQ (QxCLAF_VerticalLabel::fontFor (label).getHeight(), 8.0f);
}

TEST_F (LabelLooks, AVerticalLabelSqueezesTextLongerThanTenWidths)
{
    QxCLAF_VerticalLabel look;
    // The text box is ten times the width less one pixel, 10 * (11 - 1) = 100. The label is 400
    // tall, so it is this box and not the label that limits the text.
    label.setBounds (0, 0, 11, 400); // the text box is 100 long
    label.setJustificationType (juce::Justification::centred);
    label.setText ("A long vertical caption of many words", juce::dontSendNotification);
    const auto ops = draw (look);
    ASSERT_EQ (ops.size(), 1u);
    // After the turn the text's length is its height. The upper limit shows that it was squeezed
    // into the box, the lower one that it still fills most of it.
    EXPECT_LE (ops[0].bounds.getHeight(), 100.5f);
    EXPECT_GT (ops[0].bounds.getHeight(), 90.0f);
}

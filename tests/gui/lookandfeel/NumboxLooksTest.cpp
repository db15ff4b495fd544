/*
 * Checks how the three number-box looks turn a slider's value, properties and enabled state into
 * cells, bars and text. The tests set up a slider, call drawRotarySlider directly and then sample
 * pixels where a fill's extent matters, or inspect recorded operations where glyphs or the absence
 * of other drawing matter. The position argument often stays at 0 while the value changes, so the
 * expected results hold only if the looks read the slider's value.
 */
#include "LookTestSupport.h"

#include "gui/lookandfeel/QxCLAF_Numbox.h"
#include "gui/lookandfeel/QxCLAF_Numbox2.h"
#include "gui/lookandfeel/QxCLAF_Numbox3.h"
#include "gui/lookandfeel/QxLafProps.h"

using qxtest::coloursNear;

namespace
{
const juce::Colour black (0xff000000);
const juce::Colour lit (0xffeeeeee), unlit (0xff404040), disabledCell (0xff303030);
} // namespace

TEST (QxCLAF_Numbox3, CellsLightUpToTheValue)
{
    QxCLAF_Numbox3 look;
    juce::Component parent;
    juce::Slider slider;
    parent.addAndMakeVisible (slider);
    slider.setRange (0.0, 1.0);

    struct Row
    {
        const char* what;
        int numlines; // 0: property absent (20 cells)
        bool bipolar;
        double value;
        bool enabled;
        int firstLit, lastLit; // firstLit > lastLit: none lit
    };
    // Unipolar cell i lights while i / n is at most the value, so 42 cells at 0.5 light up to 21 /
    // 42; a value of 0 is the exception and lights none, though 0 / 25 would pass. Bipolar lights
    // the cells between the value and 0.5: at 0.8 cells 13 (0.52) to 20 (0.8), at 0.3 of 20 cells
    // 6 (0.3) to 9 (0.45).
    const Row rows[] = {
        { "25 cells at 0.5", 25, false, 0.5, true, 0, 12 }, // 12/25 = 0.48 <= 0.5 < 13/25
        { "42 cells at 0.5", 42, false, 0.5, true, 0, 21 },
        { "default 20 cells at 1", 0, false, 1.0, true, 0, 19 },
        { "at 0 nothing", 25, false, 0.0, true, 0, -1 },
        { "bipolar at 0.5 nothing", 25, true, 0.5, true, 0, -1 },
        { "bipolar at 0 up to the middle", 25, true, 0.0, true, 0, 12 },
        { "bipolar at 0.8", 25, true, 0.8, true, 13, 20 },
        { "bipolar at 0.3", 20, true, 0.3, true, 6, 9 },
        { "disabled", 25, false, 0.5, false, 0, -1 },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        const int n = row.numlines > 0 ? row.numlines : 20;
        // 8 pixels per cell and a margin of 1 at either end: 25 cells make 202.
        const int cellW = 8, w = 2 + n * cellW, h = 12;
        slider.setBounds (0, 0, w, h);
        // Clears what the previous row set; otherwise the row without numlines would inherit an
        // old count.
        slider.getProperties().clear();
        if (row.numlines > 0)
            slider.getProperties().set (qx::props::numlines, row.numlines);
        slider.getProperties().set (qx::props::bi, row.bipolar ? 1 : 0);
        slider.setValue (row.value, juce::dontSendNotification);
        // A JUCE component counts as disabled when its parent is, so the look sees the slider as
        // disabled.
        parent.setEnabled (row.enabled);

        const auto image = qxtest::paintImage (w, h, black, [&] (juce::Graphics& g) {
            look.drawRotarySlider (g, 0, 0, w, h, 0.0f, 0.0f, 1.0f, slider);
        });
        for (int i = 0; i < n; ++i)
        {
            const int cellEnd = 1 + (i + 1) * cellW;
            const auto expected = ! row.enabled ? disabledCell : (i >= row.firstLit && i <= row.lastLit ? lit : unlit);
            // Cell 0 ends at x = 9: x = 7 must show the cell's colour and x = 3 the bare
            // background, as a cell paints its right part only. The top pixel row stays free as
            // well.
            EXPECT_EQ (image.getPixelAt (cellEnd - 2, h / 2), expected) << "cell " << i;
            EXPECT_EQ (image.getPixelAt (cellEnd - cellW + 2, h / 2), black) << "left half of cell " << i;
            EXPECT_EQ (image.getPixelAt (cellEnd - 2, 0), black) << "above cell " << i;
        }
    }
}

TEST (QxCLAF_Numbox, ACaptionTakesItsShareOfTheTextWidth)
{
    QxCLAF_Numbox look;
    juce::Slider slider;
    slider.setBounds (0, 0, 100, 20);
    slider.textFromValueFunction = [] (double) { return juce::String ("0123456789012345678"); };
    slider.getProperties().set (qx::props::fnth, 9); // tells the value's glyphs from the caption's (11)
    const float textW = 96.0f;

    struct Row
    {
        const char* caption;
        float share; // of the text width
    };
    // One character gets 0.15 of 96, so the caption ends at 2.5 + 14.4 = 16.9; longer captions get
    // 0.4 and end at 40.9; an empty one leaves the value the full width.
    for (const Row& row : { Row { "R", 0.15f }, Row { "Ph", 0.4f }, Row { "Rate", 0.4f }, Row { "", 0.0f } })
    {
        SCOPED_TRACE (row.caption);
        slider.getProperties().set (qx::props::preval, row.caption);
        const auto glyphs = qxtest::glyphsOf (qxtest::record ([&] (juce::Graphics& g) {
            look.drawRotarySlider (g, 0, 0, 100, 20, 0.5f, 0.0f, 1.0f, slider);
        }));
        const float captionRight = 2.5f + row.share * textW;
        // Starts far to the right, so a drawing without value glyphs fails the upper limit at the
        // end.
        float valueLeft = 1.0e9f;
        int captionGlyphs = 0;
        for (auto& glyph : glyphs)
        {
            // The font size tells the two texts apart: 11 points is the caption, and anything else
            // must be the value at 9.
            if (std::abs (glyph.points - 11.0f) < 0.01f)
            {
                ++captionGlyphs;
                EXPECT_LT (glyph.bounds.getX(), captionRight);
                EXPECT_GE (glyph.bounds.getX(), 2.5f - 0.01f);
            }
            else
            {
                EXPECT_NEAR (glyph.points, 9.0f, 0.01f);
                valueLeft = std::min (valueLeft, glyph.bounds.getX());
            }
            EXPECT_EQ (glyph.colour, juce::Colour (0xffdddddd));
        }
        EXPECT_EQ (captionGlyphs, juce::String (row.caption).length());
        // The value is too long for its box: squeezed and cut, it fills the box from its left edge.
        EXPECT_GE (valueLeft, captionRight - 0.01f);
        EXPECT_LT (valueLeft, captionRight + 12.0f);
    }
}

TEST (QxCLAF_Numbox, BarsFillTheInnerWidthAndDisabledBoxesShowOnlyTheirFrame)
{
    QxCLAF_Numbox numbox;
    QxCLAF_Numbox2 numbox2;
    juce::Component parent;
    juce::Slider slider;
    parent.addAndMakeVisible (slider);
    slider.setRange (0.0, 10.0);
    slider.setBounds (0, 0, 100, 20);
    const juce::Colour background (0xff171819), outline (0xff707070), thumb (0xff5f9176);
    slider.setColour (juce::Slider::textBoxBackgroundColourId, background);
    slider.setColour (juce::Slider::textBoxOutlineColourId, outline);
    slider.setColour (juce::Slider::thumbColourId, thumb);
    slider.getProperties().set (qx::props::outline, 1);

    const auto paint = [&] (juce::LookAndFeel& look) {
        return qxtest::paintImage (100, 20, black, [&] (juce::Graphics& g) { look.drawRotarySlider (g, 0, 0, 100, 20, 0.0f, 0.0f, 1.0f, slider); });
    };

    // At the maximum the bar covers the inner width (W2 = 98 from x 1.5): a pixel near the right.
    slider.setValue (10.0);
    EXPECT_EQ (paint (numbox).getPixelAt (95, 3), thumb);
    // This look lays the bar over the background with alpha 0x66, so the result is a blend and
    // gets a tolerance of 1 for rounding.
    EXPECT_TRUE (coloursNear (paint (numbox2).getPixelAt (95, 3), qxtest::over (background, thumb.withAlpha ((juce::uint8) 0x66)), 1));
    slider.setValue (0.0);
    EXPECT_EQ (paint (numbox).getPixelAt (95, 3), background);

    // Bipolar from the centre.
    slider.getProperties().set (qx::props::biflag, 1);
    // The centre is at 1.5 + 49 = 50.5. A value of 7.5 fills from there to 1.5 + 0.75 * 98 = 75,
    // covering x = 60 but not 40; 2.5 fills from 26 to the centre and swaps the two.
    slider.setValue (7.5);
    auto image = paint (numbox);
    EXPECT_EQ (image.getPixelAt (60, 3), thumb);
    EXPECT_EQ (image.getPixelAt (40, 3), background);
    slider.setValue (2.5);
    image = paint (numbox);
    EXPECT_EQ (image.getPixelAt (40, 3), thumb);
    EXPECT_EQ (image.getPixelAt (60, 3), background);
    slider.getProperties().remove (qx::props::biflag);

    // Disabled: background and outline, no bar, no text.
    slider.setValue (10.0);
    parent.setEnabled (false);
    for (juce::LookAndFeel* look : { static_cast<juce::LookAndFeel*> (&numbox), static_cast<juce::LookAndFeel*> (&numbox2) })
    {
        // Position and value both stand at the maximum, so a bar that was wrongly drawn would be
        // at its widest.
        const auto ops = qxtest::record ([&] (juce::Graphics& g) { look->drawRotarySlider (g, 0, 0, 100, 20, 1.0f, 0.0f, 1.0f, slider); });
        EXPECT_TRUE (qxtest::glyphsOf (ops).empty());
        EXPECT_EQ (qxtest::fillsOf (ops, background).size(), 1u);
        EXPECT_FALSE (qxtest::fillsOf (ops, outline).empty());
        // The two colours must account for the whole recording, which rules out a bar or anything
        // else in a further colour.
        EXPECT_EQ (qxtest::fillsOf (ops, background).size() + qxtest::fillsOf (ops, outline).size(), ops.size());
    }
}

/*
 * Pins down how a typeface name or weight leads to an embedded font face, and how widget
 * properties turn into corners, numbers, texts and colours. The font tests follow a name along
 * separate routes, the weight lookup, the look's typeface lookup and the glyphs recorded from
 * drawTxt, and expect the same face from each. The scope test changes the process-wide default
 * look and the framework's typeface cache, so its steps depend on their order. The property tests
 * reuse one component and change its property from case to case.
 */
#include "LookTestSupport.h"

#include "gui/lookandfeel/QxCLAF_Base.h"
#include "gui/lookandfeel/QxLafProps.h"
#include "platform/QxFonts.h"

using qx::FontWeight;
using qxtest::DrawOp;

namespace
{
struct NameRow
{
    juce::String name;
    FontWeight weight;
};

// Names match exactly, case included: "Bold" gives bold but "bold" falls back to medium, as do the
// empty text and unknown names. Thin and Light share the regular weight with Regular, and Black
// shares bold with Bold.
const NameRow nameTable[] = {
    { "Thin", FontWeight::regular },      { "Light", FontWeight::regular },  { "Regular", FontWeight::regular },
    { "Medium", FontWeight::medium },     { "SemiBold", FontWeight::semiBold }, { "Bold", FontWeight::bold },
    { "Black", FontWeight::bold },        { "Numb", FontWeight::medium },    { "", FontWeight::medium },
    { "bold", FontWeight::medium },       { "regular", FontWeight::medium }, { "SEMIBOLD", FontWeight::medium },
    { "Comic Sans", FontWeight::medium }, { "Arimo", FontWeight::medium },   { juce::Font::getDefaultSansSerifFontName(), FontWeight::medium },
};
} // namespace

TEST (QxFonts, TheFourWeightsAreDistinctEmbeddedFaces)
{
    const FontWeight weights[] = { FontWeight::regular, FontWeight::medium, FontWeight::semiBold, FontWeight::bold };
    for (size_t i = 0; i < 4; ++i)
    {
        ASSERT_NE (qx::typeface (weights[i]), nullptr);
        // Starting at i + 1 compares each pair of weights once, six pairs in all, and never a face
        // with itself.
        for (size_t j = i + 1; j < 4; ++j)
        {
            EXPECT_NE (qx::typeface (weights[i]).get(), qx::typeface (weights[j]).get());
            EXPECT_NE (qx::typeface (weights[i])->getStyle(), qx::typeface (weights[j])->getStyle());
        }
    }
    // These compare addresses, so they hold only if qx::typeface hands out the same object each
    // time it is asked for medium.
    EXPECT_EQ (getMedFont().get(), qx::typeface (FontWeight::medium).get());
    EXPECT_EQ (getNumbFont().get(), qx::typeface (FontWeight::medium).get());
}

TEST (QxFonts, EveryTypefaceNameResolvesToItsWeightInTheLookAndInDrawTxt)
{
    QxCLAF_Base look;
    for (const auto& row : nameTable)
    {
        SCOPED_TRACE ("name \"" + row.name.toStdString() + "\"");
        const auto* expected = qx::typeface (row.weight).get();
        EXPECT_EQ (qx::weightForName (row.name), row.weight);
        // Asking the look directly goes round the framework's typeface cache, so a face cached
        // earlier under this name cannot hide a wrong answer.
        EXPECT_EQ (look.getTypefaceForFont (juce::Font (row.name, 14.0f, juce::Font::plain)).get(), expected);

        const auto glyphs = qxtest::glyphsOf (qxtest::record ([&] (juce::Graphics& g) {
            QxCLAF_Base::drawTxt (g, "Band 1", row.name, { 0, 0, 200, 30 }, 13.0f, juce::Colours::white, juce::Justification::centred, 1.0f);
        }));
        ASSERT_EQ (glyphs.size(), 5u); // the blank draws no glyph
        for (auto& glyph : glyphs)
        {
            EXPECT_EQ (glyph.typeface, expected);
            EXPECT_NEAR (glyph.points, 13.0f, 0.01f); // the size is the point height
        }
    }
}

TEST (QxFonts, AFontMadeFromAnEmbeddedFaceKeepsItsWeight)
{
    const FontWeight weights[] = { FontWeight::regular, FontWeight::medium, FontWeight::semiBold, FontWeight::bold };
    for (auto weight : weights)
        EXPECT_EQ (qx::weightOf (qx::font (weight, 12.0f)), weight);
    // weightOf must also work for a font made from a name. The default font carries the
    // framework's default sans-serif name, the last row of nameTable, and so counts as medium.
    EXPECT_EQ (qx::weightOf (juce::Font ("SemiBold", 12.0f, juce::Font::plain)), FontWeight::semiBold);
    EXPECT_EQ (qx::weightOf (juce::Font()), FontWeight::medium);
}

TEST (QxFonts, DrawTxtLaysOutOneLineInsideItsArea)
{
    // The area lies off the origin, x from 10 to 130 and y from 5 to 25, so text laid out from (0,
    // 0) would start left of it and fail.
    const juce::Rectangle<float> area (10, 5, 120, 20);
    const auto glyphs = qxtest::glyphsOf (qxtest::record ([&] (juce::Graphics& g) {
        QxCLAF_Base::drawTxt (g, "First line\nsecond line", "Regular", area, 12.0f, juce::Colour (0xffdddddd),
                              juce::Justification::centredLeft, 0.9f);
    }));
    // front() below is undefined on an empty list, so the test must stop here when nothing was
    // drawn.
    ASSERT_FALSE (glyphs.empty());
    const float baseline = glyphs.front().bounds.getY();
    for (auto& glyph : glyphs)
    {
        EXPECT_EQ (glyph.bounds.getY(), baseline); // one line, the line break read as a blank
        EXPECT_GE (glyph.bounds.getX(), area.getX() - 0.01f);
        EXPECT_LT (glyph.bounds.getX(), area.getRight());
        EXPECT_EQ (glyph.colour, juce::Colour (0xffdddddd));
    }
    EXPECT_GT (baseline, area.getY());
    EXPECT_LT (baseline, area.getBottom());
}

TEST (QxCLAF_Base, TheDefaultScopeResolvesFontsByNameThroughTheSharedLook)
{
    const auto* bold = qx::typeface (FontWeight::bold).get();
    // Resolve a name through the framework's cache before our look is the default.
    const auto before = juce::Font ("Bold", 14.0f, juce::Font::plain).getTypefacePtr();
    // The lookup above leaves a cached "Bold" that is not our face. That stale entry is what the
    // scope has to clear; without it the later checks could pass with no clearing at all.
    EXPECT_NE (before.get(), bold);
    // Holding the shared look for the whole test keeps one object alive, so its address can still
    // be compared after the last scope has ended. Creating it must not yet make it the default.
    juce::SharedResourcePointer<QxCLAF_Base> shared;
    EXPECT_NE (&juce::LookAndFeel::getDefaultLookAndFeel(), &shared.getObject());
    {
        QxCLAF_Base::DefaultScope editorA;
        EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &shared.getObject());
        // The cache was cleared: the same name now resolves to the embedded face.
        EXPECT_EQ (juce::Font ("Bold", 14.0f, juce::Font::plain).getTypefacePtr().get(), bold);
        EXPECT_EQ (juce::Font ("whatever", 14.0f, juce::Font::plain).getTypefacePtr().get(), qx::typeface (FontWeight::medium).get());
        {
            QxCLAF_Base::DefaultScope editorB;
        }
        // Closing one of two editors leaves the look in place for the other.
        EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &shared.getObject());
    }
    EXPECT_NE (&juce::LookAndFeel::getDefaultLookAndFeel(), &shared.getObject());
    // Cleared again: the name no longer reaches the look that is gone.
    EXPECT_NE (juce::Font ("Bold", 14.0f, juce::Font::plain).getTypefacePtr().get(), bold);
}

//==============================================================================
namespace
{
struct CornerRow
{
    const char* text; // nullptr: property absent
    qx::props::Corners expected;
};
} // namespace

TEST (QxLafProps, CornerFlagsAreReadOneCharacterPerCorner)
{
    // Only the character '1' turns a corner on, so '9' and letters read as off, and a text shorter
    // than four characters leaves the remaining corners off.
    const CornerRow rows[] = {
        { "1111", { true, true, true, true } },     { "1100", { true, true, false, false } },
        { "11", { true, true, false, false } },     { "1010", { true, false, true, false } },
        { "abcd", { false, false, false, false } }, { "0901", { false, true, false, true } },
        { "1a1-", { true, false, true, false } },   { "", { false, false, false, false } },
        { nullptr, { false, false, false, false } },
    };
    juce::Component widget;
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.text == nullptr ? "absent" : row.text);
        // The rows share one widget, so the previous row's value must go first, or the absent case
        // would read it.
        widget.getProperties().remove (qx::props::cnrflg);
        if (row.text != nullptr)
            widget.getProperties().set (qx::props::cnrflg, row.text);
        EXPECT_TRUE (qx::props::getCorners (widget, qx::props::cnrflg) == row.expected);
    }
    // A default other than "0000" applies only when the property is absent.
    widget.getProperties().remove (qx::props::cnrflg);
    EXPECT_TRUE (qx::props::getCorners (widget, qx::props::cnrflg, "0011") == (qx::props::Corners { false, false, true, true }));
}

TEST (QxLafProps, ValuesAreReadThroughTheirTextForm)
{
    struct Row
    {
        juce::var stored; // void: absent
        int asInt;
        double asNumber;
        juce::String asText;
    };
    // Neither default equals a value that a row parses to, so a fallback cannot be mistaken for a
    // successful read.
    const int intDefault = -7;
    const double numberDefault = 11.0;
    // Int and number follow different rules: ".5" has no digit before its point and gives the int
    // default, yet 0.5 as a number. "1e999" gives int 1, as reading stops at the e, while the
    // overflowing number falls back to 11. A too large int clamps to 2147483647 instead of
    // wrapping.
    const Row rows[] = {
        { juce::var (14), 14, 14.0, "14" },         // an int read as a number
        { juce::var ("1.5"), 1, 1.5, "1.5" },       // a number text read as an int
        { juce::var (1.5), 1, 1.5, "1.5" },         // a double read as an int
        { juce::var (true), 1, 1.0, "1" },
        { juce::var (" -3"), -3, -3.0, " -3" },
        { juce::var ("12px"), 12, 12.0, "12px" },   // the leading number counts
        { juce::var (".5"), intDefault, 0.5, ".5" },
        { juce::var ("abc"), intDefault, numberDefault, "abc" }, // parses to nothing
        { juce::var (""), intDefault, numberDefault, "" },
        { juce::var ("nan"), intDefault, numberDefault, "nan" },
        { juce::var ("1e999"), 1, numberDefault, "1e999" }, // not a finite number
        { juce::var ("99999999999"), 2147483647, 99999999999.0, "99999999999" },
        { juce::var(), intDefault, numberDefault, "fallback" },
    };
    juce::Component widget;
    const juce::Identifier name ("fnth");
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.stored.isVoid() ? juce::String ("absent") : row.stored.toString());
        widget.getProperties().remove (name);
        if (! row.stored.isVoid())
            widget.getProperties().set (name, row.stored);
        EXPECT_EQ (qx::props::getInt (widget, name, intDefault), row.asInt);
        EXPECT_DOUBLE_EQ (qx::props::getNumber (widget, name, numberDefault), row.asNumber);
        // Text comes back unchanged, leading blank included. A property holding "" gives "", and
        // "fallback" appears only when the property is absent.
        EXPECT_EQ (qx::props::getText (widget, name, "fallback"), row.asText);
    }
}

TEST (QxLafProps, ColoursAreReadFromHexadecimalText)
{
    juce::Component widget;
    const auto fallback = juce::Colour (0xff616263);
    EXPECT_EQ (qx::props::getColour (widget, qx::props::bgcolor, fallback), fallback);
    widget.getProperties().set (qx::props::bgcolor, "ff000000");
    EXPECT_EQ (qx::props::getColour (widget, qx::props::bgcolor, fallback), juce::Colour (0xff000000));
    // The prefix is optional, and the first two of the eight digits are the alpha, 0x80 here,
    // which must survive.
    widget.getProperties().set (qx::props::bgcolor, "0x80a0b0c0");
    EXPECT_EQ (qx::props::getColour (widget, qx::props::bgcolor, fallback), juce::Colour (0x80a0b0c0));
    widget.getProperties().set (qx::props::bgcolor, "ffffffffffff1234567"); // the last eight digits
    EXPECT_EQ (qx::props::getColour (widget, qx::props::bgcolor, fallback), juce::Colour (0xf1234567));
    widget.getProperties().set (qx::props::bgcolor, "xyz");
    EXPECT_EQ (qx::props::getColour (widget, qx::props::bgcolor, fallback), fallback);
    widget.getProperties().set (qx::props::bgcolor, " 0X"); // a prefix with no digits after it
    EXPECT_EQ (qx::props::getColour (widget, qx::props::bgcolor, fallback), fallback);
    // One digit is enough: zero is a real value, transparent black, and must not be taken for a
    // failed parse.
    widget.getProperties().set (qx::props::bgcolor, "0x0");
    EXPECT_EQ (qx::props::getColour (widget, qx::props::bgcolor, fallback), juce::Colour (0x00000000));
}

/*
 * Tests the helpers that unit panels share: decoding stored values, naming and filling a unit's
 * properties, setting up number boxes and opening the value pop-up. The first three work on plain
 * values, trees and components without a rack. The pop-up test needs a panel inside an editor,
 * since the helper refuses a slider that is outside one.
 */
#include <limits>

#include <gtest/gtest.h>

#include "PanelFixture.h"
#include "gui/lookandfeel/QxCLAF_Numbox3.h"
#include "gui/lookandfeel/QxLafProps.h"
#include "gui/rack/FxPanelKit.h"

using qxtest::PanelFixture;

namespace
{
// One stored value with the result of both decoders, since the same value can count as on and
// still choose entry 0, as 0.51 does.
struct DecodeCase
{
    const char* label;
    juce::var stored;
    bool toggle;   // fallback true
    int choice;    // of 4 entries, fallback 2
};

// Each case runs as a test of its own, and the label in the failure message tells which stored
// value went wrong.
class FxPanelKitDecode : public ::testing::TestWithParam<DecodeCase>
{
};
} // namespace

// Switches and choices read a stored value as the engines do: through its text, truncated and
// held to the range; what the engines ignore (missing, not finite) gives the fallback.
TEST_P (FxPanelKitDecode, ReadsAsTheEngineDoes)
{
    const auto& c = GetParam();
    EXPECT_EQ (qx::fxkit::decodeToggle (c.stored, true), c.toggle) << c.label;
    EXPECT_EQ (qx::fxkit::decodeChoice (c.stored, 4, 2), c.choice) << c.label;
}

// A switch is on above 0.5, so 0.5 is off and 0.51 on. A choice drops the fraction and is held to
// 0..3: 2.99 gives 2, 1e9 gives 3 and -5 gives 0. Text without a number, such as "abc", reads as 0
// and does not give the fallback. 1e40 does give it, because it is beyond the range of a float and
// so not finite there.
INSTANTIATE_TEST_SUITE_P (
    FxPanelKit, FxPanelKitDecode,
    ::testing::Values (DecodeCase { "missing", juce::var(), true, 2 }, DecodeCase { "0", 0, false, 0 }, DecodeCase { "1", 1, true, 1 },
                       DecodeCase { "0.5", 0.5, false, 0 }, DecodeCase { "0.51", 0.51, true, 0 }, DecodeCase { "2.99", 2.99, true, 2 },
                       DecodeCase { "3.7", "3.7", true, 3 }, DecodeCase { "1e9", 1.0e9, true, 3 }, DecodeCase { "-5", -5, false, 0 },
                       DecodeCase { "-0.9", -0.9, false, 0 }, DecodeCase { "abc", "abc", false, 0 }, DecodeCase { "2abc", "2abc", true, 2 },
                       DecodeCase { "nan", std::numeric_limits<double>::quiet_NaN(), true, 2 }, DecodeCase { "inf", "inf", true, 2 },
                       DecodeCase { "1e40", 1.0e40, true, 2 }, DecodeCase { "true", true, true, 1 }));

// Property names: the base "x0" for a modulated setting or a trigger, the bare letter for the
// others; filling keeps what is there and adds the rest at what the engine plays.
TEST (FxPanelKit, NamesAndFilling)
{
    // Covers five kinds of setting; the second modulatable row, 'f', is there for the value stored
    // under its bare letter below.
    constexpr QxSetting rows[] = { { 'a', SettingKind::toggle, 1.0f },          { 'b', SettingKind::choice, 2.0f, 4 },
                                   { 'c', SettingKind::modulatable, 0.35f },     { 'd', SettingKind::trigger, 0.0f },
                                   { 'e', SettingKind::value, 0.25f },           { 'f', SettingKind::modulatable, 0.8f } };
    const QxSettingsTable table (rows);
    const char* names[] = { "a", "b", "c0", "d0", "e", "f0" };
    for (int i = 0; i < table.size; ++i)
        EXPECT_EQ (qx::fxkit::propertyNameFor (table.rows[i]), names[i]);

    juce::ValueTree unit ("F10100");
    // "b0" and "f" are the wrong forms of the names "b" and "f0", "a" holds a value that is no
    // number, and "z" has no row in the table.
    unit.setProperty ("a", "junk", nullptr).setProperty ("b0", 3, nullptr).setProperty ("f", 0.1, nullptr).setProperty ("z", 1, nullptr);
    // Five are added: b, c0, d0, e and f0. "a" is already there, so it is neither counted nor
    // replaced.
    EXPECT_EQ (qx::fxkit::fillMissing (unit, table), 5);
    EXPECT_EQ (unit["a"].toString(), "junk");
    // The table's default is 2, so the 3 shows that the value under "b0" was taken over. In the
    // same way f0 below gets 0.1 and not 0.8.
    EXPECT_EQ ((int) unit["b"], 3);
    EXPECT_EQ ((double) unit["c0"], (double) 0.35f) << "stored as the double nearest the float";
    EXPECT_EQ ((double) unit["d0"], 0.0);
    EXPECT_EQ ((double) unit["e"], 0.25);
    EXPECT_EQ ((double) unit["f0"], 0.1);
    EXPECT_EQ ((int) unit["z"], 1);
    // A second pass finds each name present and adds nothing, so filling can be repeated.
    EXPECT_EQ (qx::fxkit::fillMissing (unit, table), 0);

    // An invalid tree can hold no properties, so the call must return 0 and do nothing else.
    juce::ValueTree invalid;
    EXPECT_EQ (qx::fxkit::fillMissing (invalid, table), 0);
}

// The number-box set-up: child, name, tooltip, look, drawing properties, style and colours.
TEST (FxPanelKit, NumberBoxSetUp)
{
    juce::Component parent;
    juce::Slider box;
    juce::SharedResourcePointer<QxCLAF_Numbox3> look;
    juce::SharedResourcePointer<QxZELMAR_ColorTheme> theme;
    qx::fxkit::initNumberBox (box, "S", "Sets the cutoff.", parent, look.getObject(), *theme);
    EXPECT_EQ (box.getParentComponent(), &parent);
    EXPECT_TRUE (box.isVisible());
    EXPECT_EQ (box.getName(), "S");
    EXPECT_EQ (box.getTooltip(), "Sets the cutoff.");
    EXPECT_EQ (&box.getLookAndFeel(), &look.getObject());
    EXPECT_EQ ((int) box.getProperties()[qx::props::outline], 1);
    EXPECT_EQ ((double) box.getProperties()[qx::props::fnth], 14.0);
    EXPECT_EQ (box.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
    EXPECT_EQ (box.getTextBoxPosition(), juce::Slider::NoTextBox);
    const auto rotary = box.getRotaryParameters();
    // The knob turns from 225 to 495 degrees, a sweep of 270 that leaves the gap at the bottom, as
    // JUCE measures clockwise from the top.
    EXPECT_FLOAT_EQ (rotary.startAngleRadians, juce::MathConstants<float>::pi * 1.25f);
    EXPECT_FLOAT_EQ (rotary.endAngleRadians, juce::MathConstants<float>::pi * 2.75f);
    EXPECT_TRUE (rotary.stopAtEnd);
    EXPECT_EQ (box.findColour (juce::Slider::textBoxBackgroundColourId), theme->colours[7]);
    EXPECT_EQ (box.findColour (juce::Slider::rotarySliderOutlineColourId), juce::Colour (0xff686868));
    // The leading 00 is the alpha, so this outline and the thumb are fully transparent, while the
    // text colour below is opaque.
    EXPECT_EQ (box.findColour (juce::Slider::textBoxOutlineColourId), juce::Colour (0x00a0a0a0));
    EXPECT_EQ (box.findColour (juce::Slider::thumbColourId), juce::Colour (0x00dddddd));
    EXPECT_EQ (box.findColour (juce::Slider::textBoxTextColourId), juce::Colour (0xffdddddd));
    // look is declared after box and so is released first; without this line the slider would
    // still point to it.
    box.setLookAndFeel (nullptr);
}

// The value pop-up opens inside the editor above the slider, and only there.
TEST (FxPanelKit, ValuePopupInsideTheEditor)
{
    juce::Slider loose;
    juce::Component stray;
    stray.addAndMakeVisible (loose);
    // The slider has a parent, but no editor is above it, so the helper must answer false.
    EXPECT_FALSE (qx::fxkit::enableValuePopup (loose, loose));

    PanelFixture f (true);
    auto* p = f.add (10);
    ASSERT_NE (p, nullptr);
    juce::Slider box;
    box.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    p->addAndMakeVisible (box);
    box.setBounds (40, 40, 30, 20);
    ASSERT_TRUE (qx::fxkit::enableValuePopup (box, *p));
    // Calls the handler directly, with no real mouse. The press is what makes the slider show its
    // pop-up, and the mouseUp below ends the drag.
    box.mouseDown (PanelFixture::event (box, { 5.0f, 5.0f }, juce::ModifierKeys::leftButtonModifier));
    ASSERT_NE (box.getCurrentPopupDisplay(), nullptr);
    // With the editor as its parent the pop-up is a child component and not a desktop window of
    // its own.
    EXPECT_EQ (box.getCurrentPopupDisplay()->getParentComponent(), f.editor());
    box.mouseUp (PanelFixture::event (box, { 5.0f, 5.0f }));
    p->removeChildComponent (&box);
}

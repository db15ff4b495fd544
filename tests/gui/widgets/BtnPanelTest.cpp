#include <limits>

#include <gtest/gtest.h>

#include "KnobPanelFixture.h"

using qxtest::KnobPanelFixture;

namespace
{
const juce::Colour onText (0xffd83473), offText (0xff202020);

juce::Colour textOn (BtnBase& b) { return b.findColour (juce::TextButton::textColourOnId); }
juce::Colour textOff (BtnBase& b) { return b.findColour (juce::TextButton::textColourOffId); }

struct TriggerCase
{
    const char* label;
    bool on;
    float offset;
    juce::Colour shown;
};

const TriggerCase triggerCases[] = {
    { "off pushed on", false, 0.6f, onText },
    { "off pushed a little", false, 0.4f, offText },
    { "off at exactly half", false, 0.5f, offText },
    { "on pulled off", true, -0.6f, offText },
    { "on pulled a little", true, -0.4f, onText },
    { "on pushed further", true, 0.7f, onText },
    { "off pulled further", false, -0.7f, offText },
    { "not a number", true, std::numeric_limits<float>::quiet_NaN(), onText },
    { "infinite", false, std::numeric_limits<float>::infinity(), offText },
};

class TriggerModulation : public ::testing::TestWithParam<TriggerCase>
{
};
} // namespace

// While a slot holds a source, the poll shows the effective state in both text colours and the
// stored switch stays as it is; removing the last source restores the normal pair at once.
TEST_P (TriggerModulation, ShowsTheEffectiveState)
{
    const auto& c = GetParam();
    KnobPanelFixture f;
    auto& p = f.panel->btnPanel;
    f.unit().setProperty ("t0", c.on ? 1 : 0, nullptr);
    f.unit().setProperty ("t3", "13100", nullptr);
    f.settle();
    ASSERT_TRUE (p.isTimerRunning());
    EXPECT_EQ (p.getTimerInterval(), 60);
    EXPECT_EQ (p.button.getToggleState(), c.on);

    f.data().dispVals.set (qxtest::triggerKey, c.offset);
    p.timerCallback();
    EXPECT_EQ (textOn (p.button), c.shown);
    EXPECT_EQ (textOff (p.button), c.shown);
    EXPECT_EQ ((int) f.unit()["t0"], c.on ? 1 : 0);

    f.slot (4).menuResult (1);
    f.settle();
    EXPECT_FALSE (p.isTimerRunning());
    EXPECT_EQ (textOn (p.button), onText);
    EXPECT_EQ (textOff (p.button), offText);
}

INSTANTIATE_TEST_SUITE_P (MBtnPanel, TriggerModulation, ::testing::ValuesIn (triggerCases),
                          [] (const auto& info) { return juce::String (info.param.label).replaceCharacter (' ', '_').toStdString(); });

// A momentary trigger writes 1 on the press and 0 on the release, each through the undo
// manager; an ordinary one is left to the button's own click.
TEST (MBtnPanel, MomentaryPressAndReleaseWriteOneThenZero)
{
    KnobPanelFixture f;
    auto& b = f.panel->btnPanel.button;
    EXPECT_EQ (f.unit()["t0"], juce::var (0)) << "created off, as an integer";
    b.momentary = true;
    b.mouseDown (qxtest::mouseEventOn (b, juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ (f.unit()["t0"], juce::var (1));
    EXPECT_TRUE (b.getToggleState());
    f.um().beginNewTransaction();
    b.mouseUp (qxtest::mouseEventOn (b));
    EXPECT_EQ (f.unit()["t0"], juce::var (0));
    EXPECT_FALSE (b.getToggleState());
    EXPECT_EQ (b.getState(), juce::Button::buttonNormal);
    EXPECT_EQ (f.undoSteps(), 2);
    ASSERT_TRUE (f.um().undo());
    EXPECT_EQ (f.unit()["t0"], juce::var (1));

    // Pressed while on (the state came back by undo): the press switches it off.
    b.mouseDown (qxtest::mouseEventOn (b, juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ (f.unit()["t0"], juce::var (0));
    b.mouseUp (qxtest::mouseEventOn (b));
    EXPECT_EQ (f.unit()["t0"], juce::var (0));

    // A disabled momentary trigger writes nothing.
    f.panel->setEnabled (false);
    b.mouseDown (qxtest::mouseEventOn (b, juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ (f.unit()["t0"], juce::var (0));
}

// Layout at 60 x 52: idle, the button is inset by 5 on each side; with a slot active the
// assign knobs sit in a row under it.
TEST (MBtnPanel, LayoutAt60By52)
{
    KnobPanelFixture f;
    auto& p = f.panel->btnPanel;
    EXPECT_EQ (p.button.getBounds(), juce::Rectangle<int> (5, 4, 50, 44));
    f.unit().setProperty ("t5", "10100", nullptr);
    f.settle();
    EXPECT_EQ (p.button.getBounds(), juce::Rectangle<int> (0, 0, 60, 32));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (p.asgmKnobs[(size_t) i]->getBounds(), juce::Rectangle<int> (1 + 19 * i, 35, 17, 16)) << i;
}

// The button's look and set-up: the trigger look, clicking toggles, the two normal text colours
// and transparent plates.
TEST (MBtnPanel, BuiltAsATrigger)
{
    KnobPanelFixture f;
    auto& b = f.panel->btnPanel.button;
    EXPECT_EQ (b.getButtonText(), "Trig");
    EXPECT_TRUE (b.getClickingTogglesState());
    EXPECT_EQ (&b.getLookAndFeel(), &f.panel->btnPanel.buttonLook.getObject());
    EXPECT_EQ (textOn (b), onText);
    EXPECT_EQ (textOff (b), offText);
    EXPECT_EQ (b.findColour (juce::TextButton::buttonColourId), juce::Colour (0x00ffffff));
    EXPECT_FALSE (b.momentary);
}

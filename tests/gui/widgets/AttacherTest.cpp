/*
 * Checks that binding a slider or a button to a ValueTree property shows the stored value without
 * rewriting it, and that user changes reach the tree through the UndoManager. The table-driven
 * tests store a value, bind a widget, run the message loop and then compare the widget, the tree
 * and the undo history. The remaining binding tests drive the widgets with notifications and
 * synthetic clicks, then undo or rebind. The last two tests check what SharedFuncs sets on a
 * button and a knob. Setup writes pass a null undo manager, so the history holds nothing but what
 * the binding itself did.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "gui/lookandfeel/QxLafProps.h"
#include "gui/widgets/QxParamAttacher2.h"
#include "gui/widgets/SharedFuncs.h"

namespace
{
// Runs the dispatch loop for 20 ms so that posted work, such as triggerClick or a late write-back,
// has happened before a test checks its result.
void pumpMessages() { juce::MessageManager::getInstance()->runDispatchLoopUntil (20); }

/** A stored value compared by its type and text, so that NaN equals NaN. */
juce::String describe (const juce::var& v)
{
    // The type prefix separates values whose text is the same: the integer 1 gives "int:1" and the
    // text "1" gives "string:1". A binding that merely converted the stored type would therefore
    // show up as a change.
    juce::String type = v.isVoid() ? "void" : v.isString() ? "string" : v.isDouble() ? "double" : v.isInt() ? "int" : "other";
    return type + ":" + v.toString();
}

// Builds an event at the widget's centre, with the press at the same point and the drag flag
// false, so it counts as a click and not as a drag. The widget is both the event's component and
// its originator.
juce::MouseEvent clickOn (juce::Component& c, int clicks, juce::ModifierKeys mods = {})
{
    const juce::Point<float> centre = c.getLocalBounds().getCentre().toFloat();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), centre, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c,
                             juce::Time::getCurrentTime(), centre, juce::Time::getCurrentTime(), clicks, false);
}

struct StoredCase
{
    const char* label;
    // A void value makes the test skip setProperty, so the binding meets a tree without the
    // property.
    juce::var stored; // void: missing
    double shown;
};

const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

// Range -10 .. 10 in steps of 0.5, default 2.
const StoredCase sliderCases[] = {
    { "huge", 1e9, 10.0 },
    { "nan", nan, 2.0 },
    { "infinite", -inf, 2.0 },
    { "off interval and range", -37.5, -10.0 },
    { "off interval", 2.7, 2.5 },
    { "text number", "3.3", 3.5 },
    { "text", "abc", 2.0 },
    { "empty text", "", 2.0 },
    { "integer", 4, 4.0 },
    { "missing", juce::var(), 2.0 },
};

class SliderBinding : public ::testing::TestWithParam<StoredCase>
{
};

// Binding shows the stored value held to the slider's range and writes nothing back: the tree
// is unchanged and the undo history empty after the message loop has run. A missing property
// is created with the default, without undo.
TEST_P (SliderBinding, ShowsHeldValueAndLeavesTheTreeAsItWas)
{
    const auto& c = GetParam();
    juce::UndoManager undo;
    juce::ValueTree tree ("F10100");
    if (! c.stored.isVoid())
        tree.setProperty ("b0", c.stored, nullptr);
    // Taken as text before binding, because comparing the values directly would fail for NaN,
    // which is unequal to itself.
    const auto before = describe (tree["b0"]);

    juce::Slider slider;
    QxParamAttacher2::attachToSlider (tree, undo, juce::String ("b0"), 2.0f, { -10.0, 10.0, 0.5 }, slider);
    pumpMessages();

    // Finite numbers are held to the range and snapped to steps counted from -10: 2.7 lies 25.4
    // steps up, rounds to 25 and shows 2.5, while "3.3" lies 26.6 steps up, rounds to 27 and shows
    // 3.5. NaN, infinity and text that is no number show the default 2, so -inf does not become
    // -10.
    EXPECT_DOUBLE_EQ (slider.getValue(), c.shown) << c.label;
    if (c.stored.isVoid())
        EXPECT_EQ (describe (tree["b0"]), "double:2.0") << c.label;
    else
        EXPECT_EQ (describe (tree["b0"]), before) << c.label;
    EXPECT_FALSE (undo.canUndo()) << c.label;
    EXPECT_EQ (undo.getNumActionsInCurrentTransaction(), 0) << c.label;
}

// Test names may hold only letters, digits and underscores, so the spaces in the labels are
// replaced.
INSTANTIATE_TEST_SUITE_P (QxParamAttacher2, SliderBinding, ::testing::ValuesIn (sliderCases),
                          [] (const auto& info) { return juce::String (info.param.label).replaceCharacters (" ", "_").toStdString(); });

// Starts from a bound slider at 1.0, which differs from the default 2.0, so a return to the
// default is a visible change. Members are destroyed in reverse order: the slider goes first,
// while the tree and undo manager its binding uses still exist.
struct SliderRig : ::testing::Test
{
    SliderRig()
    {
        tree.setProperty ("b0", 1.0, nullptr);
        QxParamAttacher2::attachToSlider (tree, undo, id, 2.0f, { -10.0, 10.0, 0.5 }, slider);
        // Gives the slider an area, so that clickOn's centre lies inside it.
        slider.setBounds (0, 0, 40, 40);
    }

    juce::UndoManager undo;
    juce::ValueTree tree { "F10100" };
    juce::Identifier id { "b0" };
    juce::Slider slider;
};

// A change made with the slider is one undoable property change; undo moves the slider back.
TEST_F (SliderRig, UserChangeIsOneUndoStep)
{
    // The synchronous notification runs the listeners before setValue returns, so the tree can be
    // read without pumping.
    slider.setValue (6.5, juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ ((double) tree["b0"], 6.5);
    EXPECT_TRUE (undo.canUndo());
    undo.undo();
    EXPECT_DOUBLE_EQ ((double) tree["b0"], 1.0);
    EXPECT_DOUBLE_EQ (slider.getValue(), 1.0);
    // An empty history after one undo shows that the change was a single step and that moving the
    // slider back added no new one.
    EXPECT_FALSE (undo.canUndo());
}

// A change of the property (a load, the host) moves the slider and is not written back.
TEST_F (SliderRig, TreeChangeMovesTheSliderWithoutWriting)
{
    // 99 lies outside the range on purpose: the slider stops at 10, and a write-back would replace
    // the 99 in the tree.
    tree.setProperty ("b0", 99.0, nullptr);
    pumpMessages();
    EXPECT_DOUBLE_EQ (slider.getValue(), 10.0);
    EXPECT_DOUBLE_EQ ((double) tree["b0"], 99.0);
    EXPECT_FALSE (undo.canUndo());
}

// Double-click and alt-click return to the default; that is a user change.
TEST_F (SliderRig, DoubleClickAndAltClickReturnToTheDefault)
{
    slider.mouseDoubleClick (clickOn (slider, 2));
    EXPECT_DOUBLE_EQ ((double) tree["b0"], 2.0);
    EXPECT_TRUE (undo.canUndo());

    // Moves the value off the default again, or the alt-click would have nothing to change.
    tree.setProperty ("b0", -4.0, nullptr);
    slider.mouseDown (clickOn (slider, 1, juce::ModifierKeys (juce::ModifierKeys::altModifier | juce::ModifierKeys::leftButtonModifier)));
    EXPECT_DOUBLE_EQ ((double) tree["b0"], 2.0);
}

// Binding again ends the first binding; destroying the widget ends its binding.
TEST_F (SliderRig, BindingEndsWithTheWidgetOrANewBinding)
{
    // The property c0 does not exist yet, so this binding creates it with the default 0. The
    // slider now belongs to c0, and the 7 written to b0 next must not move it, not even to its new
    // maximum of 1.
    QxParamAttacher2::attachToSlider (tree, undo, juce::String ("c0"), 0.0f, { 0.0, 1.0 }, slider);
    tree.setProperty ("b0", 7.0, nullptr);
    EXPECT_DOUBLE_EQ (slider.getValue(), 0.0);
    slider.setValue (0.25, juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ ((double) tree["b0"], 7.0);
    EXPECT_DOUBLE_EQ ((double) tree["c0"], 0.25);

    // Held by pointer so that the slider can be destroyed in mid-test while the tree lives on.
    auto temporary = std::make_unique<juce::Slider>();
    QxParamAttacher2::attachToSlider (tree, undo, id, 2.0f, { -10.0, 10.0 }, *temporary);
    EXPECT_TRUE (QxParamAttacher2::isAttached (*temporary));
    temporary.reset();
    tree.setProperty ("b0", 3.0, nullptr); // must reach no deleted slider
    pumpMessages();
    EXPECT_DOUBLE_EQ ((double) tree["b0"], 3.0);
}

// A default-constructed ValueTree is invalid and an empty string names no property. Both calls
// must leave the slider unattached, so one slider serves for both.
TEST_F (SliderRig, InvalidTreeOrNameBindsNothing)
{
    juce::ValueTree invalid;
    juce::Slider other;
    QxParamAttacher2::attachToSlider (invalid, undo, id, 2.0f, { 0.0, 1.0 }, other);
    EXPECT_FALSE (QxParamAttacher2::isAttached (other));
    QxParamAttacher2::attachToSlider (tree, undo, juce::String(), 2.0f, { 0.0, 1.0 }, other);
    EXPECT_FALSE (QxParamAttacher2::isAttached (other));
}

struct SwitchCase
{
    const char* label;
    juce::var stored;
    // The default decides when the value is missing or not a number: "abc" with default true shows
    // on, NaN with default false shows off. Otherwise any number but zero is on, so 0.5 and 5 show
    // on, and zero shows off even when the default is true.
    bool defaultState, shown;
};

const SwitchCase switchCases[] = {
    { "one", 1, false, true },       { "zero", 0, true, false },     { "five", 5, false, true },
    { "text one", "1", false, true }, { "text", "abc", true, true },  { "nan", nan, false, false },
    { "half", 0.5, false, true },    { "missing on", juce::var(), true, true }, { "missing off", juce::var(), false, false },
};

class ButtonBinding : public ::testing::TestWithParam<SwitchCase>
{
};

// A switch shows its stored state (anything not a number: the default) and writes nothing back;
// a missing one is created as the integer 0 or 1 without undo.
TEST_P (ButtonBinding, ShowsStateAndLeavesTheTreeAsItWas)
{
    const auto& c = GetParam();
    juce::UndoManager undo;
    juce::ValueTree tree ("F10100");
    if (! c.stored.isVoid())
        tree.setProperty ("a", c.stored, nullptr);
    const auto before = describe (tree["a"]);

    juce::TextButton button;
    button.setClickingTogglesState (true);
    juce::Identifier id ("a");
    QxParamAttacher2::attachToButton (tree, undo, id, c.defaultState, button);
    pumpMessages();

    EXPECT_EQ (button.getToggleState(), c.shown) << c.label;
    if (c.stored.isVoid())
        EXPECT_EQ (describe (tree["a"]), c.defaultState ? "int:1" : "int:0") << c.label;
    else
        EXPECT_EQ (describe (tree["a"]), before) << c.label;
    EXPECT_FALSE (undo.canUndo()) << c.label;
}

INSTANTIATE_TEST_SUITE_P (QxParamAttacher2, ButtonBinding, ::testing::ValuesIn (switchCases),
                          [] (const auto& info) { return juce::String (info.param.label).replaceCharacters (" ", "_").toStdString(); });

// A click writes the integer 0 or 1 as one undo step; undo turns the button back.
TEST (QxParamAttacher2, ButtonClickWritesAnIntegerOnce)
{
    juce::UndoManager undo;
    juce::ValueTree tree ("F10100");
    juce::TextButton button;
    button.setClickingTogglesState (true);
    juce::Identifier id ("a");
    // The property is missing, so binding creates it as 1 without undo. The click below is then
    // the only step in the history, and undoing it returns to 1, not to a missing property.
    QxParamAttacher2::attachToButton (tree, undo, id, true, button);

    // triggerClick posts the click instead of performing it, so the loop must run before the
    // result is read.
    button.triggerClick();
    pumpMessages();
    EXPECT_EQ (describe (tree["a"]), "int:0");
    EXPECT_FALSE (button.getToggleState());
    undo.undo();
    EXPECT_EQ (describe (tree["a"]), "int:1");
    EXPECT_TRUE (button.getToggleState());
    EXPECT_FALSE (undo.canUndo());
}

TEST (SharedFuncs, InitButtonSetsPropertiesColoursAndGroup)
{
    juce::SharedResourcePointer<SharedFuncs> funcs;
    juce::Component parent;
    juce::TextButton free, a, b;
    // Four different colours, so that two arguments passed on in the wrong order would fail the
    // checks below.
    const juce::Colour on (0xff111111), off (0xff222222), textOn (0xff333333), textOff (0xff444444);
    funcs->initButton (free, "Free", true, 13.0f, 2.0f, 0, on, off, textOn, textOff, "tip", &parent);
    funcs->initButton (a, "A", true, 13.0f, 2.0f, 7, on, off, textOn, textOff, {}, &parent);
    funcs->initButton (b, "B", true, 13.0f, 2.0f, 7, on, off, textOn, textOff, {}, &parent);

    EXPECT_EQ (parent.getNumChildComponents(), 3);
    EXPECT_EQ (parent.getChildComponent (2), &b); // added at the top
    EXPECT_TRUE (free.isVisible());
    EXPECT_EQ (free.getButtonText(), "Free");
    EXPECT_EQ (free.getTooltip(), "tip");
    EXPECT_EQ (free.getRadioGroupId(), 0);
    EXPECT_TRUE (free.getProperties()[qx::props::fnth].isDouble());
    EXPECT_DOUBLE_EQ ((double) free.getProperties()[qx::props::cnr], 2.0);
    EXPECT_EQ (free.findColour (juce::TextButton::buttonOnColourId), on);
    EXPECT_EQ (free.findColour (juce::TextButton::buttonColourId), off);
    EXPECT_EQ (free.findColour (juce::TextButton::textColourOnId), textOn);
    EXPECT_EQ (free.findColour (juce::TextButton::textColourOffId), textOff);

    // Buttons of one group turn each other off; a group of 0 leaves the button free.
    a.triggerClick();
    // Each click is delivered before the next is posted, which keeps the order of the toggles
    // fixed.
    pumpMessages();
    free.triggerClick();
    pumpMessages();
    EXPECT_TRUE (a.getToggleState());
    EXPECT_TRUE (free.getToggleState());
    // Turning on b switches off a, which shares group 7, while the button in group 0 keeps its
    // state.
    b.triggerClick();
    pumpMessages();
    EXPECT_TRUE (b.getToggleState());
    EXPECT_FALSE (a.getToggleState());
    EXPECT_TRUE (free.getToggleState());
}

TEST (SharedFuncs, InitKnobMakesARotaryKnobWithoutTextBox)
{
    juce::SharedResourcePointer<SharedFuncs> funcs;
    juce::Component parent;
    juce::Slider knob;
    // A range unlike 0 to 1 is set first, so the checks below prove that initKnob replaces the
    // range and the interval.
    knob.setRange (5.0, 50.0, 1.0);
    funcs->initKnob (knob, "Gain", juce::Colour (0xffd0d0d0), juce::Colour (0xff909090), juce::Colour (0xff707070), 0.8f, &parent);

    EXPECT_EQ (knob.getParentComponent(), &parent);
    EXPECT_EQ (knob.getName(), "Gain");
    EXPECT_EQ (knob.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
    EXPECT_EQ (knob.getTextBoxPosition(), juce::Slider::NoTextBox);
    EXPECT_EQ (qx::props::getText (knob, qx::props::fontface, {}), "Medium");
    EXPECT_FLOAT_EQ (qx::props::getFloat (knob, qx::props::fontsize, 0.0f), 0.8f);
    const auto rotary = knob.getRotaryParameters();
    // JUCE measures rotary angles clockwise from the top: 1.25 pi is 225 degrees, at the lower
    // left, and 2.75 pi is 495 degrees, at the lower right. The sweep is 270 degrees, and the end
    // angle exceeds a full turn so that it stays greater than the start.
    EXPECT_FLOAT_EQ (rotary.startAngleRadians, juce::MathConstants<float>::pi * 1.25f);
    EXPECT_FLOAT_EQ (rotary.endAngleRadians, juce::MathConstants<float>::pi * 2.75f);
    EXPECT_TRUE (rotary.stopAtEnd);
    EXPECT_EQ (knob.getMinimum(), 0.0);
    EXPECT_EQ (knob.getMaximum(), 1.0);
    EXPECT_EQ (knob.getInterval(), 0.0);
    EXPECT_EQ (knob.findColour (juce::Slider::thumbColourId), juce::Colour (0xff909090));
    EXPECT_EQ (knob.getTooltip(), juce::String());
}
} // namespace

#include <array>
#include <limits>

#include <gtest/gtest.h>

#include "KnobPanelFixture.h"
#include "gui/lookandfeel/QxLafProps.h"

using qxtest::KnobPanelFixture;

namespace
{
juce::String modsrcOf (AsgmKnob& a)
{
    return a.depthSlider.getProperties()[qx::props::modsrc].toString();
}

int indicatorOf (AsgmKnob& a)
{
    return qx::props::getInt (a.depthSlider, qx::props::indicator, -1);
}
} // namespace

// A drop writes the source id as text in one undo step, shows the slot and lays the panel out
// with its assign column; undo restores the empty slot.
TEST (AsgmKnob, DropWritesTheSourceAsOneUndoStep)
{
    KnobPanelFixture f;
    ASSERT_TRUE (f.bound);
    auto& slot = f.slot (0);
    EXPECT_FALSE (slot.isModActive());
    EXPECT_FALSE (f.panel->knobPanel.showsAssignLayout());

    qxtest::dropOnto (slot, "MA11100");
    EXPECT_EQ (f.unit()["b1"], juce::var ("11100"));
    EXPECT_EQ (f.undoSteps(), 1);
    EXPECT_TRUE (slot.isModActive());
    EXPECT_EQ (modsrcOf (slot), "11100");
    EXPECT_FALSE (slot.highlightRing.isVisible());
    f.settle();
    EXPECT_TRUE (f.panel->knobPanel.showsAssignLayout());
    EXPECT_EQ (f.panel->knobPanel.knob.getBounds(), juce::Rectangle<int> (0, 4, 39, 44));
    EXPECT_TRUE (f.panel->knobPanel.isTimerRunning()) << "the poll runs while a slot holds a source";

    ASSERT_TRUE (f.um().undo());
    EXPECT_EQ (qx::props::parseInt (f.unit()["b1"].toString()).value_or (0), 0);
    EXPECT_FALSE (slot.isModActive());
    EXPECT_EQ (modsrcOf (slot), "-");
    f.settle();
    EXPECT_FALSE (f.panel->knobPanel.showsAssignLayout());
    EXPECT_FALSE (f.panel->knobPanel.isTimerRunning());
}

// The same source may sit in two slots of one knob; each drop is its own undo step.
TEST (AsgmKnob, SameSourceInTwoSlots)
{
    KnobPanelFixture f;
    qxtest::dropOnto (f.slot (0), "MA10100");
    qxtest::dropOnto (f.slot (1), "MA10100");
    EXPECT_EQ (f.unit()["b1"], juce::var ("10100"));
    EXPECT_EQ (f.unit()["b3"], juce::var ("10100"));
    EXPECT_EQ (f.undoSteps(), 2);
}

namespace
{
struct DropCase
{
    const char* label;
    const char* description;
};

const DropCase refusedDrops[] = {
    { "no id", "MA" },
    { "not an id", "MAabc" },
    { "negative", "MA-5" },
    { "zero", "MA0" },
    { "too long", "MA99999999999" },
    { "other kind", "FX10100" },
    { "empty", "" },
};

class RefusedDrop : public ::testing::TestWithParam<DropCase>
{
};
} // namespace

// A description that carries no source id leaves the slot, and the whole tree, as it was, with
// no undo step.
TEST_P (RefusedDrop, LeavesTheSlotAsItWas)
{
    KnobPanelFixture f;
    f.unit().setProperty ("b3", "13100", nullptr);
    f.settle();
    const auto before = f.treeText();
    qxtest::dropOnto (f.slot (0), GetParam().description);
    qxtest::dropOnto (f.slot (1), GetParam().description);
    EXPECT_EQ (f.treeText(), before);
    EXPECT_EQ (f.undoSteps(), 0);
    EXPECT_FALSE (f.slot (0).isModActive());
    EXPECT_EQ (f.slot (1).getSourceId(), 13100);
}

INSTANTIATE_TEST_SUITE_P (AsgmKnob, RefusedDrop, ::testing::ValuesIn (refusedDrops),
                          [] (const auto& info) { return juce::String (info.param.label).replaceCharacter (' ', '_').toStdString(); });

// A slot inside a disabled panel refuses every drag; re-enabled, it takes it again.
TEST (AsgmKnob, DisabledSlotRefusesTheDrag)
{
    KnobPanelFixture f;
    const juce::DragAndDropTarget::SourceDetails details ("MA10100", nullptr, {});
    f.panel->setEnabled (false);
    EXPECT_FALSE (f.slot (0).isInterestedInDragSource (details));
    qxtest::dropOnto (f.slot (0), "MA10100");
    EXPECT_FALSE (f.unit().hasProperty ("b1") && f.slot (0).isModActive());
    f.panel->setEnabled (true);
    EXPECT_TRUE (f.slot (0).isInterestedInDragSource (details));
    f.slot (0).itemDragEnter (details);
    EXPECT_TRUE (f.slot (0).highlightRing.isVisible());
    f.slot (0).itemDragExit (details);
    EXPECT_FALSE (f.slot (0).highlightRing.isVisible());
}

//==============================================================================
namespace
{
struct LabelCase
{
    const char* label;
    int slot;        // 0..2 on the knob, 3..5 on the button
    int source;
    double depth;
    int polarity;    // source polarity entry
    double knobValue;
    const char* expected;
};

const LabelCase labelCases[] = {
    { "unipolar", 0, 10100, 50.0, 0, 0.2, "LFO1: +50 ( 20% > 70% )" },
    { "unipolar held at 0", 0, 10100, -30.0, 0, 0.2, "LFO1: -30 ( 20% > 0% )" },
    { "unipolar held at 1", 1, 10102, 80.0, 0, 0.5, "LFO3: +80 ( 50% > 100% )" },
    { "bipolar", 0, 13102, 40.0, 1, 0.5, "RND3: +40 ( 50% -> 30% | 70% )" },
    { "bipolar held", 2, 20103, 100.0, 1, 0.9, "MACRO4: +100 ( 90% -> 40% | 100% )" },
    { "garbage polarity is bipolar", 0, 17100, 20.0, -123456, 0.5, "STPSQ1: +20 ( 50% -> 40% | 60% )" },
    { "depth rounded down", 0, 14100, 37.6, 0, 0.0, "ENV1: +37 ( 0% > 38% )" },
    { "negative depth rounded down", 0, 14100, -37.4, 0, 1.0, "ENV1: -38 ( 100% > 63% )" },
    { "zero depth", 0, 19100, 0.0, 0, 0.25, "SHAPER1: 0 ( 25% > 25% )" },
    { "unknown type", 0, 99100, 25.0, 0, 0.5, "1: +25 ( 50% > 75% )" },
    { "button has no range", 3, 23101, 10.0, 1, 0.0, "M-CC2: +10" },
    { "second output", 4, 16100, -5.0, 0, 0.0, "XY-Y1: -5" },
};

class SlotLabel : public ::testing::TestWithParam<LabelCase>
{
};
} // namespace

// The popup names the source and its depth; on a knob it adds the range the modulation spans,
// in the knob's own words.
TEST_P (SlotLabel, NamesSourceDepthAndRange)
{
    const auto& c = GetParam();
    KnobPanelFixture f;
    f.data().srcFlags.set (c.source, c.polarity);
    const char* sourceProps[] = { "b1", "b3", "b5", "t1", "t3", "t5" };
    const char* depthProps[] = { "b2", "b4", "b6", "t2", "t4", "t6" };
    f.unit().setProperty (sourceProps[c.slot], juce::String (c.source), nullptr);
    f.unit().setProperty (depthProps[c.slot], c.depth, nullptr);
    f.unit().setProperty ("b0", c.knobValue, nullptr);
    auto& slot = f.slot (c.slot);
    EXPECT_EQ (qx::props::getInt (slot.depthSlider, qx::props::polindex, 99), c.polarity);
    // The popup asks the slider's text function for the depth it shows.
    EXPECT_EQ (slot.depthSlider.getTextFromValue (c.depth), juce::String (c.expected));
}

INSTANTIATE_TEST_SUITE_P (AsgmKnob, SlotLabel, ::testing::ValuesIn (labelCases),
                          [] (const auto& info) { return juce::String (info.param.label).replaceCharacter (' ', '_').toStdString(); });

namespace
{
struct TypeCase
{
    int type;
    const char* name;
    int colour;
};

const TypeCase typeCases[] = {
    { 10, "LFO", 17 },    { 11, "2DLFO-X", 18 }, { 12, "2DLFO-Y", 18 }, { 13, "RND", 19 },   { 14, "ENV", 20 },
    { 15, "XY-X", 21 },   { 16, "XY-Y", 21 },    { 17, "STPSQ", 22 },   { 18, "GATESQ", 23 }, { 19, "SHAPER", 24 },
    { 20, "MACRO", 25 },  { 21, "M-Note", 27 },  { 22, "M-Vel", 27 },   { 23, "M-CC", 27 },   { 24, "M-MW", 27 },
    { 25, "", 17 },       { 9, "", 17 },         { 99, "", 17 },
};

class SlotType : public ::testing::TestWithParam<TypeCase>
{
};
} // namespace

// Each type is named and coloured after its theme colour; the text colour is that colour
// lightened, the background black, and a type nobody knows gets no name and colour 17.
TEST_P (SlotType, NameAndColour)
{
    const auto& c = GetParam();
    KnobPanelFixture f;
    const int source = c.type * 1000 + 101;
    f.unit().setProperty ("b1", source, nullptr);
    f.unit().setProperty ("b2", 10.0, nullptr);
    auto& s = f.slot (0);
    const auto colour = f.panel->colorTheme->colours[(size_t) c.colour];
    EXPECT_EQ (s.depthSlider.findColour (juce::Slider::trackColourId), colour);
    auto light = [] (juce::uint8 v) { return (juce::uint8) (255.0 - 0.8333333 * (255.0 - v)); };
    EXPECT_EQ (s.depthSlider.findColour (juce::Slider::textBoxTextColourId),
               juce::Colour (light (colour.getRed()), light (colour.getGreen()), light (colour.getBlue()), colour.getAlpha()));
    EXPECT_EQ (s.depthSlider.findColour (juce::Slider::textBoxBackgroundColourId), juce::Colour (0xff000000));
    EXPECT_TRUE (s.depthSlider.getTextFromValue (10.0).startsWith (juce::String (c.name) + "2: +10"));
    EXPECT_EQ (s.depthSlider.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::UpDownResizeCursor));

    // Cleared, the slot's colours are transparent and its cursor the normal one.
    s.menuResult (1);
    for (auto id : { juce::Slider::trackColourId, juce::Slider::textBoxTextColourId, juce::Slider::textBoxBackgroundColourId })
        EXPECT_EQ (s.depthSlider.findColour (id), juce::Colour (0x00000000));
    EXPECT_EQ (s.depthSlider.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));
}

INSTANTIATE_TEST_SUITE_P (AsgmKnob, SlotType, ::testing::ValuesIn (typeCases),
                          [] (const auto& info) { return "type" + std::to_string (info.param.type); });

//==============================================================================
namespace
{
struct PruneCase
{
    const char* label;
    std::vector<int> rack;
    std::vector<int> clearedSlots;
};

// Slots 0..5 hold 15100, 16100, 11100, 12100, 20103, 10100.
const std::array<int, 6> pruneSources { 15100, 16100, 11100, 12100, 20103, 10100 };

const PruneCase pruneCases[] = {
    { "xy pad removed", { 10100, 11100, 13100 }, { 0, 1 } },
    { "2d lfo removed", { 10100, 15100 }, { 2, 3 } },
    { "lfo removed", { 11100, 15100 }, { 5 } },
    { "nothing removed", { 10100, 11100, 15100 }, {} },
    { "empty rack", {}, { 0, 1, 2, 3, 5 } },
};

class RackPruning : public ::testing::TestWithParam<PruneCase>
{
};
} // namespace

// When the rack's list changes, a slot whose unit is gone is emptied, source and depth; a
// second output goes with its unit, and macros stay whatever the rack holds.
TEST_P (RackPruning, EmptiesSlotsWhoseUnitIsGone)
{
    const auto& c = GetParam();
    KnobPanelFixture f;
    const char* sourceProps[] = { "b1", "b3", "b5", "t1", "t3", "t5" };
    const char* depthProps[] = { "b2", "b4", "b6", "t2", "t4", "t6" };
    for (int i = 0; i < 6; ++i)
    {
        f.unit().setProperty (sourceProps[i], juce::String (pruneSources[(size_t) i]), nullptr);
        f.unit().setProperty (depthProps[i], 40.0, nullptr);
    }
    f.settle();
    const auto before = f.treeText();
    f.signalRackList(); // the fixture's rack holds every unit: nothing changes
    EXPECT_EQ (f.treeText(), before);

    f.fx.processor->masterTree.setProperty ("Z_b", qx::order::writeMod (c.rack), nullptr);
    f.signalRackList();
    for (int i = 0; i < 6; ++i)
    {
        const bool cleared = std::find (c.clearedSlots.begin(), c.clearedSlots.end(), i) != c.clearedSlots.end();
        EXPECT_EQ (f.slot (i).getSourceId(), cleared ? 0 : pruneSources[(size_t) i]) << "slot " << i;
        EXPECT_EQ ((double) f.unit()[depthProps[i]], cleared ? 0.0 : 40.0) << "slot " << i;
        EXPECT_EQ (modsrcOf (f.slot (i)), cleared ? juce::String ("-") : juce::String (pruneSources[(size_t) i]));
    }
}

INSTANTIATE_TEST_SUITE_P (AsgmKnob, RackPruning, ::testing::ValuesIn (pruneCases),
                          [] (const auto& info) { return juce::String (info.param.label).replaceCharacter (' ', '_').toStdString(); });

//==============================================================================
// "Clear" empties source and depth as one undo step, which undo restores; dismissing the menu
// or clearing an empty slot changes nothing.
TEST (AsgmKnob, ClearIsOneUndoStepOfSourceAndDepth)
{
    KnobPanelFixture f;
    f.unit().setProperty ("b1", "11100", nullptr);
    f.unit().setProperty ("b2", 40.0, nullptr);
    f.settle();
    const auto before = f.treeText();

    auto& s = f.slot (0);
    s.menuResult (0);
    EXPECT_EQ (f.treeText(), before);
    EXPECT_EQ (f.undoSteps(), 0);

    s.menuResult (1);
    EXPECT_EQ (f.unit()["b1"], juce::var (0));
    EXPECT_EQ ((double) f.unit()["b2"], 0.0);
    EXPECT_EQ (f.undoSteps(), 1);
    EXPECT_FALSE (s.isModActive());
    EXPECT_EQ (s.depthSlider.getValue(), 0.0);

    ASSERT_TRUE (f.um().undo());
    EXPECT_EQ (f.treeText(), before) << "undo restores source and depth";
    EXPECT_EQ (s.getSourceId(), 11100);
    EXPECT_EQ (s.depthSlider.getValue(), 40.0);

    ASSERT_TRUE (f.um().redo());
    EXPECT_FALSE (s.isModActive());
    f.um().clearUndoHistory();
    const auto cleared = f.treeText();
    s.menuResult (1);
    EXPECT_EQ (f.treeText(), cleared) << "clearing an empty slot changes nothing";
    EXPECT_EQ (f.undoSteps(), 0);
}

// A unit's initialisation empties every slot it is asked to.
TEST (AsgmKnob, InitEmptiesTheSlot)
{
    KnobPanelFixture f;
    f.unit().setProperty ("t3", "10100", nullptr);
    f.unit().setProperty ("t4", -60.0, nullptr);
    f.slot (4).init();
    EXPECT_EQ (f.unit()["t3"], juce::var (0));
    EXPECT_EQ ((double) f.unit()["t4"], 0.0);
    EXPECT_FALSE (f.slot (4).isModActive());
}

// Depth does not count: a slot with a source and depth 0 is active.
TEST (AsgmKnob, ActiveWithDepthZero)
{
    KnobPanelFixture f;
    f.unit().setProperty ("b5", "10100", nullptr);
    f.unit().setProperty ("b6", 0.0, nullptr);
    EXPECT_TRUE (f.slot (2).isModActive());
}

namespace
{
struct MacroCase
{
    juce::var source;
    int marked; // -1: none
};

const MacroCase macroCases[] = {
    { "20103", 3 }, { "20100", 0 }, { "20107", 7 }, { "20108", -1 }, { "20999", -1 }, { "20207", 7 },
    { "21103", -1 }, { "10100", -1 }, { 0, -1 }, { "abc", -1 },
};
} // namespace

// Macros 1 to 8 in use are marked by their last digit; other sources mark nothing.
TEST (AsgmKnob, CheckMacroAssignState)
{
    KnobPanelFixture f;
    for (const auto& c : macroCases)
    {
        f.unit().setProperty ("b1", c.source, nullptr);
        std::array<int, 8> used {};
        used[5] = 1; // already marked elsewhere: stays
        f.slot (0).checkMacroAssignState (used);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ (used[(size_t) i], i == c.marked || i == 5 ? 1 : 0) << c.source.toString().toStdString() << " element " << i;
    }
}

//==============================================================================
namespace
{
/** Points at a source's handle (or leaves it) and lets the slots hear of it; the blink timer
    itself runs on the real clock, so the wait is short. */
void pointAt (KnobPanelFixture& f, const juce::String& description, bool active = true)
{
    f.editor().handleModAssignIndicator (description, active);
    qxtest::pump (5);
}

/** Runs the blink until the slot is lit. */
void lightUp (AsgmKnob& s)
{
    for (int i = 0; i < 2 && indicatorOf (s) != 1; ++i)
        s.timerCallback (AsgmKnob::blinkTimer);
}
} // namespace

// Blink: the first toggle comes 10 ms after the indicator names the slot's source, then one
// every 350 ms; "-1" or another source stops it and sets "indicator" back to 0. An empty slot
// never blinks.
TEST (AsgmKnob, BlinksWhileTheIndicatorNamesItsSource)
{
    KnobPanelFixture f;
    f.unit().setProperty ("b1", "10100", nullptr);
    auto& s = f.slot (0);
    auto& empty = f.slot (1);

    f.editor().handleModAssignIndicator ("MA10100", true);
    ASSERT_TRUE (qxtest::pumpUntil ([&] { return s.isTimerRunning (AsgmKnob::blinkTimer); }, 500));
    if (indicatorOf (s) != 1) // the first toggle may already have come on a slow machine
        EXPECT_EQ (s.getTimerInterval (AsgmKnob::blinkTimer), 10);
    EXPECT_FALSE (empty.isTimerRunning (AsgmKnob::blinkTimer));

    lightUp (s);
    EXPECT_EQ (indicatorOf (s), 1);
    EXPECT_EQ (s.getTimerInterval (AsgmKnob::blinkTimer), 350);
    s.timerCallback (AsgmKnob::blinkTimer);
    EXPECT_EQ (indicatorOf (s), 0);
    EXPECT_EQ (s.getTimerInterval (AsgmKnob::blinkTimer), 350);
    s.timerCallback (AsgmKnob::blinkTimer);
    EXPECT_EQ (indicatorOf (s), 1);

    pointAt (f, "MA10100", false);
    EXPECT_EQ (f.editor().dragIndicatorValue.toString(), "-1");
    EXPECT_FALSE (s.isTimerRunning (AsgmKnob::blinkTimer));
    EXPECT_EQ (indicatorOf (s), 0);

    pointAt (f, "MA10100");
    lightUp (s);
    ASSERT_EQ (indicatorOf (s), 1);
    pointAt (f, "MA13100");
    EXPECT_FALSE (s.isTimerRunning (AsgmKnob::blinkTimer));
    EXPECT_EQ (indicatorOf (s), 0);

    // Emptied while lit, the slot goes dark at once.
    pointAt (f, "MA10100");
    lightUp (s);
    ASSERT_EQ (indicatorOf (s), 1);
    s.menuResult (1);
    EXPECT_EQ (indicatorOf (s), 0);
    EXPECT_FALSE (s.isTimerRunning (AsgmKnob::blinkTimer));
}

// A disabled slot ignores the indicator.
TEST (AsgmKnob, DisabledSlotDoesNotBlink)
{
    KnobPanelFixture f;
    f.unit().setProperty ("b1", "10100", nullptr);
    f.panel->setEnabled (false);
    f.editor().handleModAssignIndicator ("MA10100", true);
    f.settle();
    EXPECT_FALSE (f.slot (0).isTimerRunning (AsgmKnob::blinkTimer));
}

//==============================================================================
namespace
{
Mod_MainPanel& modSection (KnobPanelFixture& f)
{
    return f.editor().getMainPanel()->modMainPanel;
}

RackPanelBase* rackPanelOf (KnobPanelFixture& f, int id)
{
    qxtest::pumpUntil ([&] { return modSection (f).content.findPanel (id) != nullptr; });
    return modSection (f).content.findPanel (id);
}

/** A user turning the depth with the pointer over the slot. */
void turnUnderPointer (AsgmKnob& s, double depth, bool newHover)
{
    if (newHover)
        s.mouseEnter (qxtest::mouseEventOn (s.depthSlider));
    s.depthSlider.setValue (depth, juce::sendNotificationSync);
}
} // namespace

// Turning a slot's depth on an effect-unit panel scrolls the modulation rack so that the
// source's panel is in view, with twice the rack's gap beside it; once per hover, never to a
// position below 0, and not for sources the rack does not show.
TEST (AsgmKnob, RevealsTheSourcePanelOncePerHover)
{
    KnobPanelFixture f;
    auto& section = modSection (f);
    auto& view = section.viewport;
    const int lastId = qxtest::rackIds().back();
    auto* last = rackPanelOf (f, lastId);
    ASSERT_NE (last, nullptr);
    view.setViewPosition (0, 0);
    ASSERT_GT (last->getRight(), view.getViewArea().getRight()) << "the fixture's rack is wider than its view";

    f.unit().setProperty ("b1", juce::String (lastId), nullptr);
    auto& s = f.slot (0);
    turnUnderPointer (s, 20.0, true);
    const int gap = Mod_CenterContent::unitGap;
    EXPECT_EQ (view.getViewArea().getRight(), last->getRight() + 2 * gap);
    EXPECT_EQ (f.unit()["b2"], juce::var (20.0)) << "the turn itself is written";

    view.setViewPosition (0, 0);
    turnUnderPointer (s, 30.0, false);
    EXPECT_EQ (view.getViewPositionX(), 0) << "once per hover";
    turnUnderPointer (s, 35.0, true);
    EXPECT_EQ (view.getViewArea().getRight(), last->getRight() + 2 * gap);

    // A panel left of the view: its left edge lands twice the gap right of the view's.
    auto* first = rackPanelOf (f, qxtest::rackIds().front());
    f.unit().setProperty ("b1", juce::String (first->unitId), nullptr);
    turnUnderPointer (s, 40.0, true);
    EXPECT_EQ (view.getViewPositionX(), first->getX() - 2 * gap);

    // Never below 0.
    view.setViewPosition (300, 0);
    first->setTopLeftPosition (4, first->getY());
    turnUnderPointer (s, 45.0, true);
    EXPECT_EQ (view.getViewPositionX(), 0);

    // Sources the rack does not show, and panels at 0 or left of it, move nothing.
    for (int source : { 20103, 16100, 24100 })
    {
        view.setViewPosition (300, 0);
        f.unit().setProperty ("b1", juce::String (source), nullptr);
        turnUnderPointer (s, 50.0, true);
        EXPECT_EQ (view.getViewPositionX(), 300) << source;
    }
    first->setTopLeftPosition (0, first->getY());
    f.unit().setProperty ("b1", juce::String (first->unitId), nullptr);
    turnUnderPointer (s, 55.0, true);
    EXPECT_EQ (view.getViewPositionX(), 300);
}

// A slot on a modulation-source panel does not scroll the rack.
TEST (AsgmKnob, NoRevealOutsideAnEffectUnitPanel)
{
    KnobPanelFixture f;
    f.panel->isFxUnit = false;
    auto& view = modSection (f).viewport;
    view.setViewPosition (0, 0);
    f.unit().setProperty ("b1", juce::String (qxtest::rackIds().back()), nullptr);
    turnUnderPointer (f.slot (0), 20.0, true);
    EXPECT_EQ (view.getViewPositionX(), 0);
}

//==============================================================================
namespace
{
struct BadSourceCase
{
    const char* label;
    juce::var stored;
    bool active;
    juce::String shown; // "modsrc"
};

const BadSourceCase badSources[] = {
    { "letters", "abc", false, "-" },
    { "negative", "-5", false, "-" },
    { "typographic minus", juce::String (juce::CharPointer_UTF8 ("\xe2\x88\x92" "5")), false, "-" },
    { "empty", "", false, "-" },
    { "huge text", "1e30", true, "2147483647" },
    { "huge number", 1.0e30, true, "2147483647" },
    { "int max", 2147483647, true, "2147483647" },
    { "not a number", std::numeric_limits<double>::quiet_NaN(), false, "-" },
    { "unknown type", "99100", true, "99100" },
    { "never in the rack", "14105", true, "14105" },
};

class BadSource : public ::testing::TestWithParam<BadSourceCase>
{
};
} // namespace

// A state with an unusable source shows a defined slot and writes nothing: not on opening, not
// on a refresh, not when the pointer names it. Only a change of the rack's list empties a
// source that is not in the rack.
TEST_P (BadSource, ShowsADefinedSlotAndWritesNothing)
{
    const auto& c = GetParam();
    KnobPanelFixture f ([&c] (AudioPluginAudioProcessor& p) {
        auto unit = p.masterTree.getChildWithName ("F" + juce::String (qxtest::utilityId));
        unit.setProperty ("b1", c.stored, nullptr);
        unit.setProperty ("b2", 30.0, nullptr);
        // Once its start-up is over (a second after it was made) the processor tells an open
        // editor that the rack's list changed, and a bound knob then empties a source that is not
        // in the rack, as on any change of the list. The editor opens after that signal, as a
        // host opens it on a running plug-in: on a slow machine it would otherwise reach the knob
        // while the test still reads the slot.
        auto& sources = p.masterData.modSrcData;
        EXPECT_TRUE (qxtest::pumpUntil ([&sources] { return ! sources.isListUpdatePending() && ! sources.listChangedGui.isRaised(); }, 30000));
    });
    ASSERT_TRUE (f.bound);
    auto& s = f.slot (0);
    EXPECT_EQ (s.isModActive(), c.active);
    EXPECT_EQ (modsrcOf (s), c.shown);
    EXPECT_EQ (s.depthSlider.getValue(), c.active ? 30.0 : 0.0);
    if (c.active)
        EXPECT_NO_THROW (s.depthSlider.getTextFromValue (30.0));

    const auto before = f.treeText();
    f.editor().refreshValue = 1 - f.editor().refreshValue.toString().getIntValue();
    f.editor().handleModAssignIndicator ("MA" + c.stored.toString(), true);
    f.settle();
    f.panel->knobPanel.timerCallback();
    EXPECT_EQ (f.treeText(), before);
    EXPECT_EQ (f.undoSteps(), 0);

    f.signalRackList();
    EXPECT_FALSE (s.isModActive()) << "no such unit in the rack";
    if (c.active)
        EXPECT_EQ (f.unit()["b1"], juce::var (0));
}

INSTANTIATE_TEST_SUITE_P (AsgmKnob, BadSource, ::testing::ValuesIn (badSources),
                          [] (const auto& info) { return juce::String (info.param.label).replaceCharacter (' ', '_').toStdString(); });

namespace
{
struct BadDepthCase
{
    const char* label;
    juce::var stored;
    double shown;
};

const BadDepthCase badDepths[] = {
    { "not a number", std::numeric_limits<double>::quiet_NaN(), 0.0 },
    { "huge", 1.0e9, 100.0 },
    { "huge negative", -1.0e9, -100.0 },
    { "text", "abc", 0.0 },
    { "text number", "12.4", 12.0 },
};

class BadDepth : public ::testing::TestWithParam<BadDepthCase>
{
};
} // namespace

// An unusable depth shows held to the slot's range, or 0, and is never written back by showing.
TEST_P (BadDepth, ShowsAHeldDepthAndWritesNothing)
{
    const auto& c = GetParam();
    KnobPanelFixture f ([&c] (AudioPluginAudioProcessor& p) {
        auto unit = p.masterTree.getChildWithName ("F" + juce::String (qxtest::utilityId));
        unit.setProperty ("b1", "10100", nullptr);
        unit.setProperty ("b2", c.stored, nullptr);
    });
    const auto before = f.treeText();
    auto& s = f.slot (0);
    EXPECT_EQ (s.depthSlider.getValue(), c.shown);
    EXPECT_TRUE (s.depthSlider.getTextFromValue (s.depthSlider.getValue()).startsWith ("LFO1: "));
    f.editor().refreshValue = 1 - f.editor().refreshValue.toString().getIntValue();
    f.settle();
    EXPECT_EQ (f.treeText(), before);

    // Clearing is a user's act: then depth 0 is written with the source.
    s.menuResult (1);
    EXPECT_EQ ((double) f.unit()["b2"], 0.0);
}

INSTANTIATE_TEST_SUITE_P (AsgmKnob, BadDepth, ::testing::ValuesIn (badDepths),
                          [] (const auto& info) { return juce::String (info.param.label).replaceCharacter (' ', '_').toStdString(); });

// An empty slot whose tree holds a depth opens with its tree unchanged and shows depth 0, also
// through a refresh and through undo and redo of other edits; assigning a source shows the
// stored depth again.
TEST (AsgmKnob, EmptySlotWithADepthOpensUnchanged)
{
    KnobPanelFixture f ([] (AudioPluginAudioProcessor& p) {
        auto unit = p.masterTree.getChildWithName ("F" + juce::String (qxtest::utilityId));
        unit.setProperty ("b2", 37.0, nullptr);
        unit.setProperty ("t4", -12.0, nullptr);
    });
    const auto opened = f.treeText();
    EXPECT_TRUE (opened.contains ("b2=\"37.0\"") || opened.contains ("b2=\"37\""));
    EXPECT_EQ (f.slot (0).depthSlider.getValue(), 0.0);
    EXPECT_EQ (f.slot (4).depthSlider.getValue(), 0.0);
    f.editor().refreshValue = 1 - f.editor().refreshValue.toString().getIntValue();
    f.settle();
    EXPECT_EQ (f.treeText(), opened);

    // A depth arriving by undo, while the slot is empty, still shows as 0 and is not rewritten.
    f.unit().setProperty ("b2", 55.0, &f.um());
    f.um().beginNewTransaction();
    ASSERT_TRUE (f.um().undo());
    f.settle();
    EXPECT_EQ (f.slot (0).depthSlider.getValue(), 0.0);
    EXPECT_EQ (f.treeText(), opened);

    qxtest::dropOnto (f.slot (0), "MA10100");
    EXPECT_EQ (f.slot (0).depthSlider.getValue(), 37.0);
}

// An empty slot has no depth to edit: presses, drags, double-clicks and the wheel change
// nothing. An assigned slot takes them, each a write through the undo manager.
TEST (AsgmKnob, EmptySlotTakesNoDepthEdits)
{
    KnobPanelFixture f;
    f.unit().setProperty ("b2", 0.0, nullptr);
    f.settle();
    auto& s = f.slot (0).depthSlider;
    s.setBounds (0, 0, 16, 15);
    const auto before = f.treeText();
    juce::MouseWheelDetails wheel {};
    wheel.deltaY = 0.5f;
    const auto press = qxtest::mouseEventOn (s, juce::ModifierKeys::leftButtonModifier);
    s.mouseDown (press);
    s.mouseDrag (press);
    s.mouseUp (press);
    s.mouseWheelMove (qxtest::mouseEventOn (s), wheel);
    s.mouseDoubleClick (press);
    EXPECT_EQ (f.treeText(), before);
    EXPECT_EQ (f.undoSteps(), 0);

    qxtest::dropOnto (f.slot (0), "MA10100");
    s.mouseWheelMove (qxtest::mouseEventOn (s), wheel);
    EXPECT_GT ((double) f.unit()["b2"], 0.0) << "the wheel turns an assigned slot's depth";
    s.mouseDoubleClick (press);
    EXPECT_EQ ((double) f.unit()["b2"], 0.0) << "a double-click returns it to 0";
}

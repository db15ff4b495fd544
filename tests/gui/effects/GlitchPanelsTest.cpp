/*
 * Exercises the four glitch effect panels, types 44 to 47, by comparing three views of one unit:
 * its stored properties, the widgets that show them, and the settings of the engine that plays it.
 * Small helpers hide the differences between the panel classes, so that most tests run one body
 * over the four types. Gestures are sent as mouse events straight to the widgets, then read back
 * from the tree and the engine. Undo checks open a new transaction before they read the step
 * count, and checks of delayed work let the fixture settle first.
 */
#include <limits>

#include <gtest/gtest.h>

#include "../rack/PanelFixture.h"
#include "effects/SliceLoopEngine.h"
#include "effects/TapeStpEngine.h"
#include "effects/TrigEnvEngine.h"
#include "gui/effects/FX_RepeatPnl.h"
#include "gui/effects/FX_ReversePnl.h"
#include "gui/effects/FX_TapeStpPnl.h"
#include "gui/effects/FX_TrigEnvPnl.h"

using qxtest::PanelFixture;

namespace
{
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

/** The engine of a unit in lane 0 once the lane runs it (audio is rendered until it does). */
QxFxEngineBase* engineOf (PanelFixture& f, int unitId)
{
    // The number of rounds is bounded, so a unit that never starts ends in nullptr and a failed
    // assertion in the caller instead of an endless loop.
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        // The lane is walked afresh in each round, because the unit may join it only after some
        // audio has been rendered.
        auto& lane = f.processor().getEngine().getLane (0);
        // The walk has no count to compare with: the first null entry ends it.
        for (int i = 0; auto* unit = lane.getActiveUnit (i); ++i)
            if (unit->getUnitId() == unitId)
                return unit;
        // Rendering and settling alternate, so that both the audio side and the message side can
        // make progress between two looks at the lane.
        f.runAudio (1);
        PanelFixture::settle (1);
    }
    return nullptr;
}

/** The trigger letter of each type, and whether its trigger latches. */
char triggerOf (int type) { return type == 44 ? 'd' : (type == 47 ? 'h' : 'j'); }

MBtnPanel& triggerPanel (FX_UnitPanelBase& p)
{
    // Reverse and Repeat share this base class, so one cast covers types 45 and 46.
    if (auto* s = dynamic_cast<FX_SliceLoopPnl*> (&p))
        return s->trigBtnPnl;
    if (auto* t = dynamic_cast<FX_TapeStpPnl*> (&p))
        return t->trigBtnPnl;
    // The cast to a reference throws std::bad_cast for a panel of another class, so a wrong type
    // cannot yield a dangling trigger.
    return dynamic_cast<FX_TrigEnvPnl&> (p).trigBtnPnl;
}

/** Every knob panel of a panel, in the order of its letters. */
std::vector<MKnobPanel*> knobsOf (FX_UnitPanelBase& p)
{
    // The pointers refer to members of the panel, so the list must not be used after the panel is
    // gone.
    std::vector<MKnobPanel*> knobs;
    if (auto* s = dynamic_cast<FX_SliceLoopPnl*> (&p))
        for (auto& k : s->knobPnls)
            knobs.push_back (&k);
    else if (auto* t = dynamic_cast<FX_TapeStpPnl*> (&p))
        knobs.push_back (&t->timeKnobPnl);
    else if (auto* e = dynamic_cast<FX_TrigEnvPnl*> (&p))
        for (auto& k : e->knobPnls)
            knobs.push_back (&k);
    // A panel of another class gives an empty list. Callers take front() or back() without a
    // check, so a new panel type needs its own branch here first.
    return knobs;
}

/** What a panel shows: every control's value or state and every knob's text, as one text. */
juce::String display (FX_UnitPanelBase& p)
{
    juce::String out;
    // The numbers are cast to int so that the toggle states print as 0 or 1.
    out << "power " << (int) p.titleBar.powerButton.getToggleState() << " trigger " << (int) triggerPanel (p).button.getToggleState();
    for (auto* k : knobsOf (p))
        out << " | " << k->knob.getValue() << " " << k->knob.getTextFromValue (k->knob.getValue());
    // Value and text are both recorded: two values may round to the same text, and the same value
    // may read differently when the panel formats it in another way.
    auto slider = [&out] (juce::Slider& s) { out << " | " << s.getValue() << " " << s.getTextFromValue (s.getValue()); };
    if (auto* s = dynamic_cast<FX_SliceLoopPnl*> (&p))
    {
        out << " sync " << (int) s->syncBtn.getToggleState();
        slider (s->hpSlider);
        slider (s->lpSlider);
    }
    else if (auto* t = dynamic_cast<FX_TapeStpPnl*> (&p))
        out << " sync " << (int) t->syncBtn.getToggleState();
    else if (auto* e = dynamic_cast<FX_TrigEnvPnl*> (&p))
    {
        slider (e->shapeSlider);
        slider (e->gainSlider);
    }
    return out;
}

/** A knob turned by a synthesized drag upwards. */
void dragUp (juce::Slider& knob, float pixels)
{
    // Y grows downwards in JUCE, so the drag goes from the centre to the centre minus the given
    // pixels. A drag of 40 ends 40 pixels above the start, which may lie outside the knob.
    const auto at = knob.getLocalBounds().getCentre().toFloat();
    // Press, drag and release must come in this order to make one complete gesture, which the
    // callers count as one undo step.
    knob.mouseDown (PanelFixture::event (knob, at, juce::ModifierKeys::leftButtonModifier));
    knob.mouseDrag (PanelFixture::event (knob, at.translated (0.0f, -pixels), juce::ModifierKeys::leftButtonModifier));
    // The release is sent at the end position and without the button modifier, since the button is
    // no longer down.
    knob.mouseUp (PanelFixture::event (knob, at.translated (0.0f, -pixels)));
}

juce::String xmlOf (const juce::ValueTree& t) { return t.toXmlString(); } // as text: a NaN never equals itself
} // namespace

//==============================================================================
// The factory builds the four panels with their row's title, width and preset extension.
TEST (GlitchPanels, FactoryRows)
{
    PanelFixture f;
    struct Row
    {
        int type;
        const char* title;
        const char* ext;
        int width;
    };
    for (const auto& r : { Row { 44, "TAPE STOP", ".fxtape", 89 }, Row { 45, "REVERSE", ".fxrvrs", 262 },
                           Row { 46, "REPEAT", ".fxrpt", 262 }, Row { 47, "ENVTRIG", ".fxtenv", 262 } })
    {
        auto* p = f.add (r.type);
        ASSERT_NE (p, nullptr) << r.type;
        EXPECT_EQ (p->getTitle(), r.title);
        EXPECT_EQ (p->presetExt, r.ext);
        EXPECT_EQ (p->getPnlW(), r.width);
        // The fixture's add has to leave the panel at the width the row asks for, without a
        // further layout call.
        EXPECT_EQ (p->getWidth(), r.width) << "laid out at its own width";
        EXPECT_EQ (p->titleBar.srcHandle.description, "FX" + juce::String (p->unitId));
    }
    // The first unit of a type gets the id type x 1000 + 100, so type 44 is found under 44100. The
    // casts tell Reverse from Repeat, which share a base class and a width.
    EXPECT_NE (dynamic_cast<FX_TapeStpPnl*> (f.panel (44100)), nullptr);
    EXPECT_NE (dynamic_cast<FX_ReversePnl*> (f.panel (45100)), nullptr);
    EXPECT_NE (dynamic_cast<FX_RepeatPnl*> (f.panel (46100)), nullptr);
    EXPECT_NE (dynamic_cast<FX_TrigEnvPnl*> (f.panel (47100)), nullptr);
    EXPECT_EQ (dynamic_cast<FX_ReversePnl*> (f.panel (45100))->trigBtnPnl.button.getProperties()["svgname"].toString(), "reverse");
    EXPECT_EQ (dynamic_cast<FX_RepeatPnl*> (f.panel (46100))->trigBtnPnl.button.getProperties()["svgname"].toString(), "repeat");
    EXPECT_EQ (dynamic_cast<FX_TrigEnvPnl*> (f.panel (47100))->trigBtnPnl.button.getProperties()["svgname"].toString(), "trig");
    EXPECT_EQ (dynamic_cast<FX_ReversePnl*> (f.panel (45100))->knobPnls[2].knob.getTooltip(), "ontrols the output volume.");
    EXPECT_EQ (dynamic_cast<FX_RepeatPnl*> (f.panel (46100))->knobPnls[2].knob.getTooltip(), "Controls the output volume.");
}

//==============================================================================
struct TreeCase
{
    int type;
    // The pairs are compared exactly as doubles. Fractions are therefore written as float
    // literals: 0.4f widens to 0.4000000059604645, which is what a stored float reads back as,
    // while 0.4 would not match.
    std::vector<std::pair<const char*, double>> afterInitialize; // a unit added from the rack
    std::vector<std::pair<const char*, double>> afterEmptyBind;  // a restored unit with an empty child
};

class GlitchTrees : public ::testing::TestWithParam<TreeCase>
{
};

// A new unit takes the panel's defaults ("sync" on; Env Trig "Shape" and "Gain" in the middle);
// a restored unit with an empty child gets, without undo, what its engine plays without them.
TEST_P (GlitchTrees, InitializeAndEmptyChild)
{
    const auto& c = GetParam();
    PanelFixture f;
    auto* p = f.add (c.type);
    ASSERT_NE (p, nullptr);
    const auto added = f.unit (p->unitId);
    // A property that is absent also reads as 0, so an expected 0 accepts both a stored zero and a
    // missing one.
    for (const auto& [name, value] : c.afterInitialize)
        EXPECT_EQ ((double) added[name], value) << c.type << " " << name;
    const char t = triggerOf (c.type);
    // Slots 1 to 6 of the trigger letter have to start empty. Slot 0 holds the trigger's own state
    // and is covered by the lists of the cases.
    for (int slot = 1; slot <= 6; ++slot)
        EXPECT_EQ ((double) added[juce::Identifier (juce::String::charToString (t) + juce::String (slot))], 0.0) << slot;

    // Without a new transaction, a stray write during the restore could join the step of the add
    // above and leave the count unchanged.
    f.um().beginNewTransaction();
    const int steps = f.undoSteps();
    // The added unit already holds the id ending in 100, so the restored one takes the next, for
    // example 46200 beside 46100.
    const int id = c.type * 1000 + 200;
    auto* restored = f.restore (id, {});
    ASSERT_NE (restored, nullptr);
    PanelFixture::settle();
    // A ValueTree refers to shared data, so this one handle also shows the values that
    // initialize() writes further down.
    const auto unit = f.unit (id);
    for (const auto& [name, value] : c.afterEmptyBind)
        EXPECT_EQ ((double) unit[name], value) << c.type << " " << name;
    // Filling the empty child must not be undoable, or the user's first undo would strip a freshly
    // loaded unit of its values.
    EXPECT_EQ (f.undoSteps(), steps);

    // "Initialize" on a unit that is already on writes no "a".
    f.um().beginNewTransaction();
    // The unit moves here from the second list to the first. For type 46, "b" goes from 0 to 1.
    restored->initialize();
    EXPECT_EQ ((int) unit["a"], 1);
    for (const auto& [name, value] : c.afterInitialize)
        EXPECT_EQ ((double) unit[name], value) << "initialize " << c.type << " " << name;
}

// The two lists of a case differ where a new unit and a bare restored one differ. Type 47 starts
// with "f" and "g" at 0.5 when added, but at 1 and 0 when bound to an empty child. Properties left
// out of a list are not checked, as with "c0" in the second list of type 45.
INSTANTIATE_TEST_SUITE_P (
    Glitch, GlitchTrees,
    ::testing::Values (
        TreeCase { 46,
                   { { "a", 1 }, { "b", 1 }, { "c0", 0.4f }, { "d0", 0.5f }, { "e0", 0.5f }, { "f0", 1.0f }, { "g0", 0.5f }, { "h", 0 },
                     { "i", 1 }, { "j0", 0 }, { "z", 0 } },
                   { { "a", 1 }, { "b", 0 }, { "c0", 0.4f }, { "h", 0 }, { "i", 1 }, { "j0", 0 } } },
        TreeCase { 45,
                   { { "a", 1 }, { "b", 1 }, { "c0", 0.4f }, { "d0", 0.5f }, { "e0", 0.5f }, { "f0", 1.0f }, { "g0", 0.5f }, { "h", 0 },
                     { "i", 1 }, { "j0", 0 } },
                   { { "a", 1 }, { "b", 0 }, { "j0", 0 } } },
        TreeCase { 44, { { "a", 1 }, { "b", 1 }, { "c0", 0.5f }, { "d0", 0 }, { "z", 0 } }, { { "a", 1 }, { "b", 0 }, { "c0", 0.5f }, { "d0", 0 } } },
        TreeCase { 47,
                   { { "a", 1 }, { "b0", 0 }, { "c0", 0.25f }, { "d0", 0.5f }, { "e0", 1 }, { "f", 0.5f }, { "g", 0.5f }, { "h0", 0 } },
                   { { "a", 1 }, { "b0", 0 }, { "c0", 0.25f }, { "f", 1 }, { "g", 0 }, { "h0", 0 } } }));

//==============================================================================
// A knob turned by the mouse and the trigger reach the unit's engine through the processor;
// each gesture is one undo step, and undo takes it back.
TEST (GlitchPanels, GesturesReachTheSound)
{
    // One fixture serves the four types, so the units gather in one rack and the step counts are
    // always taken relative to the moment before a gesture.
    PanelFixture f;
    for (int type : { 44, 45, 46, 47 })
    {
        auto* p = f.add (type);
        ASSERT_NE (p, nullptr);
        const int id = p->unitId;
        // The engine has to be running before the gestures, because its settings are read right
        // after them.
        auto* engine = engineOf (f, id);
        ASSERT_NE (engine, nullptr) << type;
        auto* knob = knobsOf (*p).front();
        // A property name is the parameter's letter followed by a slot number. The engine is asked
        // by letter alone, while the tree needs the "0" slot that holds the base value.
        const char letter = knob->paramName[0];

        f.um().beginNewTransaction();
        int steps = f.undoSteps();
        const double before = knob->knob.getValue();
        dragUp (knob->knob, 40.0f);
        const double turned = f.unit (id)[juce::Identifier (knob->paramName + "0")];
        EXPECT_GT (turned, before) << type;
        // The tree keeps a double and the engine a float, so the value is narrowed before the
        // comparison.
        EXPECT_FLOAT_EQ (engine->getSettings().param (letter).base.load(), (float) turned) << type;
        EXPECT_EQ (f.undoSteps(), steps + 1);

        // The press needs a step of its own. If it joined the step of the drag, the first undo
        // below would take back the knob as well.
        f.um().beginNewTransaction();
        steps = f.undoSteps();
        const char t = triggerOf (type);
        const juce::Identifier trig (juce::String::charToString (t) + "0");
        auto& button = triggerPanel (*p).button;
        const auto centre = button.getLocalBounds().getCentre().toFloat();
        button.mouseDown (PanelFixture::event (button, centre, juce::ModifierKeys::leftButtonModifier));
        if (type == 47)
        {
            // Momentary: on while held, and the engine fires once.
            EXPECT_EQ ((int) f.unit (id)[trig], 1);
            // Audio is rendered before the release, so that the engine meets the trigger while it
            // is on and the envelope has left zero.
            f.runAudio (2);
            EXPECT_GT (static_cast<TrigEnvEngine*> (engine)->getEnvelope().value, 0.0f);
            button.mouseUp (PanelFixture::event (button, centre));
            EXPECT_EQ ((int) f.unit (id)[trig], 0);
            EXPECT_FALSE (button.getToggleState());
        }
        else
        {
            // Latched: stays on after the release, and the unit plays its stop or loop.
            button.mouseUp (PanelFixture::event (button, centre));
            EXPECT_EQ ((int) f.unit (id)[trig], 1) << type;
            EXPECT_TRUE (button.getToggleState());
            EXPECT_FLOAT_EQ (engine->getSettings().param (t).base.load(), 1.0f);
            // The engine gets time to act on the latched trigger before its stop time or loop
            // state is read.
            f.runAudio (60);
            if (type == 44)
            {
                // Synced: the note value the knob shows, at 120 bpm (a whole note lasts 2 s).
                const auto note = knob->knob.getTextFromValue (turned);
                // The fraction in the text is turned into a number: "1/4" gives 1 / 4 = 0.25, and
                // 0.25 x 2 s is a stop time of 0.5 s. The text is read rather than the value, so
                // the check ties what the user sees to what is played.
                const float whole = (float) note.upToFirstOccurrenceOf ("/", false, false).getIntValue()
                                    / (float) note.fromFirstOccurrenceOf ("/", false, false).getIntValue();
                EXPECT_NEAR (static_cast<TapeStpEngine*> (engine)->getStopTime(), whole * 2.0f, 0.001f) << note;
            }
            else
                EXPECT_TRUE (static_cast<SliceLoopEngine*> (engine)->isLooping()) << type;
        }
        // For Env Trig the press writes 1 and the release writes 0, and both writes have to share
        // one step.
        EXPECT_EQ (f.undoSteps(), steps + 1) << "press and release are one gesture";

        // Undo runs backwards through the gestures: the first call takes back the trigger, the
        // second the knob.
        f.undo();
        EXPECT_EQ ((int) f.unit (id)[trig], 0) << type;
        EXPECT_FALSE (button.getToggleState());
        f.undo();
        EXPECT_EQ ((double) f.unit (id)[juce::Identifier (knob->paramName + "0")], before) << type;
        // The widget has to follow the tree on undo, not only the stored value.
        EXPECT_EQ (knob->knob.getValue(), before);
    }
}

// A unit reloaded from its stored child shows the same as before.
TEST (GlitchPanels, ReloadShowsTheSame)
{
    for (int type : { 44, 45, 46, 47 })
    {
        // Only this copy and this text leave the inner scope. The first fixture is gone before the
        // second one is built, so no live state can make the two displays agree.
        juce::ValueTree stored;
        juce::String shown;
        {
            PanelFixture f;
            auto* p = f.add (type);
            ASSERT_NE (p, nullptr);
            // The last knob is moved and the power switched off, so that the unit differs from its
            // defaults. A reload that merely showed the defaults would fail.
            dragUp (knobsOf (*p).back()->knob, 25.0f);
            PanelFixture::click (p->titleBar.powerButton);
            // A plain ValueTree would share its data with the fixture's tree, while createCopy()
            // makes an independent one.
            stored = f.unit (p->unitId).createCopy();
            shown = display (*p);
        }
        PanelFixture g;
        auto* p = g.restore (type * 1000 + 100, {});
        ASSERT_NE (p, nullptr);
        auto child = g.unit (type * 1000 + 100);
        // The unit is first restored with an empty child and then overwritten.
        // copyPropertiesFrom() also removes properties that the source lacks, so no filled default
        // stays behind.
        child.copyPropertiesFrom (stored, nullptr);
        g.rack().recallModuleState();
        // The panel is looked up again after the recall, because the earlier pointer may no longer
        // be the unit's panel.
        p = g.panel (type * 1000 + 100);
        ASSERT_NE (p, nullptr);
        p->undoRedoTrigged();
        EXPECT_EQ (display (*p), shown) << type;
    }
}

//==============================================================================
// Switching off by a click disables the controls and hides the labels. It releases the latched
// triggers in the same undo step as "a"; the Env Trig trigger stays as it is.
TEST (GlitchPanels, PowerRules)
{
    PanelFixture f;
    for (int type : { 44, 45, 46, 47 })
    {
        auto* p = f.add (type);
        ASSERT_NE (p, nullptr);
        const int id = p->unitId;
        const juce::Identifier trig (juce::String::charToString (triggerOf (type)) + "0");
        auto& trigger = triggerPanel (*p);
        // A click on the momentary trigger would end with its release and leave 0, so the held
        // state is written straight into the tree, without undo.
        if (type == 47)
            f.unit (id).setProperty (trig, 1, nullptr); // held
        else
            PanelFixture::click (trigger.button);
        // The checks below mean something only if the trigger is on at this point.
        ASSERT_EQ ((int) f.unit (id)[trig], 1);

        f.um().beginNewTransaction();
        const int steps = f.undoSteps();
        PanelFixture::click (p->titleBar.powerButton);
        EXPECT_EQ ((int) f.unit (id)["a"], 0);
        // The latched types drop to 0, while type 47 keeps its 1, because its trigger follows the
        // hold and not the power switch.
        EXPECT_EQ ((int) f.unit (id)[trig], type == 47 ? 1 : 0) << type;
        // Two properties change for the latched types, yet a single undo has to bring both back.
        EXPECT_EQ (f.undoSteps(), steps + 1) << type;
        EXPECT_FALSE (trigger.isEnabled());
        for (auto* k : knobsOf (*p))
            EXPECT_FALSE (k->isEnabled());
        if (auto* s = dynamic_cast<FX_SliceLoopPnl*> (p))
        {
            // The states are joined with "or", so a single control left enabled is enough to fail
            // the check.
            EXPECT_FALSE (s->syncBtn.isEnabled() || s->hpSlider.isEnabled() || s->lpSlider.isEnabled());
            EXPECT_FALSE (s->labelPath.isVisible());
        }
        if (auto* t = dynamic_cast<FX_TapeStpPnl*> (p))
        {
            EXPECT_FALSE (t->syncBtn.isEnabled());
        }
        if (auto* e = dynamic_cast<FX_TrigEnvPnl*> (p))
        {
            EXPECT_FALSE (e->shapeSlider.isEnabled() || e->gainSlider.isEnabled());
            EXPECT_FALSE (e->labelPath.isVisible() || e->envDisp.isVisible());
        }

        f.undo();
        EXPECT_EQ ((int) f.unit (id)["a"], 1);
        EXPECT_EQ ((int) f.unit (id)[trig], 1) << "one step brings both back";
        EXPECT_TRUE (trigger.isEnabled());
        for (auto* k : knobsOf (*p))
            EXPECT_TRUE (k->isEnabled());

        // Switching on again does not fire the trigger.
        PanelFixture::click (p->titleBar.powerButton);
        // The first click switches off and releases a latched trigger, the second switches on. The
        // trigger must then still be 0 for types 44 to 46, while type 47 keeps its 1 throughout.
        PanelFixture::click (p->titleBar.powerButton);
        EXPECT_EQ ((int) f.unit (id)["a"], 1);
        EXPECT_EQ ((int) f.unit (id)[trig], type == 47 ? 1 : 0);
    }
}

// Opening a unit that is off with its trigger stored on, the delayed power refresh and an undo
// only disable the controls: nothing is written and no undo step appears.
TEST (GlitchPanels, PowerRefreshWritesNothing)
{
    PanelFixture f;
    for (int type : { 44, 45, 46, 47 })
    {
        const int id = type * 1000 + 100;
        // The name is kept in a variable because toRawUTF8() points into the string, which has to
        // live until the restore has used it.
        const auto trig = juce::String::charToString (triggerOf (type)) + "0";
        auto* p = f.restore (id, { { "a", 0 }, { trig.toRawUTF8(), 1 } });
        ASSERT_NE (p, nullptr);
        // The snapshot is taken after the restore, since binding may fill in missing properties.
        // Only writes that come later count as a difference.
        const auto before = xmlOf (f.unit (id));
        PanelFixture::settle (60); // the 300 ms refresh, shortened
        p->undoRedoTrigged();
        EXPECT_EQ (xmlOf (f.unit (id)), before) << type;
        // The count is compared with 0 and not with an earlier value: restoring adds no step, so
        // the history stays empty across the four types.
        EXPECT_EQ (f.undoSteps(), 0) << type;
        EXPECT_TRUE (triggerPanel (*p).button.getToggleState()) << "shown as stored";
        EXPECT_FALSE (triggerPanel (*p).isEnabled());
    }
}

//==============================================================================
// Bad values in a restored unit: a defined display, nothing written, no undo step, no trigger
// fired by opening the editor.
struct BadCase
{
    // Goes into the failure messages only. Labels may repeat, as "knob abc" and "missing h" do for
    // two types each.
    const char* label;
    int type;
    // A juce::var can hold a number, NaN or text, so the tree can be filled with values of the
    // wrong kind.
    std::vector<std::pair<const char*, juce::var>> props;
};

class GlitchBadInput : public ::testing::TestWithParam<BadCase>
{
};

TEST_P (GlitchBadInput, DefinedDisplayNoWrite)
{
    const auto& c = GetParam();
    PanelFixture f;
    const int id = c.type * 1000 + 100;
    // The child is built by hand and put into the tree before the order is restored, so that the
    // panel meets the bad values from its first binding on.
    juce::ValueTree child ("F" + juce::String (id));
    for (const auto& [name, value] : c.props)
        child.setProperty (name, value, nullptr);
    f.tree().appendChild (child, nullptr);
    f.restoreOrder ("FX:" + juce::String (id));
    auto* p = f.panel (id);
    ASSERT_NE (p, nullptr) << c.label;
    // Taken once the panel is open, so that properties added by binding are not counted. The bad
    // values are part of the text and must still be there, unchanged, at the end.
    const auto filled = xmlOf (f.unit (id));
    // Each occasion for a late write is passed in turn: the delayed power refresh, the refresh
    // after an undo, rendered audio, and the messages that audio may have caused.
    PanelFixture::settle (60);
    p->undoRedoTrigged();
    f.runAudio (8);
    PanelFixture::settle();
    EXPECT_EQ (xmlOf (f.unit (id)), filled) << c.label;
    EXPECT_EQ (f.undoSteps(), 0) << c.label;

    for (auto* k : knobsOf (*p))
    {
        const double v = k->knob.getValue();
        // NaN fails both comparisons, so the range check also rejects a knob that shows NaN.
        EXPECT_TRUE (v >= 0.0 && v <= 1.0) << c.label;
        EXPECT_TRUE (k->knob.getTextFromValue (v).isNotEmpty());
    }
    if (auto* s = dynamic_cast<FX_SliceLoopPnl*> (p))
    {
        EXPECT_TRUE (s->hpSlider.getValue() >= 0.0 && s->hpSlider.getValue() <= 1.0);
        // The lookup renders audio until the unit runs, so a stored trigger has had its chance to
        // start a loop. The cases with "j0" at 1 and "a" at 0 depend on this.
        auto* engine = dynamic_cast<SliceLoopEngine*> (engineOf (f, id));
        ASSERT_NE (engine, nullptr);
        EXPECT_FALSE (engine->isLooping()) << c.label;
    }
    const auto image = PanelFixture::paint (*p, 1.0f);
    EXPECT_TRUE (PanelFixture::isDrawn (image));
}

// The cases cover a trigger stored on in a unit that is off, a switch that is neither 0 nor 1,
// knobs below 0, above 1 or holding text, and units with most of their properties absent.
INSTANTIATE_TEST_SUITE_P (
    Glitch, GlitchBadInput,
    ::testing::Values (BadCase { "repeat trigger on while off", 46, { { "a", 0 }, { "j0", 1 } } },
                       BadCase { "reverse trigger on while off", 45, { { "a", 0 }, { "j0", 1 } } },
                       BadCase { "tape trigger on while off", 44, { { "a", 0 }, { "d0", 1 } } },
                       BadCase { "env trigger on while off", 47, { { "a", 0 }, { "h0", 1 } } },
                       BadCase { "sync 7", 46, { { "b", 7 } } }, BadCase { "sync nan", 44, { { "b", notANumber } } },
                       BadCase { "knob -1", 45, { { "c0", -1 }, { "d0", -1 } } }, BadCase { "knob 2", 47, { { "b0", 2 }, { "e0", 2 } } },
                       BadCase { "knob abc", 44, { { "c0", "abc" } } }, BadCase { "knob abc", 47, { { "d0", "abc" }, { "f", "abc" } } },
                       BadCase { "missing h", 46, { { "a", 1 }, { "i", 0.3 } } }, BadCase { "missing h", 47, { { "a", 1 }, { "b0", 0.2 } } }));

// Hostile values show as the engine reads them: "b" 7 is on, NaN the engine's default (off).
TEST (GlitchPanels, HostileSwitchesShowWhatTheEngineReads)
{
    PanelFixture f;
    // Out-of-range numbers go to the nearest end of 0 to 1: the knob with 2 shows 1, and the
    // slider with -1 shows 0.
    auto* on = dynamic_cast<FX_RepeatPnl*> (f.restore (46100, { { "b", 7 }, { "c0", 2 }, { "h", -1 } }));
    auto* fallback = dynamic_cast<FX_TapeStpPnl*> (f.restore (44100, { { "b", notANumber }, { "c0", "abc" } }));
    ASSERT_TRUE (on != nullptr && fallback != nullptr);
    EXPECT_TRUE (on->syncBtn.getToggleState());
    EXPECT_EQ (on->knobPnls[0].knob.getValue(), 1.0);
    EXPECT_EQ (on->hpSlider.getValue(), 0.0);
    EXPECT_FALSE (fallback->syncBtn.getToggleState());
    EXPECT_EQ (f.undoSteps(), 0);
}

//==============================================================================
// Layouts inside a given content area (theme margin 4, knob row 52).
TEST (GlitchPanels, RepeatLayout)
{
    PanelFixture f;
    auto* p = dynamic_cast<FX_RepeatPnl*> (f.add (46));
    ASSERT_NE (p, nullptr);
    // The area is set by hand and laid out directly, so the expected numbers do not depend on the
    // panel's real size or title bar.
    p->contentArea = { 0, 0, 200, 120 };
    p->layoutContent();
    using R = juce::Rectangle<int>;
    // The margin leaves 4 to 196 across and 4 to 116 down. The knob row starts at 116 - 52 = 64,
    // and the knobs are 56 wide with a step of 58: 4, 62, 120, 178.
    EXPECT_EQ (p->knobPnls[0].getBounds(), R (4, 64, 56, 52));
    EXPECT_EQ (p->knobPnls[1].getBounds(), R (62, 64, 56, 52));
    EXPECT_EQ (p->knobPnls[2].getBounds(), R (120, 64, 56, 52));
    // The fourth knob would end at 234, but the content ends at 196, so its width is cut to 18.
    EXPECT_EQ (p->knobPnls[3].getBounds(), R (178, 64, 18, 52));
    EXPECT_EQ (p->knobPnls[4].getBounds(), R (135, 22, 57, 0));
    EXPECT_EQ (p->trigBtnPnl.getBounds(), R (58, 16, 17, 5));
    EXPECT_EQ (p->syncBtn.getBounds(), R (4, 36, 56, 22)) << "the filter row starts at Y1 + 32, 22 high";
    EXPECT_EQ (p->hpSlider.getBounds(), R (85, 39, 40, 16));
    EXPECT_EQ (p->lpSlider.getBounds(), R (152, 39, 41, 16));
    EXPECT_EQ (p->decoPath.getPath().getBounds(), juce::Rectangle<float> (61, 36, 135, 22));
    const auto frame = p->framePath.getPath().getBounds();
    // The frame lies on half pixels, here 0.5 outside the left margin of 4.
    EXPECT_NEAR (frame.getX(), 3.5f, 0.01f);
    EXPECT_NEAR (frame.getBottom(), 33.5f, 0.01f);
}

TEST (GlitchPanels, TapeStopLayout)
{
    PanelFixture f;
    auto* p = dynamic_cast<FX_TapeStpPnl*> (f.add (44));
    ASSERT_NE (p, nullptr);
    using R = juce::Rectangle<int>;
    p->contentArea = { 0, 24, 89, 180 };
    p->layoutContent();
    // The content ends at 24 + 180 - 4 = 200, so the knob row starts at 148. The sync button sits
    // 28 above it, at 120, and spans the width between the margins, 89 - 8 = 81.
    EXPECT_EQ (p->syncBtn.getBounds(), R (4, 120, 81, 22));
    EXPECT_EQ (p->frameRect, juce::Rectangle<float> (4, 29, 81, 88));
    // The trigger is inset in the frame by 2 at the sides and 12 at top and bottom: 29 + 12 = 41,
    // and 88 - 24 = 64.
    EXPECT_EQ (p->trigBtnPnl.getBounds(), R (6, 41, 77, 64));
    // The knob is centred: (89 - 56) / 2 is 16.5, cut to 16.
    EXPECT_EQ (p->timeKnobPnl.getBounds(), R (16, 148, 56, 52));

    // Too small: heights of 0, never negative.
    p->contentArea = { 0, 24, 89, 9 };
    // A height of 9 leaves a single pixel between the margins, less than any of the rows needs.
    p->layoutContent();
    for (juce::Component* c : { (juce::Component*) &p->syncBtn, (juce::Component*) &p->trigBtnPnl, (juce::Component*) &p->timeKnobPnl })
        EXPECT_EQ (c->getHeight(), 0);
    EXPECT_EQ (p->frameRect.getHeight(), 0.0f);
}

TEST (GlitchPanels, EnvTrigLayout)
{
    PanelFixture f;
    auto* p = dynamic_cast<FX_TrigEnvPnl*> (f.add (47));
    ASSERT_NE (p, nullptr);
    using R = juce::Rectangle<int>;
    p->contentArea = { 0, 24, 262, 180 };
    p->layoutContent();
    EXPECT_EQ (p->trigBtnPnl.getBounds(), R (32, 40, 70, 65));
    EXPECT_EQ (p->envDisp.getBounds(), R (136, 32, 118, 81));
    // The same step of 58 as in the Repeat panel, but at this width the fourth knob ends at 234
    // and keeps its full 56.
    const int xs[] = { 4, 62, 120, 178 };
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ (p->knobPnls[i].getBounds(), R (xs[i], 148, 56, 52)) << i;
    EXPECT_EQ (p->shapeSlider.getBounds(), R (53, 123, 75, 16));
    EXPECT_EQ (p->gainSlider.getBounds(), R (175, 123, 75, 16));

    const auto& d = p->envDisp;
    // The drawing area comes from the display's own size: 118 x 0.05 = 5.9 is the left edge and
    // 118 x 0.9 = 106.2 the width. Top plus height, 11.9394 + 63.3906, meets bottomY at 75.33.
    EXPECT_NEAR (d.area.getX(), 5.9f, 1.0e-4f);
    EXPECT_NEAR (d.area.getY(), 11.9394f, 1.0e-4f);
    EXPECT_NEAR (d.area.getWidth(), 106.2f, 1.0e-4f);
    EXPECT_NEAR (d.area.getHeight(), 63.3906f, 1.0e-4f);
    EXPECT_NEAR (d.topY, 11.9394f, 1.0e-4f);
    EXPECT_NEAR (d.bottomY, 75.33f, 1.0e-4f);
}

// The envelope's extent from its three times: attack 0 has no width, all three at 1 end at
// the area's right edge, each time adds its share.
TEST (GlitchPanels, EnvelopePath)
{
    EnvDispPanel d;
    // The display works without a panel or fixture, but it needs a size before the path is built,
    // because its area scales with it.
    d.setSize (118, 81);
    struct Case
    {
        float attack, hold, decay, right; // right edge as a share of the area
    };
    // Attack may take 0.3 of the width, hold and decay 0.35 each, which adds up to 1. With all at
    // 0.5 the curve ends at 0.15 + 0.175 + 0.175 = 0.5. Times of 2 are limited to 1, so the last
    // case ends at the right edge too.
    for (const auto& c : { Case { 0, 0, 0, 0 }, Case { 1, 1, 1, 1 }, Case { 1, 0, 0, 0.3f }, Case { 0, 1, 0, 0.35f }, Case { 0, 0, 1, 0.35f },
                           Case { 0.5f, 0.5f, 0.5f, 0.5f }, Case { 2, 2, 2, 1 } })
    {
        d.attack = c.attack;
        d.hold = c.hold;
        d.decay = c.decay;
        d.createPath();
        const auto b = d.getCurve().getBounds();
        EXPECT_NEAR (b.getX(), d.area.getX(), 1.0e-4f);
        // For attack 1 alone the right edge is 5.9 + 0.3 x 106.2 = 37.76.
        EXPECT_NEAR (b.getRight(), d.area.getX() + c.right * d.area.getWidth(), 1.0e-3f) << c.attack << " " << c.hold << " " << c.decay;
        // The drawn path has to exist even when the three times are 0 and the curve has no width.
        EXPECT_FALSE (d.envPath.getPath().isEmpty());
    }
    d.attack = d.hold = d.decay = d.shape = std::numeric_limits<float>::quiet_NaN();
    d.createPath();
    // The initial attack adds no width, and the two other times add 0.35 x 0.3 and 0.35 x 0.5,
    // together 0.28. The edge is then 5.9 + 0.28 x 106.2 = 35.636.
    EXPECT_NEAR (d.getCurve().getBounds().getRight(), d.area.getX() + 0.35f * 0.3f * d.area.getWidth() + 0.35f * 0.5f * d.area.getWidth(),
                 1.0e-3f)
        << "values that are not finite draw as the initial ones";
}

// The drawing refreshes once, 3 ms after the last of a burst of changes of Attack, Hold, Decay
// or Shape; not for Mix or Gain; at once after an undo.
TEST (GlitchPanels, EnvelopeRefresh)
{
    PanelFixture f;
    auto* p = dynamic_cast<FX_TrigEnvPnl*> (f.add (47));
    ASSERT_NE (p, nullptr);
    PanelFixture::settle (150); // the first refresh after binding
    // A refresh still pending from the binding would raise the build count later, so the timer is
    // stopped before the count is read.
    p->stopTimer (FX_TrigEnvPnl::refreshTimer);
    const int builds = p->envDisp.getNumBuilds();

    f.um().beginNewTransaction();
    // Synchronous notification runs the listeners before setValue() returns, so the timer state
    // can be checked right away. No messages are handled in between, which keeps the timer from
    // firing on its own.
    for (double v : { 0.2, 0.4, 0.6 })
        p->knobPnls[FX_TrigEnvPnl::decayKnob].knob.setValue (v, juce::sendNotificationSync);
    p->knobPnls[FX_TrigEnvPnl::attackKnob].knob.setValue (0.3, juce::sendNotificationSync);
    EXPECT_TRUE (p->isTimerRunning (FX_TrigEnvPnl::refreshTimer));
    EXPECT_EQ (p->getTimerInterval (FX_TrigEnvPnl::refreshTimer), FX_TrigEnvPnl::refreshDelayMs);
    // The four changes so far have only started the timer; nothing has been redrawn.
    EXPECT_EQ (p->envDisp.getNumBuilds(), builds);
    // The callback is called by hand in place of waiting. It has to rebuild once for the whole
    // burst, stop the timer and pick up the last values, 0.6 and not 0.2 or 0.4.
    p->timerCallback (FX_TrigEnvPnl::refreshTimer);
    EXPECT_EQ (p->envDisp.getNumBuilds(), builds + 1);
    EXPECT_FALSE (p->isTimerRunning (FX_TrigEnvPnl::refreshTimer));
    EXPECT_FLOAT_EQ (p->envDisp.decay, 0.6f);
    EXPECT_FLOAT_EQ (p->envDisp.attack, 0.3f);

    p->knobPnls[FX_TrigEnvPnl::mixKnob].knob.setValue (0.3, juce::sendNotificationSync);
    p->gainSlider.setValue (0.8, juce::sendNotificationSync);
    EXPECT_FALSE (p->isTimerRunning (FX_TrigEnvPnl::refreshTimer)) << "Mix and Gain leave the drawing alone";
    p->shapeSlider.setValue (0.1, juce::sendNotificationSync);
    EXPECT_TRUE (p->isTimerRunning (FX_TrigEnvPnl::refreshTimer));
    p->timerCallback (FX_TrigEnvPnl::refreshTimer);
    EXPECT_FLOAT_EQ (p->envDisp.shape, 0.1f);

    const int beforeUndo = p->envDisp.getNumBuilds();
    // The changes since the single beginNewTransaction() form one step, so one undo restores decay
    // and shape together. It has to cause one rebuild, without starting the timer.
    f.undo();
    EXPECT_EQ (p->envDisp.getNumBuilds(), beforeUndo + 1);
    EXPECT_FALSE (p->isTimerRunning (FX_TrigEnvPnl::refreshTimer));
    EXPECT_FLOAT_EQ (p->envDisp.decay, 0.5f) << "the restored value";
    EXPECT_FLOAT_EQ (p->envDisp.shape, 0.5f);
}

// Macros held by the knobs' slots are reported; those on the trigger's slots are not.
TEST (GlitchPanels, MacroAssignLeavesOutTheTrigger)
{
    PanelFixture f;
    for (int type : { 44, 45, 46, 47 })
    {
        auto* p = f.add (type);
        ASSERT_NE (p, nullptr);
        auto unit = f.unit (p->unitId);
        const auto t = juce::String::charToString (triggerOf (type));
        // Written without undo and straight into the tree, as the check reads the stored slots and
        // needs no gesture.
        unit.setProperty (juce::Identifier (t + "1"), 20003, nullptr);
        unit.setProperty (juce::Identifier (t + "5"), 20006, nullptr);
        std::array<int, 8> used {};
        p->checkMacroAssignState (used);
        // The array has to stay all zero, although two slots of the trigger hold a macro.
        EXPECT_EQ (used, (std::array<int, 8> {})) << type;

        const auto knobLetter = knobsOf (*p).back()->paramName;
        unit.setProperty (juce::Identifier (knobLetter + "3"), 20005, nullptr);
        p->checkMacroAssignState (used);
        // The value 20005 marks entry 5. The trigger's slots still hold 20003 and 20006, so this
        // also shows that they stay left out once a knob's slot is reported.
        EXPECT_EQ (used, (std::array<int, 8> { 0, 0, 0, 0, 0, 1, 0, 0 })) << type;
    }
}

// Display keys: the trigger at id x 100, the knobs from + 1 in the order of their letters.
TEST (GlitchPanels, DisplayKeys)
{
    PanelFixture f;
    for (int type : { 44, 45, 46, 47 })
    {
        auto* p = f.add (type);
        ASSERT_NE (p, nullptr);
        // Unit 46100 gives its trigger the key 4610000 and its first knob 4610001. The factor of
        // 100 keeps the keys of different units apart.
        EXPECT_EQ (triggerPanel (*p).dispKey, p->unitId * 100);
        int k = 1;
        for (auto* knob : knobsOf (*p))
            EXPECT_EQ (knob->dispKey, p->unitId * 100 + k++) << type;
    }
}

//==============================================================================
// Each panel paints at both scales: frames and boxes in the dark field colour, the body between
// them, and the envelope line brighter than its box.
TEST (GlitchPanels, PaintsAtBothScales)
{
    PanelFixture f;
    for (int type : { 44, 45, 46, 47 })
    {
        auto* p = f.add (type);
        ASSERT_NE (p, nullptr);
        // Delayed refreshes have to be over before painting, or the envelope might still be
        // missing or out of date in the image.
        PanelFixture::settle (150);
        const auto& theme = *p->colorTheme;
        const auto field = theme.colours[7], body = theme.colours[5];
        for (float scale : { 1.0f, 2.0f })
        {
            const auto image = PanelFixture::paint (*p, scale);
            // A panel 262 wide gives an image of 262 pixels at scale 1 and 524 at scale 2.
            ASSERT_EQ (image.getWidth(), (int) ((float) p->getPnlW() * scale));
            EXPECT_TRUE (PanelFixture::isDrawn (image));
            // Points are given in panel coordinates and scaled here, so the same expectations hold
            // for both images.
            auto at = [&] (float x, float y) { return image.getPixelAt ((int) (x * scale), (int) (y * scale)); };
            const auto area = p->contentArea;
            const int X1 = area.getX() + 4, Y1 = area.getY() + 4;
            if (auto* s = dynamic_cast<FX_SliceLoopPnl*> (p))
            {
                const auto deco = s->decoPath.getPath().getBounds();
                // The point lies 2 pixels left of the high-pass slider, inside the row's
                // background but clear of the slider itself.
                EXPECT_EQ (at (s->hpSlider.getX() - 2.0f, deco.getY() + 2.0f), field) << type << " filter row";
                EXPECT_EQ (at ((float) X1 + 3.0f, (float) Y1 + 3.0f), body) << type << " inside the trigger box";
                // The outline lies on half pixels and is blended with the body at its edge, so it
                // is only required to be darker and not to match a colour exactly.
                EXPECT_LT (at ((float) X1 + 0.2f, (float) Y1 + 10.0f).getBrightness(), body.getBrightness()) << "its outline";
            }
            else if (auto* t = dynamic_cast<FX_TapeStpPnl*> (p))
            {
                EXPECT_EQ (at ((float) X1 + 3.0f, (float) Y1 + 4.0f), body) << "inside the frame";
                EXPECT_LT (at (t->frameRect.getX() + 0.2f, t->frameRect.getCentreY()).getBrightness(), body.getBrightness()) << "its outline";
            }
            else if (auto* e = dynamic_cast<FX_TrigEnvPnl*> (p))
            {
                const auto box = e->envDisp.getBounds().toFloat();
                EXPECT_EQ (at (box.getX() - 2.0f, box.getBottom() - 2.0f), field) << "the display box";
                const auto& d = e->envDisp;
                // The attack ends at 0.3 of the width times its value. Adding 0.1 of the hold, out
                // of its share of 0.35, gives a point on the flat part after the peak is reached.
                const float holdX = box.getX() + d.area.getX() + d.area.getWidth() * (0.3f * d.attack + 0.1f * d.hold);
                const float peakY = box.getY() + d.topY;
                // The line is thin and may fall on either side of a pixel border, so the brightest
                // of five samples from 1 above to 1 below the peak is taken.
                float brightest = 0.0f;
                for (float dy : { -1.0f, -0.5f, 0.0f, 0.5f, 1.0f })
                    brightest = juce::jmax (brightest, at (holdX, peakY + dy).getBrightness());
                EXPECT_GT (brightest, 0.3f) << "the envelope's hold line";
            }
        }
    }
}

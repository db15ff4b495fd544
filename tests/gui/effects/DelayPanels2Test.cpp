/*
 * Runs the grain, mod and tape delay panels over a real processor: creation, layout, defaults,
 * undo, value texts, power, the pitch readout and the wow display. A fixture creates each panel; a
 * test then works a control or writes the unit's tree and checks the property, the widget, the
 * undo count or the settings of the running engine. Unit ids follow from the type, so type 11 is
 * unit 11100, and display keys are that id times 100 plus an index. Some updates wait for timers,
 * so tests settle, pump or call the timer callback themselves.
 */
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "core/MasterData.h"
#include "engine/QxFxEngineBase.h"
#include "gui/effects/FX_GrnDlPnl.h"
#include "gui/effects/FX_ModDlPnl.h"
#include "gui/effects/FX_TapeDlPnl.h"
#include "gui/rack/PanelFixture.h"

using qxtest::PanelFixture;
using R = juce::Rectangle<int>;

namespace
{
// Walks lane 0 until getActiveUnit returns null and gives the unit with this id, or null when the
// lane does not hold it.
QxFxEngineBase* engineOf (PanelFixture& f, int unitId)
{
    auto& lane = f.processor().getEngine().getLane (0);
    for (int i = 0; auto* unit = lane.getActiveUnit (i); ++i)
        if (unit->getUnitId() == unitId)
            return unit;
    return nullptr;
}

// Gives the engine up to 100 chances to appear, running one audio block and a short settle between
// looks so that both the audio side and the message loop get a turn. Callers have to check for
// null.
QxFxEngineBase* waitForEngine (PanelFixture& f, int unitId)
{
    for (int i = 0; i < 100; ++i)
    {
        if (auto* e = engineOf (f, unitId))
            return e;
        f.runAudio (1);
        PanelFixture::settle (1);
    }
    return nullptr;
}

// Null when the fixture gave no panel or one of another class, so a wrong type number shows up in
// the caller's assertion.
template <typename Panel>
Panel* addPanel (PanelFixture& f, int type)
{
    return dynamic_cast<Panel*> (f.add (type));
}

// Gives each panel its own width and a height of 200, the size that the expected rectangles in the
// tests are worked out for.
void place (std::initializer_list<FX_UnitPanelBase*> panels)
{
    for (auto* p : panels)
        p->setBounds (0, 0, p->getPnlW(), 200);
}

// Tries each panel class in turn. p has to be one of the three, because the last cast is followed
// without a test.
DelayControls& controlsOf (FX_UnitPanelBase* p)
{
    if (auto* g = dynamic_cast<FX_GrnDlPnl*> (p))
        return g->controls;
    if (auto* m = dynamic_cast<FX_ModDlPnl*> (p))
        return m->controls;
    return dynamic_cast<FX_TapeDlPnl*> (p)->controls;
}

// One panel of each type on one fixture, in the order grain, mod, tape that the tests index by.
// The pointers are borrowed, and ok() has to hold before anything follows them.
struct Three
{
    explicit Three (PanelFixture& f)
        : grain (addPanel<FX_GrnDlPnl> (f, 11)), mod (addPanel<FX_ModDlPnl> (f, 13)), tape (addPanel<FX_TapeDlPnl> (f, 14))
    {
    }
    bool ok() const { return grain != nullptr && mod != nullptr && tape != nullptr; }
    std::vector<FX_UnitPanelBase*> all() const { return { grain, mod, tape }; }

    FX_GrnDlPnl* grain;
    FX_ModDlPnl* mod;
    FX_TapeDlPnl* tape;
};
} // namespace

//==============================================================================
// The factory builds the three at 383 with their titles and extensions; the knobs poll the keys
// the engines publish.
TEST (DelayPanels2, FactoryBuildsThem)
{
    PanelFixture f;
    Three t (f);
    ASSERT_TRUE (t.ok());
    const char* titles[] = { "GRAIN DELAY", "MOD DELAY", "TAPE DELAY" };
    const char* exts[] = { ".fxgdl", ".fxmdl", ".fxtdl" };
    for (size_t i = 0; i < 3; ++i)
    {
        auto* p = t.all()[i];
        EXPECT_EQ (p->getPnlW(), 383);
        EXPECT_EQ (p->getTitle(), titles[i]);
        EXPECT_EQ (p->presetExt, exts[i]);
        EXPECT_EQ (p->titleBar.srcHandle.description, "FX" + juce::String (p->unitId));
        // Knobs 0 to 7 are the delay controls that all three panels have. For unit 11100 their
        // keys run from 1110000 to 1110007, and the knobs of the panel's own column carry on from
        // 8.
        for (size_t k = 0; k < 8; ++k)
            EXPECT_EQ (controlsOf (p).knobs[k]->dispKey, p->unitId * 100 + (int) k);
    }
    EXPECT_EQ (t.grain->tuneKnob.dispKey, 1110008);
    EXPECT_EQ (t.grain->fineKnob.dispKey, 1110009);
    EXPECT_EQ (t.grain->grainKnob.dispKey, 1110010);
    EXPECT_EQ (t.mod->rateKnob.dispKey, 1310008);
    EXPECT_EQ (t.mod->depthKnob.dispKey, 1310009);
    EXPECT_EQ (t.mod->stereoKnob.dispKey, 1310010);
    for (size_t k = 0; k < 4; ++k)
        EXPECT_EQ (t.tape->tapeKnobs[k]->dispKey, 1410008 + (int) k);
    EXPECT_EQ (t.tape->wowDisp.findOwner(), t.tape);
}

// Layouts at 383 x 200 (content 359 x 200 at (24, 0)): the delay area of the Simple Delay on the
// left, the column on the right.
TEST (DelayPanels2, Layout)
{
    PanelFixture f;
    Three t (f);
    ASSERT_TRUE (t.ok());
    place ({ t.grain, t.mod, t.tape });
    // Expected places in panel coordinates, the same for all three. The content starts at x 24 and
    // keeps a 4-px margin, which gives a left edge of 28 and an inner width of 359 - 8 = 351.
    const std::map<juce::String, R> delay {
        { "Time", R (28, 90, 56, 52) }, { "FB", R (202, 90, 56, 52) }, { "HP", R (28, 144, 56, 52) }, { "Mix", R (202, 144, 56, 52) },
        { "sync", R (28, 63, 56, 22) }, { "PP", R (142, 63, 56, 22) }, { "Rev", R (199, 63, 59, 22) }, { "sel", R (88, 66, 50, 16) },
        { "S", R (45, 27, 86, 29) },    { "R", R (155, 27, 86, 29) },
    };
    for (auto* p : t.all())
    {
        auto& c = controlsOf (p);
        const std::map<juce::String, juce::Component*> named { { "Time", c.knobs[0].get() }, { "FB", c.knobs[3].get() },
                                                               { "HP", c.knobs[4].get() },   { "Mix", c.knobs[7].get() },
                                                               { "sync", &c.syncBtn },       { "PP", &c.ppBtn },
                                                               { "Rev", &c.revBtn },         { "sel", &c.delayCharBtn },
                                                               { "S", &c.duckSensSlider },   { "R", &c.duckRelSlider } };
        for (const auto& [name, comp] : named)
            EXPECT_EQ (comp->getBounds(), delay.at (name)) << p->getTitle() << " " << name;
        EXPECT_EQ (p->decoPath.getPath().getBounds(), juce::Rectangle<float> (28, 4, 351, 192)) << p->getTitle();
    }

    // Grain: readout box, Tune and Fine, Grain beside the pitch position.
    EXPECT_EQ (t.grain->readoutArea, juce::Rectangle<float> (267, 4, 112, 81));
    // The column starts at 28 + 239 = 267. A 56-px knob, a gap of 2 and a 54-px knob fill its 112
    // px exactly and end at 379, the right end of the inner width.
    EXPECT_EQ (t.grain->tuneKnob.getBounds(), R (267, 90, 56, 52));
    EXPECT_EQ (t.grain->fineKnob.getBounds(), R (325, 90, 54, 52));
    EXPECT_EQ (t.grain->grainKnob.getBounds(), R (267, 144, 56, 52));
    EXPECT_EQ (t.grain->ptchPos.getBounds(), R (327, 152, 50, 36));
    EXPECT_EQ (t.grain->ptchPos.buttons[0].getBounds(), R (0, 0, 50, 18));
    // The height of 36 is split into 18, a gap of 1 and 17.
    EXPECT_EQ (t.grain->ptchPos.buttons[1].getBounds(), R (0, 19, 50, 17));

    // Mod: x0 = 28, inner width 351: delay area 230, bar at x0 + 234, the column at x0 + 239.
    auto& m = *t.mod;
    EXPECT_EQ (m.stereoKnob.getBounds(), R (267, 144, 56, 52));
    EXPECT_EQ (m.modTyp.getBounds(), R (28 + 299, 152, 50, 36));
    EXPECT_EQ (m.rateKnob.getBounds(), R (267, 90, 56, 52));
    EXPECT_EQ (m.depthKnob.getBounds(), R (325, 90, 54, 52));
    EXPECT_EQ (m.rateSyncBtn.getBounds(), R (267, 63, 56, 22));
    EXPECT_EQ (m.waveBackdrop, R (324, 63, 55, 22));
    // One pixel inside the backdrop on each side, so the backdrop is left as a frame around the
    // buttons.
    EXPECT_EQ (m.sinTri.getBounds(), R (325, 64, 53, 20));
    EXPECT_EQ (m.controls.revBtn.getRight(), 28 + 230);

    // Tape: the worked example.
    auto& tp = *t.tape;
    // The display takes the same box as the grain readout, (267, 4, 112, 81), drawn in by one
    // pixel on each side.
    EXPECT_EQ (tp.wowDisp.getBounds(), R (268, 5, 110, 79));
    const R knobs[] = { R (267, 90, 56, 52), R (325, 90, 54, 52), R (267, 144, 56, 52), R (325, 144, 54, 52) };
    for (size_t k = 0; k < 4; ++k)
        EXPECT_EQ (tp.tapeKnobs[k]->getBounds(), knobs[k]) << k;

    // The dark shapes: the separator bar at x 262, the column's box.
    for (float scale : { 1.0f, 2.0f })
        for (auto* p : t.all())
        {
            const auto image = PanelFixture::paint (*p, scale);
            const auto dark = p->colorTheme->colours[7];
            // Takes panel coordinates and scales them to the image. The x samples lie at half
            // pixels, so they stay inside the same shape at both scales: 262.5 reads image column
            // 262 or 525.
            auto at = [&] (float x, float y) { return image.getPixelAt ((int) (x * scale), (int) (y * scale)); };
            EXPECT_TRUE (PanelFixture::isDrawn (image));
            EXPECT_EQ (at (262.5f, 120.0f), dark) << p->getTitle() << " bar";
            EXPECT_NE (at (260.5f, 120.0f), dark) << p->getTitle() << " beside the bar";
            EXPECT_EQ (at (30.5f, 10.5f), dark) << p->getTitle() << " ducker box";
            EXPECT_EQ (at (269.5f, 6.5f), dark) << p->getTitle() << " column box";
        }

    // Too small: nothing negative.
    for (auto* p : t.all())
    {
        p->setBounds (0, 0, 60, 40);
        for (auto* c : p->getChildren())
            EXPECT_TRUE (c->getWidth() >= 0 && c->getHeight() >= 0) << p->getTitle();
        // 130 leaves 130 - 24 - 8 = 98 px inside. Bar, column and gaps take 351 - 230 = 121, so
        // the delay area would come out negative and has to be held at 0.
        p->setBounds (0, 0, 130, 200);
        EXPECT_EQ (controlsOf (p).revBtn.getWidth(), 0) << "a panel under 121 inside leaves the delay area nothing";
    }
}

//==============================================================================
// Trees of new units (added through the rack, initialised): the values the Parts give.
TEST (DelayPanels2, NewUnits)
{
    PanelFixture f;
    Three t (f);
    ASSERT_TRUE (t.ok());
    PanelFixture::settle (150);
    const auto m = f.unit (13100), g = f.unit (11100), tp = f.unit (14100);
    EXPECT_EQ ((int) m["b"], 1);
    for (const char* letter : { "c", "d", "s", "t", "u" })
        EXPECT_EQ ((int) m[letter], 0) << letter;
    // The default is stored from a float, so the expected value is widened from 0.3f; the double
    // 0.3 is a different number and would not compare equal.
    EXPECT_EQ ((double) m["p0"], (double) 0.3f);
    EXPECT_EQ ((double) m["q0"], (double) 0.5f);
    EXPECT_EQ (t.mod->modTyp.getCurrentIndex(), 0);
    EXPECT_EQ (t.mod->sinTri.getCurrentIndex(), 0);
    EXPECT_TRUE (t.mod->controls.delayCharBtn.isVisible());

    EXPECT_EQ ((int) tp["o"], 2);
    EXPECT_EQ (t.tape->controls.delayCharBtn.getCurrentIndex(), 2) << "shown as D";
    EXPECT_EQ ((double) tp["p0"], (double) 0.3f);
    EXPECT_EQ ((double) tp["s0"], (double) 0.1f);

    EXPECT_EQ ((int) g["s"], 0);
    EXPECT_EQ ((double) g["p0"], (double) 0.5f);
    EXPECT_EQ ((double) g["q0"], (double) 0.5f);
    EXPECT_EQ ((double) g["r0"], (double) 0.6f);
    EXPECT_EQ (t.grain->ptchPos.getCurrentIndex(), 0);
    EXPECT_EQ (t.grain->readout, "0.00 st");
}

// initialize on a changed unit: knobs back, slots cleared, switches and selectors reset; the
// ducker and the note character stay.
TEST (DelayPanels2, Initialize)
{
    PanelFixture f;
    struct Case
    {
        int type;
        std::vector<std::pair<const char*, juce::var>> extra;
        std::vector<std::pair<const char*, double>> expected;
    };
    // The extras move properties away from their defaults, so an initialize that passed over them
    // would fail.
    const Case cases[] = {
        { 11, { { "p0", 0.9 }, { "s", 1 }, { "r1", 3 } }, { { "p0", (double) 0.5f }, { "s", 0 }, { "r0", (double) 0.6f }, { "r1", 0 } } },
        { 13, { { "p0", 0.9 }, { "s", 1 }, { "t", 1 }, { "u", 1 } }, { { "p0", (double) 0.3f }, { "s", 0 }, { "t", 0 }, { "u", 0 } } },
        { 14, { { "q0", 0.9 }, { "s0", 0.7 } }, { { "q0", (double) 0.5f }, { "s0", (double) 0.1f } } },
    };
    for (const auto& c : cases)
    {
        const int id = c.type * 1000 + 100;
        juce::ValueTree child ("F" + juce::String (id));
        // "a", "b" and "c" start opposite to what initialize sets, while "m" and "o" have to come
        // through unchanged.
        for (const auto& [k, v] : std::vector<std::pair<const char*, juce::var>> { { "a", 0 }, { "b", 0 }, { "c", 1 }, { "m", 0.7 }, { "o", 1 } })
            child.setProperty (k, v, nullptr);
        for (const auto& [k, v] : c.extra)
            child.setProperty (k, v, nullptr);
        // The child is put in the tree first, so the panel comes up on these values instead of on
        // those of a new unit.
        f.tree().appendChild (child, nullptr);
        auto* p = f.restore (id, {}, false);
        ASSERT_NE (p, nullptr) << c.type;
        p->initialize();
        PanelFixture::settle (150);
        const auto u = f.unit (id);
        EXPECT_EQ ((int) u["a"], 1) << c.type;
        EXPECT_EQ ((int) u["b"], 1) << c.type;
        EXPECT_EQ ((int) u["c"], 0) << c.type;
        EXPECT_EQ ((double) u["m"], 0.7) << c.type;
        EXPECT_EQ ((int) u["o"], 1) << c.type;
        EXPECT_EQ ((double) u["e0"], (double) 0.55f) << c.type;
        for (const auto& [k, v] : c.expected)
            EXPECT_EQ ((double) u[k], v) << c.type << " " << k;
        EXPECT_TRUE (controlsOf (p).delayCharBtn.isVisible()) << c.type;
    }
}

//==============================================================================
// "Amp" writes s = 1 in one undo step; undo relights "Time" on the selector's timer, writing
// nothing. The same for "FDBK" and the wave.
TEST (DelayPanels2, SelectorsAreOneUndoStep)
{
    PanelFixture f;
    Three t (f);
    ASSERT_TRUE (t.ok());
    PanelFixture::settle (150);
    // References to the button and to the selector's timer, with a function that reads the shown
    // index, let one loop serve all three selectors.
    struct Case
    {
        int unitId;
        const char* letter;
        juce::Button& button;
        std::function<int()> shown;
        juce::MultiTimer& timer;
    };
    const Case cases[] = {
        { 13100, "s", t.mod->modTyp.buttons[1], [&] { return t.mod->modTyp.getCurrentIndex(); }, t.mod->modTyp },
        { 11100, "s", t.grain->ptchPos.buttons[1], [&] { return t.grain->ptchPos.getCurrentIndex(); }, t.grain->ptchPos },
        { 13100, "u", t.mod->sinTri.buttons[1], [&] { return t.mod->sinTri.getCurrentIndex(); }, t.mod->sinTri },
    };
    for (const auto& c : cases)
    {
        // Separates the click from whatever came before it, so that the count can rise by the
        // click's own step.
        f.um().beginNewTransaction();
        const int before = f.undoSteps();
        PanelFixture::click (c.button);
        EXPECT_EQ ((int) f.unit (c.unitId)[c.letter], 1) << c.letter;
        EXPECT_EQ (f.undoSteps(), before + 1) << c.letter;
        EXPECT_EQ (c.shown(), 1);

        f.undo();
        EXPECT_EQ ((int) f.unit (c.unitId)[c.letter], 0);
        EXPECT_TRUE (qxtest::pumpUntil ([&] { return c.shown() == 0; }, 1000)) << c.letter;
        EXPECT_FALSE (c.timer.isTimerRunning (0));
        // A new write clears an UndoManager's redo list, so a redo still on offer proves that
        // relighting changed the buttons and not the tree.
        EXPECT_TRUE (f.um().canRedo()) << "relighting wrote nothing";
        EXPECT_EQ (f.undoSteps(), before);
    }
}

// The panels drive their units: a gesture on each column's controls reaches the engine, one
// undo step each.
TEST (DelayPanels2, DriveTheirUnits)
{
    PanelFixture f;
    Three t (f);
    ASSERT_TRUE (t.ok());
    // The engines have to be in the lane before the first gesture, since every check reads their
    // settings.
    auto* ge = waitForEngine (f, 11100);
    auto* me = waitForEngine (f, 13100);
    auto* te = waitForEngine (f, 14100);
    ASSERT_TRUE (ge != nullptr && me != nullptr && te != nullptr);
    struct Step
    {
        std::function<void()> gesture;
        std::function<bool()> heard;
    };
    // A letter means different things from unit to unit: 's' is an on/off switch in grain, a
    // choice in mod and the fourth column knob in tape.
    const Step steps[] = {
        { [&] { PanelFixture::click (t.grain->ptchPos.buttons[1]); }, [&] { return ge->getSettings().isOn ('s'); } },
        { [&] { t.grain->tuneKnob.knob.setValue (0.8, juce::sendNotificationSync); }, [&] { return ge->getSettings().param ('p').base.load() == 0.8f; } },
        { [&] { PanelFixture::click (t.mod->modTyp.buttons[1]); }, [&] { return me->getSettings().choice ('s') == 1; } },
        { [&] { PanelFixture::click (t.mod->sinTri.buttons[1]); }, [&] { return me->getSettings().choice ('u') == 1; } },
        { [&] { PanelFixture::click (t.mod->rateSyncBtn); }, [&] { return me->getSettings().isOn ('t'); } },
        { [&] { t.mod->stereoKnob.knob.setValue (0.4, juce::sendNotificationSync); }, [&] { return me->getSettings().param ('r').base.load() == 0.4f; } },
        { [&] { t.tape->tapeKnobs[3]->knob.setValue (0.6, juce::sendNotificationSync); }, [&] { return te->getSettings().param ('s').base.load() == 0.6f; } },
    };
    for (const auto& step : steps)
    {
        f.um().beginNewTransaction();
        const int before = f.undoSteps();
        step.gesture();
        // The loop runs no audio block between the gesture and this check, so the setting must
        // reach the engine without waiting for one.
        EXPECT_TRUE (step.heard());
        EXPECT_EQ (f.undoSteps(), before + 1);
    }
}

//==============================================================================
struct Delay2TextCase
{
    const char* control;
    // v is the knob value. w matters to "Readout" alone, where v stands for Tune and w for Fine.
    double v, w;
    const char* text;
};

class DelayPanels2Texts : public ::testing::TestWithParam<Delay2TextCase>
{
};

// Value texts and the readout: what the units play, in the panels' formats.
TEST_P (DelayPanels2Texts, FollowTheUnit)
{
    const auto& c = GetParam();
    const juce::String control (c.control);
    juce::SharedResourcePointer<TimeData> names;
    juce::String text;
    // A control name that matches no branch leaves the text empty, and no row expects an empty
    // text, so a misspelt name fails.
    if (control == "Tune")
        text = FX_GrnDlPnl::tuneText (c.v);
    else if (control == "Fine")
        text = FX_GrnDlPnl::fineText (c.v);
    else if (control == "Grain")
        text = FX_GrnDlPnl::grainText (c.v);
    else if (control == "Readout")
        text = FX_GrnDlPnl::readoutText (c.v, c.w);
    else if (control == "Rate")
        text = FX_ModDlPnl::rateText (c.v, false, *names);
    else if (control == "Rate sync")
        text = FX_ModDlPnl::rateText (c.v, true, *names);
    else if (control == "Speed")
        text = FX_TapeDlPnl::speedText (c.v);
    else if (control == "Depth")
        text = FX_TapeDlPnl::depthText (c.v);
    EXPECT_EQ (text, juce::String (c.text)) << c.control << " " << c.v << " " << c.w;
}

constexpr double nanValue = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P (
    DelayPanels2, DelayPanels2Texts,
    ::testing::Values (
        Delay2TextCase { "Tune", 0.5, 0, "0 st" }, Delay2TextCase { "Tune", 0.5001, 0, "+0 st" }, Delay2TextCase { "Tune", 1.0, 0, "+12 st" },
        Delay2TextCase { "Tune", 0.0, 0, "-12 st" }, Delay2TextCase { "Tune", 0.6, 0, "+4 st" }, Delay2TextCase { "Tune", 0.25, 0, "-12 st" },
        Delay2TextCase { "Tune", nanValue, 0, "0 st" }, Delay2TextCase { "Fine", 0.0, 0, "-50 cent" }, Delay2TextCase { "Fine", 1.0, 0, "+50 cent" },
        Delay2TextCase { "Fine", 0.5, 0, "0 cent" }, Delay2TextCase { "Grain", 0.0, 0, "5.0 ms" }, Delay2TextCase { "Grain", 1.0, 0, "150.0 ms" },
        Delay2TextCase { "Grain", (double) 0.6f, 0, "92.0 ms" }, Delay2TextCase { "Grain", 7.0, 0, "150.0 ms" },
        Delay2TextCase { "Readout", 0.5, 0.5, "0.00 st" }, Delay2TextCase { "Readout", 1.0, 1.0, "+12.50 st" },
        Delay2TextCase { "Readout", 0.0, 0.0, "-12.50 st" }, Delay2TextCase { "Readout", 0.5, 0.6, "+0.10 st" },
        Delay2TextCase { "Readout", 0.55, 0.25, "+1.75 st" }, Delay2TextCase { "Readout", nanValue, 9.0, "+0.50 st" },
        Delay2TextCase { "Rate", 0.0, 0, "0.05 Hz" }, Delay2TextCase { "Rate", 1.0, 0, "20.00 Hz" }, Delay2TextCase { "Rate", 0.5, 0, "1.90 Hz" },
        Delay2TextCase { "Rate sync", 0.0, 0, "64" }, Delay2TextCase { "Rate sync", 0.5, 0, "1/2" }, Delay2TextCase { "Rate sync", 1.0, 0, "1/64" },
        Delay2TextCase { "Speed", 0.3, 0, "30" }, Delay2TextCase { "Depth", 0.5, 0, "50 %" }, Delay2TextCase { "Depth", 0.125, 0, "12 %" },
        Delay2TextCase { "Depth", 0.135, 0, "14 %" }, Delay2TextCase { "Depth", (double) 0.1f, 0, "10 %" }));

// The knobs carry their texts and tooltips; the Rate text names a note while the delay is synced.
TEST (DelayPanels2, KnobTextsAndTooltips)
{
    PanelFixture f;
    Three t (f);
    ASSERT_TRUE (t.ok());
    auto& rate = t.mod->rateKnob.knob;
    // A new Mod Delay starts synced, so the first text is a note value; the click that follows
    // turns sync off and the same knob value reads in Hz.
    ASSERT_TRUE (t.mod->controls.syncBtn.getToggleState());
    EXPECT_EQ (rate.getTextFromValue (0.5), "1/2");
    PanelFixture::click (t.mod->controls.syncBtn);
    // The text is asked for afresh after each click, so the formatter has to read the switch at
    // call time, not when the panel was built.
    EXPECT_EQ (rate.getTextFromValue (0.5), "1.90 Hz");
    PanelFixture::click (t.mod->rateSyncBtn);
    EXPECT_EQ (rate.getTextFromValue (0.5), "1.90 Hz") << "the rate sync changes nothing audible";
    EXPECT_EQ (t.mod->rateSyncBtn.getTooltip(), "BPM synced speed.");
    EXPECT_EQ (t.mod->controls.syncBtn.getTooltip(), "BPM synced speed");
    EXPECT_EQ (t.mod->controls.duckSensSlider.getTooltip(), "Sets the ducker sensitivity");
    EXPECT_EQ (t.mod->depthKnob.knob.getTextFromValue (0.5), "50 %");
    EXPECT_EQ (t.grain->tuneKnob.knob.getTooltip(), "Shifts the pitch of the delayed signal +/- 24st.");
    EXPECT_EQ ((int) t.grain->tuneKnob.knob.getProperties()["cent"], 1);
    EXPECT_EQ (t.grain->grainKnob.knob.getTextFromValue (1.0), "150.0 ms");
    EXPECT_EQ (t.tape->tapeKnobs[1]->knob.getTextFromValue (0.5), "50 %");
    EXPECT_EQ (t.tape->tapeKnobs[2]->knob.getTooltip(), "Sets the flutter speed.");
    EXPECT_EQ (t.grain->ptchPos.buttons[0].getTooltip(), "Selects the modulation target.");
}

// The readout follows Tune and Fine 10 ms after a change.
TEST (DelayPanels2, ReadoutFollowsTuneAndFine)
{
    PanelFixture f;
    auto* g = addPanel<FX_GrnDlPnl> (f, 11);
    ASSERT_NE (g, nullptr);
    place ({ g });
    PanelFixture::settle (50);
    ASSERT_EQ (g->readout, "0.00 st");
    EXPECT_FALSE (g->readoutPath.getPath().isEmpty());
    // Both knobs are set without pumping, so a single run of the timer has to pick up both
    // changes.
    g->tuneKnob.knob.setValue (1.0, juce::sendNotificationSync);
    g->fineKnob.knob.setValue (1.0, juce::sendNotificationSync);
    EXPECT_EQ (g->readout, "0.00 st") << "not before the timer";
    ASSERT_TRUE (g->isTimerRunning (FX_GrnDlPnl::readoutTimerId));
    EXPECT_EQ (g->getTimerInterval (FX_GrnDlPnl::readoutTimerId), 10);
    // Calling the callback directly removes the wait; it has to stop its own timer, as the check
    // below shows. Tune at 1.0 gives +12 and Fine at 1.0 adds 0.50.
    g->timerCallback (FX_GrnDlPnl::readoutTimerId);
    EXPECT_EQ (g->readout, "+12.50 st");
    EXPECT_FALSE (g->isTimerRunning (FX_GrnDlPnl::readoutTimerId));
    g->tuneKnob.knob.setValue (0.6, juce::sendNotificationSync);
    g->fineKnob.knob.setValue (0.6, juce::sendNotificationSync);
    // This time the real timer does the work: 0.1 * 48 = 4.8 is cut to 4 and Fine adds 0.10,
    // giving +4.10.
    EXPECT_TRUE (qxtest::pumpUntil ([&] { return g->readout == "+4.10 st"; }, 1000)) << g->readout;
    // The text has to fit its box; one pixel of slack allows for glyph outlines that reach
    // slightly past it.
    EXPECT_TRUE (g->readoutArea.expanded (1.0f).contains (g->readoutPath.getPath().getBounds()));

    // Power off hides the readout and the captions.
    PanelFixture::click (g->titleBar.powerButton);
    EXPECT_FALSE (g->readoutPath.isVisible());
    EXPECT_FALSE (g->controls.labelPath.isVisible());
    EXPECT_FALSE (g->ptchPos.isEnabled());
    EXPECT_FALSE (g->tuneKnob.isEnabled());
}

// Power: every control of each panel follows "a", also through undo; the tape display shows
// only while on; the selector is left to the sync switch.
TEST (DelayPanels2, Power)
{
    PanelFixture f;
    Three t (f);
    ASSERT_TRUE (t.ok());
    PanelFixture::settle (50);
    // Lists the controls of the panel's own column; those that all three panels have are added
    // from controlsOf in the loop.
    auto columnOf = [&] (FX_UnitPanelBase* p) -> std::vector<juce::Component*> {
        if (p == t.grain)
            return { &t.grain->tuneKnob, &t.grain->fineKnob, &t.grain->grainKnob, &t.grain->ptchPos };
        if (p == t.mod)
            return { &t.mod->rateKnob, &t.mod->depthKnob, &t.mod->stereoKnob, &t.mod->rateSyncBtn, &t.mod->modTyp, &t.mod->sinTri };
        return { t.tape->tapeKnobs[0].get(), t.tape->tapeKnobs[1].get(), t.tape->tapeKnobs[2].get(), t.tape->tapeKnobs[3].get() };
    };
    for (auto* p : t.all())
    {
        // One transaction per panel, so the single undo after the loop takes back only the last
        // power click, which is the tape's.
        f.um().beginNewTransaction();
        PanelFixture::click (p->titleBar.powerButton);
        EXPECT_EQ ((int) f.unit (p->unitId)["a"], 0);
        auto& c = controlsOf (p);
        auto all = columnOf (p);
        // The casts give the braced list a single element type, without which the loop could not
        // deduce it.
        for (juce::Component* d : { (juce::Component*) &c.syncBtn, (juce::Component*) &c.ppBtn, (juce::Component*) &c.revBtn,
                                    (juce::Component*) &c.delayCharBtn, (juce::Component*) &c.duckSensSlider, (juce::Component*) &c.duckRelSlider })
            all.push_back (d);
        for (auto& k : c.knobs)
            all.push_back (k.get());
        for (auto* comp : all)
            EXPECT_FALSE (comp->isEnabled()) << p->getTitle() << " " << comp->getName();
        EXPECT_FALSE (c.labelPath.isVisible()) << p->getTitle();
        EXPECT_TRUE (c.delayCharBtn.isVisible()) << p->getTitle();
    }
    EXPECT_FALSE (t.mod->titlePath.isVisible());
    EXPECT_FALSE (t.tape->wowDisp.isVisible());
    EXPECT_FALSE (t.tape->wowDisp.isEnabled());
    f.undo();
    EXPECT_TRUE (t.tape->wowDisp.isVisible());
    EXPECT_TRUE (t.tape->wowDisp.isEnabled());
    EXPECT_TRUE (t.tape->tapeKnobs[0]->isEnabled());
    EXPECT_TRUE (t.tape->wowDisp.curve.isVisible());
    EXPECT_FALSE (t.tape->wowDisp.curve.getPath().isEmpty()) << "undo rebuilds the curve once the display is on";
}

// A Mod Delay restored with the delay's sync off still shows the note character until the sync
// switch is clicked; power and the start-up refresh leave it alone.
TEST (DelayPanels2, ModSelectorFollowsSyncClicksOnly)
{
    PanelFixture f;
    auto* p = dynamic_cast<FX_ModDlPnl*> (f.restore (13100, { { "b", 0 } }));
    ASSERT_NE (p, nullptr);
    PanelFixture::settle (50); // the start-up refresh
    auto& c = p->controls;
    EXPECT_FALSE (c.syncBtn.getToggleState());
    EXPECT_TRUE (c.delayCharBtn.isVisible());
    // Called directly to show that a power refresh does not apply the sync state to the selector,
    // which would hide it here.
    p->pwrStateChanged();
    EXPECT_TRUE (c.delayCharBtn.isVisible());
    // The unit was restored with sync off, so this click turns it on and only the second one,
    // turning it off, hides the selector.
    PanelFixture::click (c.syncBtn);
    EXPECT_TRUE (c.delayCharBtn.isVisible());
    EXPECT_EQ (p->rateKnob.knob.getTextFromValue (0.0), "64") << "synced: a note value";
    PanelFixture::click (c.syncBtn);
    EXPECT_FALSE (c.delayCharBtn.isVisible());
    EXPECT_EQ (p->rateKnob.knob.getTextFromValue (0.0), "0.05 Hz");
}

//==============================================================================
// The wow/flutter curve follows Wow Dep, Fltr Spd and Fltr Dep, not Wow Spd; undo rebuilds it.
TEST (DelayPanels2, TapeCurveFollowsItsKnobs)
{
    PanelFixture f;
    auto* p = addPanel<FX_TapeDlPnl> (f, 14);
    ASSERT_NE (p, nullptr);
    place ({ p });
    PanelFixture::settle (50);
    auto& d = p->wowDisp;
    ASSERT_FALSE (d.curve.getPath().isEmpty());
    struct Case
    {
        size_t knob;
        bool rebuilds;
    };
    // Knob 0 is Wow Spd, which has no part in the curve. Each of the other three has to rebuild it
    // before setValue returns, since nothing is pumped before the check.
    for (const auto& c : { Case { 0, false }, Case { 1, true }, Case { 2, true }, Case { 3, true } })
    {
        const int before = d.curveBuilds;
        // Each knob gets a transaction of its own, so the undo further down takes back the last
        // knob alone.
        f.um().beginNewTransaction();
        p->tapeKnobs[c.knob]->knob.setValue (0.9, juce::sendNotificationSync);
        EXPECT_EQ (d.curveBuilds > before, c.rebuilds) << c.knob;
    }
    const auto shape = p->wowFlutterShape();
    EXPECT_FLOAT_EQ (shape.wowDepth, 0.9f);
    WowFlutterDispPanel::Table expected {};
    // The reference comes from the same static function, fed with the three knobs now at 0.9, so
    // the tables can be compared exactly.
    WowFlutterDispPanel::buildCurve (0.9f, 0.9f, 0.9f, expected);
    EXPECT_EQ (d.table, expected);

    const int before = d.curveBuilds;
    f.undo();
    EXPECT_GT (d.curveBuilds, before);
    // The third argument is Fltr Dep, back at its default; the other two stay at 0.9 because their
    // transactions were not undone.
    WowFlutterDispPanel::buildCurve (0.9f, 0.9f, 0.1f, expected);
    EXPECT_EQ (d.table, expected) << "Fltr Dep back to 0.1";
}

// The Tape Delay publishes its wow phase at the end of every block, and the display's dot rides
// it: each frame after a block moves the dot along the curve.
TEST (DelayPanels2, TapeDotMovesWithItsEngine)
{
    PanelFixture f;
    QxFrameAnimator::ScopedActivity showing (true);
    auto* p = addPanel<FX_TapeDlPnl> (f, 14);
    ASSERT_NE (p, nullptr);
    place ({ p });
    ASSERT_NE (waitForEngine (f, 14100), nullptr);
    PanelFixture::settle (50);
    auto& d = p->wowDisp;
    // This makes 1410050. The unit's twelve knobs take the indexes 0 to 11, so the phase at 50
    // stays clear of them.
    const int key = 14100 * 100 + 50;
    f.runAudio (3);
    const float p1 = f.data().dispVals.get (key);
    f.runAudio (3);
    const float p2 = f.data().dispVals.get (key);
    EXPECT_TRUE (p1 > 0.0f && p1 < 1.0f) << p1;
    EXPECT_NE (p1, p2) << "the phase moves block by block";

    std::vector<float> xs;
    for (int i = 0; i < 4; ++i)
    {
        f.runAudio (8);
        const int before = d.dotBuilds;
        // The animator is ticked by hand, so each pass is exactly one frame and has to build the
        // dot exactly once.
        ASSERT_TRUE (d.anim.tick (0.016));
        EXPECT_EQ (d.dotBuilds, before + 1);
        const auto dot = d.dot.getPath().getBounds();
        const float phase = f.data().dispVals.get (key);
        const auto& a = d.geometry.area;
        // The phase runs across the area, so 0.5 puts the dot's centre half way. In y the table
        // value is flipped, because 1 belongs at the top while screen y grows downwards.
        EXPECT_NEAR (dot.getCentreX(), a.getX() + phase * a.getWidth(), 0.05f);
        EXPECT_NEAR (dot.getCentreY(), a.getY() + (1.0f - d.table[(size_t) WowFlutterDispPanel::tableIndex (phase)]) * a.getHeight(), 0.05f);
        xs.push_back (dot.getCentreX());
    }
    EXPECT_NE (xs.front(), xs.back());
}

//==============================================================================
struct BadDelay2Unit
{
    const char* label;
    int type;
    std::vector<std::pair<const char*, juce::var>> props;
    int shown; // the selector's index (Grain "s", Mod "s" and "u"); -1: not checked
};

class DelayPanels2BadInput : public ::testing::TestWithParam<BadDelay2Unit>
{
};

// Hostile children: the panels show what the units play, write nothing, add no step, and paint.
TEST_P (DelayPanels2BadInput, ShownNotWritten)
{
    const auto& c = GetParam();
    PanelFixture f;
    const int id = c.type * 1000 + 100;
    juce::ValueTree child ("F" + juce::String (id));
    for (const auto& [name, value] : c.props)
        child.setProperty (name, value, nullptr);
    f.tree().appendChild (child, nullptr);
    auto* p = f.restore (id, {}, false);
    ASSERT_NE (p, nullptr) << c.label;
    place ({ p });
    // Taken once the panel is bound, so it includes any defaults that binding filled in. From here
    // on, timers, refreshes and audio blocks must leave the child as it is.
    const auto before = f.unit (id).toXmlString();
    PanelFixture::settle (150);
    f.runAudio (2);
    PanelFixture::settle (30);
    EXPECT_EQ (f.unit (id).toXmlString(), before) << c.label;
    EXPECT_EQ (f.undoSteps(), 0) << c.label;
    // The casts pick the checks that fit the panel this case built; the blocks for the other two
    // are skipped.
    if (auto* g = dynamic_cast<FX_GrnDlPnl*> (p))
    {
        if (c.shown >= 0)
            EXPECT_EQ (g->ptchPos.getCurrentIndex(), c.shown) << c.label;
        // Rebuilds the readout by hand, so the checks below do not depend on its timer having run.
        g->updatePtchDisp();
        EXPECT_TRUE (g->readout.endsWith (" st")) << c.label;
        EXPECT_TRUE (g->readoutArea.expanded (1.0f).contains (g->readoutPath.getPath().getBounds())) << c.label;
    }
    if (auto* m = dynamic_cast<FX_ModDlPnl*> (p))
    {
        if (c.shown >= 0)
        {
            EXPECT_EQ (m->modTyp.getCurrentIndex(), c.shown) << c.label;
            EXPECT_EQ (m->sinTri.getCurrentIndex(), c.shown) << c.label;
        }
        // Values below, inside and above the knob's range, and NaN: each must still give a
        // frequency text.
        for (double v : { -1.0, 0.5, 2.0, nanValue })
            EXPECT_TRUE (m->rateText (v, false, *m->controls.timeData).endsWith (" Hz")) << c.label;
    }
    if (auto* tp = dynamic_cast<FX_TapeDlPnl*> (p))
    {
        // Rebuilds the curve from the stored knob values. ASSERT then stops at the first entry
        // that is not finite instead of reporting the whole table.
        tp->wowDisp.updatePath();
        for (float v : tp->wowDisp.table)
            ASSERT_TRUE (std::isfinite (v)) << c.label;
    }
    for (auto& k : controlsOf (p).knobs)
    {
        const double v = k->knob.getValue();
        // NaN fails both comparisons, so this also proves that the knob did not take one over from
        // the tree.
        EXPECT_TRUE (v >= 0.0 && v <= 1.0) << c.label;
    }
    EXPECT_TRUE (PanelFixture::isDrawn (PanelFixture::paint (*p, 1.0f))) << c.label;
}

// The selectors read odd numbers differently. Grain's "s" acts as a switch: 0.7 is on, 0.4 is off
// and NaN counts as on. Mod cuts 0.7 to 0, holds 5 at its last index 1 and reads NaN as 0. Rows
// with -1 leave the selector out and check the remaining rules, such as knob ranges, painting and
// an unchanged tree.
INSTANTIATE_TEST_SUITE_P (
    DelayPanels2, DelayPanels2BadInput,
    ::testing::Values (BadDelay2Unit { "grain s 0.7", 11, { { "s", 0.7 } }, 1 }, BadDelay2Unit { "grain s 0.4", 11, { { "s", 0.4 } }, 0 },
                       BadDelay2Unit { "grain s 5", 11, { { "s", 5 } }, 1 }, BadDelay2Unit { "grain s -3", 11, { { "s", -3 } }, 0 },
                       BadDelay2Unit { "grain s nan", 11, { { "s", nanValue } }, 1 },
                       BadDelay2Unit { "grain tune out of range", 11, { { "p0", 9.0 }, { "q0", -4.0 }, { "r0", nanValue } }, -1 },
                       BadDelay2Unit { "mod s u 0.7", 13, { { "s", 0.7 }, { "u", 0.7 } }, 0 },
                       BadDelay2Unit { "mod s u 5", 13, { { "s", 5 }, { "u", 5 } }, 1 },
                       BadDelay2Unit { "mod s u -3", 13, { { "s", -3 }, { "u", -3 } }, 0 },
                       BadDelay2Unit { "mod s u nan", 13, { { "s", nanValue }, { "u", nanValue } }, 0 },
                       BadDelay2Unit { "mod rate out of range", 13, { { "p0", 1e9 }, { "q0", "abc" }, { "t", -7 } }, -1 },
                       BadDelay2Unit { "tape knobs", 14, { { "q0", nanValue }, { "r0", 40.0 }, { "s0", -2.0 }, { "o", 9 } }, -1 }));

// Hostile wow phases published by a unit: the dot is hidden or held on the display; a missing
// key draws nothing; nothing is written.
TEST (DelayPanels2, HostileWowPhase)
{
    PanelFixture f;
    auto* p = addPanel<FX_TapeDlPnl> (f, 14);
    ASSERT_NE (p, nullptr);
    place ({ p });
    auto& d = p->wowDisp;
    // The test runs no audio block, so the engine does not publish this key itself and the first
    // read finds it missing.
    const int key = 14100 * 100 + 50;
    PanelFixture::settle (50);
    const int steps = f.undoSteps();
    EXPECT_FALSE (d.updatePosPath()) << "missing key";
    EXPECT_TRUE (d.dot.getPath().isEmpty());
    EXPECT_FALSE (f.data().dispVals.contains (key)) << "reading inserts nothing";
    for (float phase : { std::numeric_limits<float>::quiet_NaN(), -1.0f, 7.0f })
    {
        f.data().dispVals.set (key, phase);
        d.updatePosPath();
        const auto b = d.dot.getPath().getBounds();
        EXPECT_TRUE (std::isfinite (b.getX()) && std::isfinite (b.getWidth())) << phase;
        // A phase of 7 lies past the end of the curve, so its dot has to be held on the display;
        // the 0.05 allows for rounding in the path's bounds.
        if (! b.isEmpty())
            EXPECT_TRUE (d.geometry.area.expanded (0.05f).contains (b.getCentre())) << phase;
        // Written as not >= 0 instead of < 0, because NaN fails every comparison and has to count
        // as hidden along with -1.
        EXPECT_EQ (d.dot.getPath().isEmpty(), ! (phase >= 0.0f)) << phase;
    }
    // Moving the dot is display work alone, so the undo count has to stay where it was before the
    // phases were set.
    EXPECT_EQ (f.undoSteps(), steps);
    EXPECT_TRUE (PanelFixture::isDrawn (PanelFixture::paint (*p, 2.0f)));
}

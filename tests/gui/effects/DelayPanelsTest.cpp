/*
 * Tests the Simple Delay and Filter Delay rack panels against a real processor: construction,
 * layout, defaults, power handling, value texts, undo steps, the filter display, damaged state and
 * painting. A test builds a PanelFixture, has it create panels as unit type 10 or 12, and then
 * checks three places that must agree: the controls, the unit's property tree and the running
 * engine's settings. Unit ids come from type * 1000 + 100, and display keys from id * 100 plus an
 * offset. Engines appear some time after their panel, so tests that read one wait for it first.
 * Value texts and damaged trees are table-driven through parameterised suites.
 */
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "core/MasterData.h"
#include "effects/FltDlEngine.h"
#include "engine/QxFxEngineBase.h"
#include "gui/effects/FX_FltDlPnl.h"
#include "gui/effects/FX_SmpDlPnl.h"
#include "gui/rack/PanelFixture.h"

using qxtest::PanelFixture;
using R = juce::Rectangle<int>;

namespace
{
// Walks the first lane until getActiveUnit gives null, which ends the search, and returns null
// when no unit has the id.
QxFxEngineBase* engineOf (PanelFixture& f, int unitId)
{
    auto& lane = f.processor().getEngine().getLane (0);
    for (int i = 0; auto* unit = lane.getActiveUnit (i); ++i)
        if (unit->getUnitId() == unitId)
            return unit;
    return nullptr;
}

// Polls instead of assuming that the engine exists as soon as the panel does. The lookup comes
// before the waiting, so an engine already in the lane is returned without running any audio.
QxFxEngineBase* waitForEngine (PanelFixture& f, int unitId)
{
    // At most 100 rounds of one audio run and one short settle. On running out the result is null,
    // so callers must assert on it before using the engine.
    for (int i = 0; i < 100; ++i)
    {
        if (auto* e = engineOf (f, unitId))
            return e;
        f.runAudio (1);
        PanelFixture::settle (1);
    }
    return nullptr;
}

// The cast gives null when the factory built some other class for this type, so a caller's null
// check also checks the class.
template <typename Panel>
Panel* addPanel (PanelFixture& f, int type)
{
    return dynamic_cast<Panel*> (f.add (type));
}

/** Gives panels their width at a height of 200 (the rack gives its own height when it lays out). */
void place (std::initializer_list<FX_UnitPanelBase*> panels)
{
    for (auto* p : panels)
        p->setBounds (0, 0, p->getPnlW(), 200);
}

/** The controls every delay panel lays out, by name. */
std::vector<std::pair<juce::String, juce::Component*>> delayControls (DelayControls& c)
{
    // The names double as keys into the Layout test's table of expected bounds, so the two must be
    // changed together. The pointers refer into the panel's own controls and are good for as long
    // as that panel lives.
    std::vector<std::pair<juce::String, juce::Component*>> all { { "sync", &c.syncBtn }, { "PP", &c.ppBtn },     { "Rev", &c.revBtn },
                                                                  { "sel", &c.delayCharBtn }, { "S", &c.duckSensSlider }, { "R", &c.duckRelSlider } };
    // Labels and knobs are paired by index, so knobSpecs and knobs must keep the same order and
    // knobSpecs needs at least as many entries.
    for (size_t i = 0; i < c.knobs.size(); ++i)
        all.emplace_back (DelayControls::knobSpecs[i].label, c.knobs[i].get());
    return all;
}
} // namespace

//==============================================================================
// Both types are built by the factory at their widths, with their extensions.
TEST (DelayPanels, FactoryBuildsThem)
{
    PanelFixture f;
    auto* simple = addPanel<FX_SmpDlPnl> (f, 10);
    auto* filter = addPanel<FX_FltDlPnl> (f, 12);
    ASSERT_NE (simple, nullptr);
    ASSERT_NE (filter, nullptr);
    // These widths are what place() reads through getPnlW(), so the Layout test's coordinates
    // depend on them.
    EXPECT_EQ (simple->getPnlW(), 262);
    EXPECT_EQ (filter->getPnlW(), 383);
    EXPECT_EQ (simple->presetExt, ".fxsdl");
    EXPECT_EQ (filter->presetExt, ".fxfdl");
    EXPECT_EQ (simple->getTitle(), "DELAY");
    EXPECT_EQ (filter->getTitle(), "FILTER DELAY");
    EXPECT_EQ (simple->titleBar.srcHandle.description, "FX10100");
    EXPECT_EQ (filter->controls.knobs[0]->dispKey, 1210000);
    // The two filter knobs take the keys after the eight shared ones: 12100 * 100 + 8 and + 9,
    // following offsets 0 to 7.
    EXPECT_EQ (filter->freqKnob.dispKey, 1210008);
    EXPECT_EQ (filter->widthKnob.dispKey, 1210009);
    // Key = unit id * 100 + knob index, so knob 3 of unit 10100 has 1010003.
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ (simple->controls.knobs[i]->dispKey, 1010000 + (int) i);
}

// The layout at 262 x 200 (Simple Delay) and 383 x 200 (Filter Delay, the same delay area on the
// left and the display column on the right).
TEST (DelayPanels, Layout)
{
    PanelFixture f;
    auto* simple = addPanel<FX_SmpDlPnl> (f, 10);
    auto* filter = addPanel<FX_FltDlPnl> (f, 12);
    ASSERT_TRUE (simple != nullptr && filter != nullptr);
    place ({ simple, filter });
    // Knob columns start at 28, 86, 144 and 202: a 56 wide knob plus a gap of 2. The rows start at
    // 90 and 144, 52 plus 2 apart. The last column ends at 258 and the lower row at 196, which
    // leaves 4 pixels to the right and bottom edges of a 262 x 200 panel.
    const std::map<juce::String, R> expected {
        { "Time", R (28, 90, 56, 52) }, { "Offset", R (86, 90, 56, 52) }, { "LR Ofst", R (144, 90, 56, 52) }, { "FB", R (202, 90, 56, 52) },
        { "HP", R (28, 144, 56, 52) },  { "LP", R (86, 144, 56, 52) },    { "Gain", R (144, 144, 56, 52) },   { "Mix", R (202, 144, 56, 52) },
        { "sync", R (28, 63, 56, 22) }, { "PP", R (142, 63, 56, 22) },    { "Rev", R (199, 63, 59, 22) },     { "sel", R (88, 66, 50, 16) },
        { "S", R (45, 27, 86, 29) },    { "R", R (155, 27, 86, 29) },
    };
    for (auto* controls : { &simple->controls, &filter->controls })
    {
        // at() throws on a name without an entry, so a control added to delayControls but not to
        // the table fails here instead of being skipped.
        for (const auto& [name, c] : delayControls (*controls))
            EXPECT_EQ (c->getBounds(), expected.at (name)) << name;
        EXPECT_EQ (controls->duckArea, juce::Rectangle<float> (29, 5, 228, 56));
    }
    const auto simpleDeco = simple->decoPath.getPath().getBounds();
    // The height of 81 is the slot's end at 85 minus the box's top at 4; the box alone would end
    // at 62.
    EXPECT_EQ (simpleDeco, juce::Rectangle<float> (28, 4, 230, 81)) << "ducker box (28, 4, 230, 58) and the slot down to 85";

    // The display column spans x 267 to 379, 4 short of the panel's 383. The two knobs below fill
    // the same span: 267 + 56 + 2 = 325, and 325 + 54 = 379.
    EXPECT_EQ (filter->filterDisp.getBounds(), R (267, 4, 112, 136));
    EXPECT_EQ (filter->freqKnob.getBounds(), R (267, 144, 56, 52));
    EXPECT_EQ (filter->widthKnob.getBounds(), R (325, 144, 54, 52));
    // The bounds now reach from 28 to 379 and from 4 to 196, because the path also takes in the
    // parts around the display column.
    EXPECT_EQ (filter->decoPath.getPath().getBounds(), juce::Rectangle<float> (28, 4, 351, 192)) << "to the separator's full height";

    // A panel too small for the fixed sizes lays everything out at zero size or more.
    for (auto* p : { (FX_UnitPanelBase*) simple, (FX_UnitPanelBase*) filter })
    {
        // 60 x 40 is less than the 90 pixels above the first knob row, so plain subtraction of the
        // fixed sizes would go negative.
        p->setBounds (0, 0, 60, 40);
        for (auto* c : p->getChildren())
            EXPECT_TRUE (c->getWidth() >= 0 && c->getHeight() >= 0);
    }
}

//==============================================================================
// initialize: power on, knobs at their defaults with their slots cleared, sync on, ping-pong and
// reverse off; the Simple Delay sets "o" to 0, the Filter Delay keeps it; both keep "m" and "n".
TEST (DelayPanels, Initialize)
{
    PanelFixture f;
    for (int type : { 10, 12 })
    {
        // 10 gives unit 10100 and 12 gives 12100.
        const int id = type * 1000 + 100;
        // Every value asserted as reset below starts away from its default, so a property that
        // initialize() leaves untouched shows up. "l0" is left out on purpose of the tree and must
        // still come back as 0.3.
        auto* p = f.restore (id, { { "a", 0 },    { "b", 0 },    { "c", 1 },    { "d", 1 },    { "e0", 0.1 }, { "h0", 0.9 }, { "e1", 3 },
                                   { "e2", 0.4 }, { "m", 0.7 },  { "n", 0.2 },  { "o", 1 },    { "p0", 0.1 }, { "q0", 0.2 } });
        ASSERT_NE (p, nullptr);
        p->initialize();
        // Lets delayed work finish before the tree is read, so a late write that overrides a
        // default would be caught too.
        PanelFixture::settle (150);
        const auto u = f.unit (id);
        EXPECT_EQ ((int) u["a"], 1) << type;
        EXPECT_EQ ((int) u["b"], 1);
        EXPECT_EQ ((int) u["c"], 0);
        EXPECT_EQ ((int) u["d"], 0);
        // The defaults are floats widened to double: (double) 0.55f is not equal to 0.55, so
        // comparing with the plain literal would fail.
        EXPECT_EQ ((double) u["e0"], (double) 0.55f);
        EXPECT_EQ ((double) u["h0"], (double) 0.35f);
        EXPECT_EQ ((double) u["l0"], (double) 0.3f);
        EXPECT_EQ ((int) u["e1"], 0) << "slots cleared";
        // The plain double literal is right here, since the restored value must come through
        // unchanged and never pass through a float.
        EXPECT_EQ ((double) u["m"], 0.7);
        EXPECT_EQ ((double) u["n"], 0.2);
        EXPECT_EQ ((int) u["o"], type == 10 ? 0 : 1) << type;
        if (type == 12)
        {
            EXPECT_EQ ((double) u["p0"], (double) 0.5f);
            EXPECT_EQ ((double) u["q0"], (double) 0.9f);
        }
        EXPECT_TRUE (p->titleBar.powerButton.getToggleState());
    }
}

// Power off disables every control and hides the captions; the Simple Delay also hides the
// selector even with sync on; on again, the selector shows only with sync on. The Filter Delay
// leaves the selector to the sync switch's clicks.
TEST (DelayPanels, PowerAndTheSelector)
{
    PanelFixture f;
    auto* simple = addPanel<FX_SmpDlPnl> (f, 10);
    auto* filter = addPanel<FX_FltDlPnl> (f, 12);
    ASSERT_TRUE (simple != nullptr && filter != nullptr);
    // Without this the refresh could run after the clicks below and change the visibility being
    // checked.
    PanelFixture::settle (50); // the start-up refresh
    auto& sc = simple->controls;
    ASSERT_TRUE (sc.syncBtn.getToggleState());
    EXPECT_TRUE (sc.delayCharBtn.isVisible());

    // Starts a fresh transaction so that the undo below takes back the power click alone.
    f.um().beginNewTransaction();
    PanelFixture::click (simple->titleBar.powerButton);
    EXPECT_EQ ((int) f.unit (10100)["a"], 0);
    EXPECT_FALSE (sc.delayCharBtn.isVisible()) << "off hides the selector with sync on";
    EXPECT_FALSE (sc.labelPath.isVisible());
    for (const auto& [name, c] : delayControls (sc))
        EXPECT_FALSE (c->isEnabled()) << name;

    // The panel has to follow the tree here: nothing calls it directly, yet the selector and knobs
    // must return with the restored power state.
    f.undo();
    EXPECT_TRUE (sc.delayCharBtn.isVisible());
    EXPECT_TRUE (sc.knobs[0]->isEnabled());
    f.um().beginNewTransaction();
    PanelFixture::click (sc.syncBtn);
    EXPECT_EQ ((int) f.unit (10100)["b"], 0);
    EXPECT_FALSE (sc.delayCharBtn.isVisible());
    // Power is on and sync is off at this point. Calling the handler directly shows that a power
    // refresh does not bring the selector back by itself.
    simple->pwrStateChanged();
    EXPECT_FALSE (sc.delayCharBtn.isVisible()) << "on without sync";

    auto& fc = filter->controls;
    PanelFixture::click (filter->titleBar.powerButton);
    EXPECT_FALSE (filter->filterDisp.isEnabled());
    EXPECT_FALSE (filter->freqKnob.isEnabled());
    EXPECT_FALSE (fc.knobs[7]->isEnabled());
    EXPECT_TRUE (fc.delayCharBtn.isVisible()) << "the Filter Delay leaves the selector alone";
    PanelFixture::click (filter->titleBar.powerButton);
    EXPECT_TRUE (filter->filterDisp.isEnabled());
    // Writes sync off straight into the tree, bypassing the button's click, which is the path that
    // updates the Filter Delay's selector.
    f.unit (12100).setProperty ("b", 0, nullptr);
    filter->pwrStateChanged();
    EXPECT_TRUE (fc.delayCharBtn.isVisible()) << "until sync is clicked";
    PanelFixture::click (fc.syncBtn);
    // The click turns sync on, so the button had already taken over the 0 written above; had it
    // still been on, this click would have switched it off.
    EXPECT_TRUE (fc.syncBtn.getToggleState());
    EXPECT_TRUE (fc.delayCharBtn.isVisible());
    PanelFixture::click (fc.syncBtn);
    EXPECT_FALSE (fc.delayCharBtn.isVisible());
}

//==============================================================================
struct TextCase
{
    // Selects the formatter in FollowTheUnit. "Time sync" and "Time" are one knob with the sync
    // switch on and off, and "Hz" calls the plain frequency formatter with a value in Hz instead
    // of a 0 to 1 knob position.
    const char* control;
    double v;
    const char* text;
};

class DelayPanelTexts : public ::testing::TestWithParam<TextCase>
{
};

// Value texts: what the delay units play, in the panels' formats.
TEST_P (DelayPanelTexts, FollowTheUnit)
{
    const auto& c = GetParam();
    const juce::String control (c.control);
    // Holds the shared TimeData for the length of the test, as timeText takes it by reference.
    juce::SharedResourcePointer<TimeData> names;
    juce::String text;
    // The chain has no final else: a misspelt control name leaves the text empty, and the
    // comparison then fails because the table expects a non-empty text in each row.
    if (control == "Time sync")
        text = DelayControls::timeText (c.v, true, *names);
    else if (control == "Time")
        text = DelayControls::timeText (c.v, false, *names);
    else if (control == "Offset")
        text = DelayControls::offsetText (c.v);
    else if (control == "LR Ofst")
        text = DelayControls::lrOffsetText (c.v);
    else if (control == "FB")
        text = DelayControls::feedbackText (c.v);
    else if (control == "HP")
        text = DelayControls::hpText (c.v);
    else if (control == "LP")
        text = DelayControls::lpText (c.v);
    else if (control == "Gain")
        text = DelayControls::gainText (c.v);
    else if (control == "Mix")
        text = DelayControls::percentText (c.v);
    else if (control == "Sens")
        text = DelayControls::sensitivityText (c.v);
    else if (control == "Release")
        text = DelayControls::releaseText (c.v);
    else if (control == "Freq")
        text = FX_FltDlPnl::freqText (c.v);
    else if (control == "Width")
        text = FX_FltDlPnl::widthText (c.v);
    else if (control == "Hz")
        text = DelayControls::hzText (c.v);
    EXPECT_EQ (text, juce::String (c.text)) << c.control << " " << c.v;
}

// Many rows pin truncation. 0.35f * 120 is just under 42 and reads 41, 0.9f gives 89, 999.99 stays
// 999.9 Hz, and 50 * 240^0.5 = 774.6 reads 774. Freq pads its number to five characters, so the
// text keeps one length. In synced time a value just below 2/15 still reads 1/128, so positions
// are not rounded to the nearest step. A tiny negative Offset keeps its sign as -0.0 %, LR Ofst is
// not symmetric (-33.0 to +33.3), and NaN reads like 0.
INSTANTIATE_TEST_SUITE_P (
    DelayPanels, DelayPanelTexts,
    ::testing::Values (
        TextCase { "Time", 0.0, "30 ms" }, TextCase { "Time", (double) 0.55f, "206 ms" }, TextCase { "Time", 1.0, "1000 ms" },
        TextCase { "Time sync", 0.0, "1/128" }, TextCase { "Time sync", 1.0, "1/1" }, TextCase { "Time sync", 0.999, "1/1" },
        TextCase { "Time sync", (double) (2.0f / 15.0f), "1/64" }, TextCase { "Time sync", 2.0 / 15.0 - 1e-4, "1/128" },
        TextCase { "Offset", 0.5, "0.0 %" }, TextCase { "Offset", 1.0, "+33.3 %" }, TextCase { "Offset", 0.0, "-33.3 %" },
        TextCase { "Offset", 0.5 + 1.0 / 1300.0, "+0.1 %" }, TextCase { "Offset", 0.5 - 1.0 / 5000.0, "-0.0 %" },
        TextCase { "Offset", 0.75, "+16.7 %" }, TextCase { "LR Ofst", 0.5, "0.0 %" }, TextCase { "LR Ofst", 1.0, "+33.3 %" },
        TextCase { "LR Ofst", 0.0, "-33.0 %" }, TextCase { "LR Ofst", 0.25, "-16.4 %" }, TextCase { "FB", 1.0, "120" },
        TextCase { "FB", (double) 0.35f, "41" }, TextCase { "FB", 0.0, "0" }, TextCase { "HP", 0.0, "20 Hz" }, TextCase { "HP", 1.0, "1.2 kHz" },
        TextCase { "LP", 0.0, "500 Hz" }, TextCase { "LP", 1.0, "20 kHz" }, TextCase { "Hz", 999.99, "999.9 Hz" },
        TextCase { "Hz", 1000.0, "1 kHz" }, TextCase { "Gain", 0.0, "-12.0 dB" }, TextCase { "Gain", 1.0, "+12.0 dB" },
        TextCase { "Gain", 0.5, "0.0 dB" }, TextCase { "Mix", 0.3, "30 %" }, TextCase { "Mix", 0.125, "12 %" }, TextCase { "Mix", 1.0, "100 %" },
        TextCase { "Sens", 1.0, "100" }, TextCase { "Sens", 0.0, "0" }, TextCase { "Release", 0.0, "20 ms" }, TextCase { "Release", 1.0, "1.5 s" },
        TextCase { "Release", 0.9, "929.3 ms" }, TextCase { "Release", 0.915, "998.4 ms" }, TextCase { "Release", 0.916, "1 s" },
        TextCase { "Release", 0.95, "1.18 s" }, TextCase { "Freq", 0.0, "50   Hz" }, TextCase { "Freq", 1.0, "12000Hz" },
        TextCase { "Freq", 0.5, "774  Hz" }, TextCase { "Width", 0.0, "0" }, TextCase { "Width", (double) 0.9f, "89" },
        TextCase { "Width", 1.0, "100" }, TextCase { "Time", std::numeric_limits<double>::quiet_NaN(), "30 ms" }));

// The Time knob's text follows the sync switch at the moment it is made; the knobs carry their
// texts, tooltips and centred arcs.
TEST (DelayPanels, KnobTextsAndTooltips)
{
    PanelFixture f;
    auto* p = addPanel<FX_SmpDlPnl> (f, 10);
    ASSERT_NE (p, nullptr);
    auto& time = p->controls.knobs[0]->knob;
    time.setValue (1.0, juce::dontSendNotification);
    EXPECT_EQ (time.getTextFromValue (1.0), "1/1");
    // Sync was on, so this click turns it off. The same knob value then reads as milliseconds,
    // which shows that the formatter looks at the switch on each call and does not keep the state
    // from construction.
    PanelFixture::click (p->controls.syncBtn);
    EXPECT_EQ (time.getTextFromValue (1.0), "1000 ms");
    EXPECT_EQ (p->controls.knobs[1]->knob.getTextFromValue (1.0), "+33.3 %");
    EXPECT_EQ (p->controls.duckRelSlider.getTextFromValue (0.0), "20 ms");
    EXPECT_EQ (p->controls.duckSensSlider.getTooltip(), "The higher this value, the ducking will occur at a lower threshold level.");
    EXPECT_EQ (p->controls.knobs[3]->knob.getTooltip(), "Sets the feedback level.");
    // The conditional covers the whole || chain: 1 for knobs 1, 2 and 6, otherwise 0. A property
    // that was never set also casts to 0, so the other knobs need not carry it.
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ ((int) p->controls.knobs[i]->knob.getProperties()["cent"], i == 1 || i == 2 || i == 6 ? 1 : 0) << i;

    auto* q = addPanel<FX_FltDlPnl> (f, 12);
    ASSERT_NE (q, nullptr);
    // The two panels share DelayControls but give this slider different tooltips, so a text set in
    // the shared code must not replace the panel's own.
    EXPECT_EQ (q->controls.duckSensSlider.getTooltip(), "Sets the ducker sensitivity");
    EXPECT_EQ (q->freqKnob.knob.getTextFromValue (1.0), "12000Hz");
    EXPECT_EQ (q->widthKnob.knob.getTooltip(), "Controls the filter bandwidth.");
}

//==============================================================================
// The panels drive their units through the real processor: clicks and knob gestures reach the
// engine, one undo step each.
TEST (DelayPanels, DriveTheirUnits)
{
    PanelFixture f;
    auto* p = addPanel<FX_SmpDlPnl> (f, 10);
    ASSERT_NE (p, nullptr);
    auto* engine = waitForEngine (f, 10100);
    ASSERT_NE (engine, nullptr);
    // A reference, not a copy: the checks below read the settings as they are after each gesture.
    const auto& s = engine->getSettings();

    struct Step
    {
        // The user action, run inside its own undo transaction.
        std::function<void()> gesture;
        // Tells whether the engine's settings hold the new value. It is asked straight after the
        // gesture, with no audio or settling between, so the change has to arrive synchronously.
        std::function<bool()> heard;
    };
    auto& c = p->controls;
    // The steps share one panel and run in order from its default state. Sync starts on, so its
    // click is heard as off, while ping-pong and reverse start off and are heard as on.
    const Step steps[] = {
        { [&] { PanelFixture::click (c.ppBtn); }, [&] { return s.isOn ('c'); } },
        { [&] { PanelFixture::click (c.revBtn); }, [&] { return s.isOn ('d'); } },
        { [&] { PanelFixture::click (c.syncBtn); }, [&] { return ! s.isOn ('b'); } },
        { [&] { PanelFixture::click (c.delayCharBtn.buttons[1]); }, [&] { return s.value ('o') == 1.0f; } },
        { [&] { c.knobs[3]->knob.setValue (0.8, juce::sendNotificationSync); }, [&] { return s.param ('h').base.load() == 0.8f; } },
        { [&] { c.duckSensSlider.setValue (0.6, juce::sendNotificationSync); }, [&] { return s.value ('m') == 0.6f; } },
    };
    for (const auto& step : steps)
    {
        // Without a new transaction the gesture would join the previous one and the step count
        // would not rise by one.
        f.um().beginNewTransaction();
        const int before = f.undoSteps();
        step.gesture();
        EXPECT_TRUE (step.heard());
        EXPECT_EQ (f.undoSteps(), before + 1);
    }
    // The settings have been changed in six ways by now; this runs the engine with all of them
    // together.
    f.runAudio (4);
    EXPECT_TRUE (std::isfinite (engine->getSettings().param ('e').base.load()));
}

//==============================================================================
// The Filter Delay: the panel asks for a publication after its start-up delay, the display draws
// it within 600 ms, and a drag moves the sound's band to where the curve and handle show it.
TEST (DelayPanels, FilterDisplayFollowsTheSound)
{
    PanelFixture f;
    QxFrameAnimator::ScopedActivity showing (true);
    auto* p = addPanel<FX_FltDlPnl> (f, 12);
    ASSERT_NE (p, nullptr);
    auto& data = f.data();
    const int base = 1210000;
    // The unit must be running before the handshake below, since it is the audio run that answers
    // a request.
    ASSERT_NE (waitForEngine (f, 12100), nullptr);

    // A panel built on the unit asks again after its start-up delay.
    {
        // A second panel on the same unit, kept in its own block so that it is gone before the
        // audio runs and only the rack's panel is left to draw.
        FX_FltDlPnl another (12100, "FILTER DELAY", f.unit (12100), f.um(), data);
        // Sets the two slots opposite to what is expected: a request shows as base + 60 falling to
        // 0. Starting it at 1 makes that change visible.
        data.dispVals.set (base + 60, 1.0f);
        data.dispVals.set (base + 50, 0.0f);
        ASSERT_TRUE (qxtest::pumpUntil ([&] { return data.dispVals.get (base + 60) == 0.0f; }, 1000)) << "the start-up request";
    }
    // One audio run answers the request: base + 50 goes from 0 to 1, and base + 60 returns from 0
    // to 1.
    f.runAudio (1);
    EXPECT_EQ (data.dispVals.get (base + 50), 1.0f);
    EXPECT_EQ (data.dispVals.get (base + 60), 1.0f);
    // Taken before the message loop is pumped, so that a rebuild during the wait is counted. The
    // 900 limit leaves slack over the 600 ms.
    const int before = p->filterDisp.rebuilds;
    EXPECT_TRUE (qxtest::pumpUntil ([&] { return p->filterDisp.rebuilds > before; }, 900)) << "drawn within 600 ms";

    auto& disp = p->filterDisp;
    const float w = (float) disp.getWidth(), h = (float) disp.getHeight();
    // Presses at whole pixels, as mouse events deliver them.
    for (const auto at : { juce::Point<float> (std::round (0.7f * w), std::round (0.4f * h)), juce::Point<float> (std::round (0.3f * w), std::round (0.8f * h)) })
    {
        // Press and release must share one transaction although they change both the centre (x)
        // and the width (y).
        f.um().beginNewTransaction();
        const int steps = f.undoSteps();
        disp.mouseDown (PanelFixture::event (disp, at, juce::ModifierKeys::leftButtonModifier));
        disp.mouseUp (PanelFixture::event (disp, at));
        PanelFixture::settle (30);
        const auto unit = f.unit (12100);
        // The y axis points down, so the top edge is full width: a press at about 0.4 of the
        // height gives a width near 0.6.
        const double expectedWidth = 1.0 - at.y / h;
        EXPECT_NEAR ((double) unit["q0"], expectedWidth, 1e-6);
        EXPECT_EQ (f.undoSteps(), steps + 1) << "one step for the pair";

        // The display draws what the engine publishes, so audio has to run after the press before
        // the path is built.
        f.runAudio (2);
        ASSERT_TRUE (disp.createPath());
        // The sound's centre (50 x 240^p0), the curve's peak and the handle's centre agree.
        const double played = FltDlEngine::FilterItem::centreHzOf ((float) (double) unit["p0"]);
        // Position on a logarithmic axis from 20 Hz to 22 kHz, a ratio of 1100. A press at 0.7 of
        // the width should therefore play about 20 * 1100^0.7 = 2690 Hz.
        EXPECT_NEAR (std::log (played / 20.0) / std::log (1100.0), at.x / w, 1e-3);
        EXPECT_NEAR (disp.handleArea.getCentreX(), at.x, 0.05f);
        EXPECT_NEAR (disp.handleArea.getCentreY(), at.y, 0.05f);
        // Finds the highest point of the curve; the strict comparison keeps the first one if
        // several are equal.
        int peak = 0;
        for (int i = 1; i < FxFilterDispPanel::numPoints; ++i)
            if (disp.magnitudes[(size_t) i] > disp.magnitudes[(size_t) peak])
                peak = i;
        // Turns the point index into pixels over a span of w - 2. The curve is sampled, so its
        // peak can miss the handle by up to a point's spacing, hence a tolerance of w / 95 plus 2
        // pixels.
        EXPECT_NEAR ((float) peak / 95.0f * (w - 2.0f), at.x, w / 95.0f + 2.0f) << "the curve peaks under the handle";
        // Puts the unit back to its state before the press, so the second position starts from the
        // same values; the next line checks that the undo took effect.
        f.undo();
        EXPECT_NE ((double) f.unit (12100)["q0"], expectedWidth);
    }
}

// The mapping of the centre to the axis and back: the played 50 Hz .. 12 kHz inside 20 Hz .. 22 kHz,
// a drag outside it held to the knob's ends.
TEST (DelayPanels, FilterCentreMapping)
{
    PanelFixture f;
    auto* p = addPanel<FX_FltDlPnl> (f, 12);
    ASSERT_NE (p, nullptr);
    // The knob's ends on the axis: ln(2.5) / ln(1100) = 0.131 for 50 Hz and ln(600) / ln(1100) =
    // 0.913 for 12 kHz.
    const float lo = (float) (std::log (50.0 / 20.0) / std::log (1100.0)), hi = (float) (std::log (600.0) / std::log (1100.0));
    EXPECT_NEAR (p->firstKnobToAxis (0.0f), lo, 1e-5f);
    EXPECT_NEAR (p->firstKnobToAxis (1.0f), hi, 1e-5f);
    // Between those ends the mapping is linear in the logarithm, so 0.5 lies at about 0.522 on the
    // axis and must come back as 0.5.
    for (float v : { 0.0f, 0.2f, 0.5f, 0.77f, 1.0f })
        EXPECT_NEAR (p->axisToFirstKnob (p->firstKnobToAxis (v)), v, 1e-5f);
    // Axis 0 is 20 Hz and axis 1 is 22 kHz, both beyond the knob's reach, so they are held at
    // exactly 0 and 1. NaN must give 0, since it would pass unnoticed through ordinary
    // comparisons.
    EXPECT_EQ (p->axisToFirstKnob (0.0f), 0.0f);
    EXPECT_EQ (p->axisToFirstKnob (1.0f), 1.0f);
    EXPECT_EQ (p->axisToFirstKnob (std::numeric_limits<float>::quiet_NaN()), 0.0f);
    EXPECT_EQ (p->filterDisp.findOwner(), p);
}

//==============================================================================
struct BadUnit
{
    const char* label;
    // Written to the child as given, with wrong types and non-finite numbers included; ignored
    // when withChild is false.
    std::vector<std::pair<const char*, juce::var>> props;
    bool withChild;
    // The selector index the panel must show. 7 is expected to fall back to 0 and is not held at
    // the last entry, while 1.4 becomes 1.
    int shownChar;
};

class DelayPanelsBadInput : public ::testing::TestWithParam<BadUnit>
{
};

// Hostile children: the panels show what the units play, write nothing, add no step, and paint.
TEST_P (DelayPanelsBadInput, ShownNotWritten)
{
    const auto& c = GetParam();
    for (int type : { 10, 12 })
    {
        PanelFixture f;
        const int id = type * 1000 + 100;
        std::initializer_list<std::pair<const char*, juce::var>> none {};
        FX_UnitPanelBase* p = nullptr;
        if (c.withChild)
        {
            // The child is built by hand and added without an undo manager, so the bad values
            // reach the panel as they are and leave the undo history empty.
            juce::ValueTree child ("F" + juce::String (id));
            for (const auto& [name, value] : c.props)
                child.setProperty (name, value, nullptr);
            f.tree().appendChild (child, nullptr);
            p = f.restore (id, none, false);
        }
        else
        {
            p = f.restore (id, none, false);
        }
        ASSERT_NE (p, nullptr) << c.label;
        place ({ p });
        // Taken before any settling or audio, so a correction written back later by the panel or
        // the engine shows up as a difference.
        const auto before = f.unit (id).toXmlString();
        PanelFixture::settle (150);
        f.runAudio (2);
        PanelFixture::settle (30);
        EXPECT_EQ (f.unit (id).toXmlString(), before) << c.label;
        EXPECT_EQ (f.undoSteps(), 0) << c.label;
        auto* controls = type == 10 ? &dynamic_cast<FX_SmpDlPnl*> (p)->controls : &dynamic_cast<FX_FltDlPnl*> (p)->controls;
        EXPECT_EQ (controls->delayCharBtn.getCurrentIndex(), c.shownChar) << c.label;
        // Written as a range check that NaN also fails, because both comparisons are false for it.
        for (auto& k : controls->knobs)
        {
            const double v = k->knob.getValue();
            EXPECT_TRUE (v >= 0.0 && v <= 1.0) << c.label;
        }
        if (type == 12)
        {
            auto& disp = dynamic_cast<FX_FltDlPnl*> (p)->filterDisp;
            // Sets by hand the slot that an audio run raises in FilterDisplayFollowsTheSound, so
            // this does not depend on when the engine last published.
            f.data().dispVals.set (id * 100 + 50, 1.0f);
            disp.createPath();
            const auto handle = disp.handle.getPath().getBounds();
            // The handle may stick out by up to 1.5 pixels; a centre of 1e9 or infinity must not
            // carry it further outside.
            EXPECT_TRUE (disp.getLocalBounds().toFloat().expanded (1.5f).contains (handle)) << c.label << handle.toString();
        }
        const auto image = PanelFixture::paint (*p, 1.0f);
        EXPECT_TRUE (PanelFixture::isDrawn (image));
    }
}

INSTANTIATE_TEST_SUITE_P (
    DelayPanels, DelayPanelsBadInput,
    ::testing::Values (BadUnit { "o 7", { { "o", 7 } }, true, 0 }, BadUnit { "o -3", { { "o", -3 } }, true, 0 },
                       BadUnit { "o 1.4", { { "o", 1.4 } }, true, 1 },
                       BadUnit { "o nan", { { "o", std::numeric_limits<double>::quiet_NaN() } }, true, 0 },
                       BadUnit { "knobs out of range", { { "e0", 5.0 }, { "f0", -3.0 }, { "p0", 1e9 }, { "q0", "abc" }, { "m", -1 }, { "n", 40 } }, true, 0 },
                       BadUnit { "knobs nan", { { "e0", std::numeric_limits<double>::quiet_NaN() }, { "p0", std::numeric_limits<double>::infinity() } }, true, 0 },
                       BadUnit { "missing child", {}, false, 0 }));

//==============================================================================
// Both panels paint at scale 1 and 2: the dark ducker box, the display area and the body.
TEST (DelayPanels, Paint)
{
    PanelFixture f;
    auto* simple = addPanel<FX_SmpDlPnl> (f, 10);
    auto* filter = addPanel<FX_FltDlPnl> (f, 12);
    ASSERT_TRUE (simple != nullptr && filter != nullptr);
    place ({ simple, filter });
    const auto& c = simple->colorTheme->colours;
    for (float scale : { 1.0f, 2.0f })
    {
        for (auto* p : { (FX_UnitPanelBase*) simple, (FX_UnitPanelBase*) filter })
        {
            const auto image = PanelFixture::paint (*p, scale);
            ASSERT_EQ (image.getWidth(), (int) ((float) p->getWidth() * scale));
            EXPECT_TRUE (PanelFixture::isDrawn (image));
            // Takes panel coordinates and truncates after scaling: x 30.5 reads pixel 30 at scale
            // 1 and pixel 61 at scale 2.
            auto at = [&] (float x, float y) { return image.getPixelAt ((int) (x * scale), (int) (y * scale)); };
            EXPECT_EQ (at (30.5f, 10.5f), c[7]) << "ducker box";
            // y 84 lies inside the slot's last row, which ends at 85, so a slot drawn too short
            // fails here.
            EXPECT_EQ (at (86.5f, 84.0f), c[7]) << "the selector's slot";
        }
        const auto image = PanelFixture::paint (*filter, scale);
        // Samples inside the separator and two pixels to its left, so a line that is too wide or
        // shifted left fails as well as a missing one.
        EXPECT_EQ (image.getPixelAt ((int) (262.5f * scale), (int) (100 * scale)), c[7]) << "separator";
        EXPECT_NE (image.getPixelAt ((int) (260.5f * scale), (int) (100 * scale)), c[7]) << "beside the separator";
        EXPECT_EQ (image.getPixelAt ((int) (275 * scale), (int) (10 * scale)), c[7]) << "display area";
    }
}

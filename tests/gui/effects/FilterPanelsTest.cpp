/*
 * Exercises the biquad, ladder and formant panels (types 24, 25 and 27) together with the units
 * they control. A PanelFixture supplies the processor, the settings tree, the undo manager and the
 * shared display values; the tests add or restore panels through it, act on them by mouse, knob or
 * property, and read the result from the tree, the engine settings or the panel's own state.
 * Helpers at the top hide the differing panel classes, so one loop over typeRows can serve the
 * three. Units are built while audio runs and some panel updates arrive late, so tests run blocks,
 * settle or pump before they check.
 */
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "core/MasterData.h"
#include "effects/BiquadEngine.h"
#include "effects/FormantEngine.h"
#include "engine/QxFxEngineBase.h"
#include "gui/effects/FilterPanelKit.h"
#include "gui/effects/FilterPanels.h"
#include "gui/rack/FxPanelKit.h"
#include "gui/rack/PanelFixture.h"
#include "gui/widgets/QxPathLayers.h"

using qxtest::PanelFixture;
using R = juce::Rectangle<int>;

namespace
{
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Finds the unit with this id in lane 0, alternating one audio block with a short settle for up to
// 100 rounds, because a new panel's unit appears only once audio has run. Gives null when the
// rounds are used up, so callers assert on the result before using it.
QxFxEngineBase* waitForEngine (PanelFixture& f, int unitId)
{
    for (int i = 0; i < 100; ++i)
    {
        auto& lane = f.processor().getEngine().getLane (0);
        // The active units are walked by index until the lane returns null, which marks the end of
        // its list.
        for (int u = 0; auto* unit = lane.getActiveUnit (u); ++u)
            if (unit->getUnitId() == unitId)
                return unit;
        f.runAudio (1);
        PanelFixture::settle (1);
    }
    return nullptr;
}

void place (FX_UnitPanelBase& p, int height = 200) { p.setBounds (0, 0, p.getPnlW(), height); }

// Tries the concrete panel classes in turn, as the knob list is reached through them here and not
// through the base. The last cast is dereferenced without a test, so p has to be one of the three
// filter panels.
qx::dist::Knobs& knobsOf (FX_UnitPanelBase* p)
{
    if (auto* c = dynamic_cast<FX_BiquadPnl*> (p)) return c->knobs;
    if (auto* c = dynamic_cast<FX_LadderPnl*> (p)) return c->knobs;
    return dynamic_cast<FX_FormantPnl*> (p)->knobs;
}

// Same scheme and same precondition as knobsOf: the formant is the fallback after the other two
// casts fail.
ModeSelectorBase& selectorOf (FX_UnitPanelBase* p)
{
    if (auto* c = dynamic_cast<FX_BiquadPnl*> (p)) return c->modeSelector;
    if (auto* c = dynamic_cast<FX_LadderPnl*> (p)) return c->modeSelector;
    return dynamic_cast<FX_FormantPnl*> (p)->modeSelector;
}

// Null means the formant, which shows a vowel letter instead of a response curve; loops over the
// three panels branch on that.
FxFilterDispPanel* displayOf (FX_UnitPanelBase* p)
{
    if (auto* c = dynamic_cast<FX_BiquadPnl*> (p)) return &c->display;
    if (auto* c = dynamic_cast<FX_LadderPnl*> (p)) return &c->display;
    return nullptr;
}

// One row of expectations per panel type. The order of knobLetters matters: FactoryBuildsThem
// compares it index by index with the panel's knobs, and other tests take its last entry as the
// letter of the last knob.
struct TypeRow
{
    int type;
    const char* title;
    const char* ext;
    std::vector<char> knobLetters; // the row's knobs (the formant's vowel knob apart)
    int choices;
};

// The formant row starts at 'd' because its 'c' is the vowel knob, a separate member outside the
// knobs list.
const TypeRow typeRows[] = {
    { 24, "BIQUAD", ".fxbqd", { 'c', 'd', 'e' }, 7 },
    { 25, "LADDER", ".fxldr", { 'c', 'd', 'e' }, 3 },
    { 27, "FORMANT", ".fxvwl", { 'd', 'e', 'f' }, 3 },
};
} // namespace

//==============================================================================
// The factory builds the three at 200 wide with their titles, extensions, texts of the selector
// and display keys (unit id x 100 + the knob's modulation position).
TEST (FilterPanels, FactoryBuildsThem)
{
    PanelFixture f;
    for (const auto& row : typeRows)
    {
        auto* p = f.add (row.type);
        ASSERT_NE (p, nullptr) << row.type;
        EXPECT_EQ (p->getPnlW(), 200);
        EXPECT_EQ (p->getTitle(), row.title);
        EXPECT_EQ (p->presetExt, row.ext);
        EXPECT_EQ (p->titleBar.srcHandle.description, "FX" + juce::String (p->unitId));
        auto& knobs = knobsOf (p);
        ASSERT_EQ (knobs.size(), row.knobLetters.size());
        // The formant's vowel knob takes modulation position 0, so its listed knobs start at 1:
        // for unit 27100 the vowel has key 2710000 and knobs[0] has 2710001. On the biquad 24100,
        // knobs[0] has 2410000 itself.
        const int offset = row.type == 27 ? 1 : 0;
        for (size_t i = 0; i < knobs.size(); ++i)
        {
            EXPECT_EQ (knobs[i].paramName, juce::String::charToString (row.knobLetters[i])) << row.type;
            EXPECT_EQ (knobs[i].dispKey, p->unitId * 100 + (int) i + offset) << row.type;
        }
        EXPECT_EQ (selectorOf (p).getNumChoices(), row.choices);
    }
    // The first unit added of a type gets the id type x 1000 + 100, hence 27100 here and 24100 or
    // 25100 in other tests.
    auto* formant = dynamic_cast<FX_FormantPnl*> (f.panel (27100));
    ASSERT_NE (formant, nullptr);
    EXPECT_EQ (formant->vowelKnob.paramName, "c");
    EXPECT_EQ (formant->vowelKnob.dispKey, 2710000);
    // Steps of 0.25 over 0..1 give five stops, one for each of the vowels A, E, I, O, U.
    EXPECT_EQ (formant->vowelKnob.knob.getInterval(), 0.25);
}

//==============================================================================
struct FilterTextCase
{
    // A plain function pointer, so formatters from different panels and namespaces can share one
    // table.
    juce::String (*text) (double);
    double v;
    const char* expected;
};

// Value texts: the units' own mappings in the panels' formats.
TEST (FilterPanels, TextsFollowTheUnits)
{
    using namespace qx::filt;
    // Cutoffs and the smoothing are cut, not rounded: 20 x 1000^0.7 is about 2517.9 Hz and reads
    // "2.51 kHz", and 0.296 reads "29%", while amountText rounds 0.506 up to "51". Invalid input
    // differs by text: NaN gives the top of the range for the biquad cutoff but the first vowel
    // for vowelText. The gain's sign comes from the value before it is shortened, so 0.5001 reads
    // "+0.0 dB" and exactly 0.5 has no sign.
    const FilterTextCase cases[] = {
        // The biquad plays 20 Hz x 1000^v and Q 0.1 + 9.9 (128^v - 1) / 127.
        { biquadCutoffText, 0.0, "20 Hz" },       { biquadCutoffText, 0.5, "632.4 Hz" },  { biquadCutoffText, 0.7, "2.51 kHz" },
        { biquadCutoffText, 1.0, "20 kHz" },      { biquadCutoffText, kNaN, "20 kHz" },   { biquadCutoffText, 7.0, "20 kHz" },
        { biquadQText, 0.0, "0.1" },              { biquadQText, 0.5, "0.9" },            { biquadQText, 1.0, "10.0" },
        // The ladder plays 20 Hz x 1100^v.
        { ladderCutoffText, 0.0, "20 Hz" },       { ladderCutoffText, 0.5, "663.3 Hz" },  { ladderCutoffText, 1.0, "22 kHz" },
        { ladderSmoothText, 0.3, "30%" },         { ladderSmoothText, 0.296, "29%" },     { ladderSmoothText, 0.999, "99%" },
        { ladderSmoothText, 1.0, "100%" },        { qx::dist::amountText, 0.506, "51" },  { qx::dist::amountText, 0.0, "0" },
        // The formant.
        { formantGainText, 0.5, "0.0 dB" },       { formantGainText, 1.0, "+10.0 dB" },   { formantGainText, 0.0, "-10.0 dB" },
        { formantGainText, 0.5001, "+0.0 dB" },   { qx::dist::percentText, 0.333, "33 %" }, { qx::dist::percentText, 1.0, "100 %" },
        { vowelText, 0.0, "A" }, { vowelText, 0.25, "E" }, { vowelText, 0.5, "I" }, { vowelText, 0.75, "O" }, { vowelText, 1.0, "U" },
        { vowelText, kNaN, "A" }, { vowelText, 9.0, "U" },
        { qx::dist::gainText, 0.5, "0.0 dB" },    { qx::dist::gainText, 1.0, "+12.0 dB" }, { qx::dist::gainText, 0.0, "-12.0 dB" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.text (c.v), c.expected) << c.v;

    // Just below 1000 the text stays in Hz, as the unit is chosen from the value and cutting
    // cannot lift it to 1000. 20.05 is cut to 20.0, and the zero decimal is then dropped.
    EXPECT_EQ (cutoffText (999.99), "999.9 Hz");
    EXPECT_EQ (cutoffText (2699.0), "2.69 kHz") << "cut, not rounded";
    EXPECT_EQ (cutoffText (20.05), "20 Hz");
}

// The figures the panel texts once had, against the units' mappings: where each lands.
TEST (FilterPanels, UnitRangesAgainstTheOlderFigures)
{
    struct Case
    {
        const char* what;
        // olderFigure is the value the unit must give now. In rows whose label carries another
        // number in parentheses, that number is the earlier text and this field holds the unit's
        // own result: a biquad Q at 0.5 is 0.1 + 9.9 x (128^0.5 - 1) / 127, about 0.904, where the
        // text said 5.0.
        double unitValue, olderFigure, tolerance;
    };
    const Case cases[] = {
        { "biquad cutoff at 0", BiquadEngine::positionToHz (0.0f), 20.05, 0.1 },
        { "biquad cutoff at 1 (22 kHz before)", BiquadEngine::positionToHz (1.0f), 20000.0, 1.0 },
        { "biquad Q at 0", BiquadEngine::positionToQ (0.0f), 0.1, 1e-6 },
        { "biquad Q at 1", BiquadEngine::positionToQ (1.0f), 10.0, 1e-4 },
        { "biquad Q at 0.5 (5.0 before)", BiquadEngine::positionToQ (0.5f), 0.904, 0.001 },
        { "ladder cutoff at 1", FxFilterDispPanel::axisHz (1.0), 22000.0, 1.0 },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (c.unitValue, c.olderFigure, c.tolerance) << c.what;
}

//==============================================================================
// Layouts at 200 x 200.
TEST (FilterPanels, Layouts)
{
    PanelFixture f;
    auto* bq = dynamic_cast<FX_BiquadPnl*> (f.add (24));
    auto* ld = dynamic_cast<FX_LadderPnl*> (f.add (25));
    auto* fm = dynamic_cast<FX_FormantPnl*> (f.add (27));
    ASSERT_TRUE (bq != nullptr && ld != nullptr && fm != nullptr);
    // The casts give the braced list a single element type, which the range-for needs to deduce it
    // from three different panel classes.
    for (auto* p : { (FX_UnitPanelBase*) bq, (FX_UnitPanelBase*) ld, (FX_UnitPanelBase*) fm })
        place (*p);

    EXPECT_EQ (bq->display.getBounds(), R (30, 6, 164, 107));
    EXPECT_EQ (bq->modeSelector.getBounds(), R (29, 117, 166, 20));
    EXPECT_EQ (bq->knobs[0].getBounds(), R (28, 144, 56, 52));
    EXPECT_EQ (bq->knobs[2].getBounds(), R (144, 144, 52, 52));
    // Buttons are 23 wide from x = 1, so the seventh starts at 139 and ends at 162, inside the
    // selector's width of 166.
    EXPECT_EQ (bq->modeSelector.buttons[6]->getBounds(), R (1 + 6 * 23, 1, 23, 18));

    EXPECT_EQ (ld->modeSelector.getBounds(), R (29, 117, 65, 20));
    EXPECT_EQ (ld->smoothBox.getBounds(), R (145, 119, 48, 16));
    EXPECT_EQ (ld->display.getBounds(), R (30, 6, 164, 107));
    // The ladder's buttons are 21 wide: the third starts at 1 + 2 x 21 = 43 and ends at 64 in a
    // selector 65 wide.
    EXPECT_EQ (ld->modeSelector.buttons[2]->getBounds(), R (43, 1, 21, 18));
    // The label's drawn outline is checked by containment, not by exact bounds. The allowed area,
    // x from 96 to 141, lies between the selector's end at 94 and the smoothing box's start at
    // 145.
    const auto label = ld->labelDrawable.getPath().getBounds();
    EXPECT_TRUE (juce::Rectangle<float> (96, 116, 45, 22).contains (label)) << label.toString();

    EXPECT_EQ (fm->vowelKnob.getBounds(), R (33, 23, 56, 72));
    EXPECT_EQ (fm->letterArea, juce::Rectangle<float> (96, 5, 99, 109));
    EXPECT_EQ (fm->modeSelector.getBounds(), R (29, 117, 166, 20));
    EXPECT_EQ (fm->knobs[0].getBounds(), R (28, 144, 56, 52));

    // Too low for the upper area: the displays and the vowel knob get no height, nothing negative.
    for (auto* p : { (FX_UnitPanelBase*) bq, (FX_UnitPanelBase*) ld, (FX_UnitPanelBase*) fm })
        place (*p, 70);
    EXPECT_EQ (bq->display.getHeight(), 0);
    EXPECT_EQ (ld->display.getHeight(), 0);
    EXPECT_EQ (fm->vowelKnob.getHeight(), 0);
    EXPECT_GE (ld->smoothBox.getWidth(), 0);
}

//==============================================================================
// Biquad: "Gain" shows for LO, BELL, HI only, after a click, an undo and a change from outside.
TEST (FilterPanels, BiquadGainFollowsTheType)
{
    PanelFixture f;
    auto* p = dynamic_cast<FX_BiquadPnl*> (f.add (24));
    ASSERT_NE (p, nullptr);
    place (*p);
    PanelFixture::settle (30);
    auto& gain = p->knobs[2];
    EXPECT_FALSE (gain.isVisible());
    // Each click gets its own transaction, so the undo below takes back the second click alone and
    // the type returns to 5, not to the one the panel started with.
    f.um().beginNewTransaction();
    PanelFixture::click (*p->modeSelector.buttons[5]);
    EXPECT_EQ ((int) f.unit (24100)["b"], 5);
    EXPECT_TRUE (gain.isVisible());
    f.um().beginNewTransaction();
    PanelFixture::click (*p->modeSelector.buttons[0]);
    EXPECT_FALSE (gain.isVisible());
    f.undo();
    // After a click the gain is right at once, but an undo or a change to the tree may reach the
    // panel later, so these checks pump messages until the state appears or the time is up.
    EXPECT_TRUE (qxtest::pumpUntil ([&] { return gain.isVisible(); }, 1000)) << "the undone type shows the gain again";
    // The null undo manager makes this a change from outside that leaves no history. The same
    // holds for the change to type 6 below, which is why the later undo takes back the power click
    // and not the type.
    f.unit (24100).setProperty ("b", 2, nullptr);
    EXPECT_TRUE (qxtest::pumpUntil ([&] { return ! gain.isVisible(); }, 1000));

    // Power off hides selector and display and greys the knobs; the gain keeps to the type.
    f.unit (24100).setProperty ("b", 6, nullptr);
    ASSERT_TRUE (qxtest::pumpUntil ([&] { return gain.isVisible(); }, 1000));
    PanelFixture::click (p->titleBar.powerButton);
    EXPECT_FALSE (p->modeSelector.isVisible());
    EXPECT_FALSE (p->display.isVisible());
    EXPECT_FALSE (p->knobs[0].isEnabled());
    EXPECT_TRUE (gain.isVisible());
    f.undo();
    EXPECT_TRUE (p->modeSelector.isVisible() && p->display.isVisible() && p->knobs[0].isEnabled());
}

// The biquad's display axis is 20 Hz x 1100^x; its cutoff 20 Hz x 1000^v: the handle stands at
// the frequency the unit plays, and a drag there gives the knob back.
TEST (FilterPanels, BiquadAxisMapping)
{
    PanelFixture f;
    auto* p = dynamic_cast<FX_BiquadPnl*> (f.add (24));
    ASSERT_NE (p, nullptr);
    for (float v : { 0.0f, 0.3f, 0.7f, 1.0f })
    {
        // Both scales start at 20 Hz, so the axis position is v x ln 1000 / ln 1100, about 0.9864
        // v. A knob at 0.7 plays about 2518 Hz and its handle stands near 0.6905; a knob at 1
        // stands near 0.9864, short of the right edge.
        const float axis = p->firstKnobToAxis (v);
        // The tolerance is relative, 0.2 % of the frequency, because a fixed one in Hz would be
        // too loose at 20 Hz or too strict at 20 kHz.
        EXPECT_NEAR (FxFilterDispPanel::axisHz (axis), BiquadEngine::positionToHz (v), 0.002 * BiquadEngine::positionToHz (v)) << v;
        EXPECT_NEAR (p->axisToFirstKnob (axis), v, 1e-5f);
    }
    // Unclamped, the inverse would give about 1.0138 here, outside the knob's range.
    EXPECT_EQ (p->axisToFirstKnob (1.0f), 1.0f) << "the axis beyond 20 kHz holds the knob at its end";
    // NaN goes to 0 in both directions, unlike the cutoff text, which shows the top of its range
    // for it.
    EXPECT_EQ (p->axisToFirstKnob (std::numeric_limits<float>::quiet_NaN()), 0.0f);
    EXPECT_EQ (p->firstKnobToAxis (std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

// A drag on each filter display sets Cutoff and Q of the unit, one undo step.
TEST (FilterPanels, DisplayDragMovesTheSound)
{
    PanelFixture f;
    // The formant is left out because displayOf gives null for it and the drag below needs a
    // display.
    for (int type : { 24, 25 })
    {
        auto* p = f.add (type);
        ASSERT_NE (p, nullptr);
        place (*p);
        auto* engine = waitForEngine (f, p->unitId);
        ASSERT_NE (engine, nullptr);
        PanelFixture::settle (30);
        auto* d = displayOf (p);
        f.um().beginNewTransaction();
        const int steps = f.undoSteps();
        const auto mods = juce::ModifierKeys::leftButtonModifier;
        d->mouseDown (PanelFixture::event (*d, { 10, 10 }, mods));
        // The second value counts from the bottom, so a point at three quarters of the height
        // means 0.25. This drag replaces the values set by the press at (10, 10).
        d->mouseDrag (PanelFixture::event (*d, { 0.25f * (float) d->getWidth(), 0.75f * (float) d->getHeight() }, mods));
        // The display hands drag values to the knobs asynchronously; without this settle the drag
        // might not have reached them before the button goes up.
        PanelFixture::settle (30);
        d->mouseUp (PanelFixture::event (*d, { 0.25f * (float) d->getWidth(), 0.75f * (float) d->getHeight() }, mods));
        const auto& s = engine->getSettings();
        const auto* owner = dynamic_cast<FxFilterDispOwner*> (p);
        // The axis position is converted by the panel itself, since the biquad's knob differs from
        // its axis: 0.25 on the axis is about 0.2535 on the knob.
        EXPECT_NEAR (s.param ('c').base.load(), owner->axisToFirstKnob (0.25f), 0.01f) << type;
        EXPECT_NEAR (s.param ('d').base.load(), 0.25f, 0.02f) << type;
        EXPECT_GT (f.undoSteps(), steps) << type;
        f.undo();
        EXPECT_NE ((double) f.unit (p->unitId)["d0"], 0.25) << type << ": the drag is undoable";
    }
}

//==============================================================================
// Formant readout: the published index, truncated and held to 0..4, rebuilt only on change;
// the poll runs only while showing, enabled and unfolded.
TEST (FilterPanels, FormantReadout)
{
    EXPECT_EQ (FX_FormantPnl::clampVowel (2.7f), 2);
    EXPECT_EQ (FX_FormantPnl::clampVowel (7.0f), 4);
    EXPECT_EQ (FX_FormantPnl::clampVowel (-1.0f), 0);
    EXPECT_EQ (FX_FormantPnl::clampVowel (std::numeric_limits<float>::quiet_NaN()), 0);

    PanelFixture f;
    auto* p = dynamic_cast<FX_FormantPnl*> (f.add (27));
    ASSERT_NE (p, nullptr);
    place (*p);
    p->setVisible (true);
    auto& values = f.data().dispVals;
    // The vowel index is published at offset 51 of the unit's hundred keys, so 2710051, clear of
    // the low offsets that the knobs use.
    const int key = 27100 * 100 + 51;
    // A snapshot of all the unit's settings, compared after the polls to show that displaying a
    // vowel leaves the tree untouched.
    const auto before = f.unit (27100).toXmlString();

    EXPECT_TRUE (p->vowelReadout.getPath().isEmpty()) << "nothing before the first poll";
    // The timer callback is called by hand, which makes each poll happen at a known moment and
    // independent of real timers.
    p->timerCallback (FX_FormantPnl::pollTimerId);
    EXPECT_EQ (p->shownVowel, 0) << "a missing key reads as A";
    EXPECT_FALSE (p->vowelReadout.getPath().isEmpty());
    // The counter tells a skipped rebuild from one that draws the same letter again, which the
    // path alone would not show.
    const int rebuilds = p->rebuilds;
    p->timerCallback (FX_FormantPnl::pollTimerId);
    EXPECT_EQ (p->rebuilds, rebuilds) << "unchanged: not rebuilt";

    values.set (key, 3.0f);
    p->timerCallback (FX_FormantPnl::pollTimerId);
    EXPECT_EQ (p->shownVowel, 3);
    EXPECT_EQ (p->rebuilds, rebuilds + 1);
    const auto bounds = p->vowelReadout.getPath().getBounds();
    EXPECT_TRUE (p->letterArea.contains (bounds)) << bounds.toString();
    EXPECT_NEAR (bounds.getCentreX(), p->letterArea.getCentreX(), 2.0f);

    values.set (key, 7.0f);
    p->timerCallback (FX_FormantPnl::pollTimerId);
    EXPECT_EQ (p->shownVowel, 4);
    values.set (key, std::numeric_limits<float>::quiet_NaN());
    p->timerCallback (FX_FormantPnl::pollTimerId);
    EXPECT_EQ (p->shownVowel, 0);
    EXPECT_EQ (f.unit (27100).toXmlString(), before) << "the readout writes nothing";

    // The check starts the poll while showing (in a window) and stops it folded.
    juce::Component window;
    window.setBounds (0, 0, 300, 300);
    // JUCE counts a component as showing only when its top-level parent is on the desktop and the
    // whole chain is visible. Without a real window the check would find the panel not showing and
    // leave the poll stopped.
    window.addToDesktop (0);
    window.setVisible (true);
    auto* oldParent = p->getParentComponent();
    window.addAndMakeVisible (p);
    p->timerCallback (FX_FormantPnl::checkTimerId);
    EXPECT_TRUE (p->isTimerRunning (FX_FormantPnl::pollTimerId));
    PanelFixture::click (p->foldButton);
    // The check timer's callback is what applies the new state, so it is run after every change of
    // folding or enablement before the poll is examined.
    p->timerCallback (FX_FormantPnl::checkTimerId);
    EXPECT_FALSE (p->isTimerRunning (FX_FormantPnl::pollTimerId)) << "folding stops the poll";
    // -1 is no vowel index, so the first poll after a restart sees a change and draws, even if the
    // unit still plays the same vowel.
    EXPECT_EQ (p->shownVowel, -1) << "and the next poll redraws";
    PanelFixture::click (p->foldButton);
    p->timerCallback (FX_FormantPnl::checkTimerId);
    EXPECT_TRUE (p->isTimerRunning (FX_FormantPnl::pollTimerId));
    p->setEnabled (false);
    p->timerCallback (FX_FormantPnl::checkTimerId);
    EXPECT_FALSE (p->isTimerRunning (FX_FormantPnl::pollTimerId)) << "not while disabled";
    p->setEnabled (true);
    // Puts the panel back under its former parent before the local window is destroyed; otherwise
    // it would be left without a parent while the fixture still exists.
    oldParent->addAndMakeVisible (p);
}

// The readout follows the unit: a vowel set on the knob reaches the engine, which publishes it.
TEST (FilterPanels, FormantFollowsTheUnit)
{
    PanelFixture f;
    auto* p = dynamic_cast<FX_FormantPnl*> (f.add (27));
    ASSERT_NE (p, nullptr);
    // The unit has to exist first, as it is the one that publishes the index the readout polls.
    ASSERT_NE (waitForEngine (f, 27100), nullptr);
    f.um().beginNewTransaction();
    p->vowelKnob.knob.setValue (0.25, juce::sendNotificationSync);
    EXPECT_EQ (p->vowelKnob.knob.getTextFromValue (0.25), "E");
    f.runAudio (2);
    p->timerCallback (FX_FormantPnl::pollTimerId);
    // Checked against the engine's own mapping and then against the literal 1 for "E", so a wrong
    // mapping shared by engine and panel would still be noticed.
    EXPECT_EQ (p->shownVowel, FormantEngine::vowelIndex (0.25f));
    EXPECT_EQ (p->shownVowel, 1);
}

//==============================================================================
// Initialize: the panels' defaults, slots cleared, first choice, power on, undoable.
TEST (FilterPanels, Initialize)
{
    PanelFixture f;
    struct Expect
    {
        int type;
        std::vector<std::pair<const char*, double>> values;
    };
    const Expect expects[] = {
        { 24, { { "b", 0 }, { "c0", 0.7 }, { "d0", 0.5 }, { "e0", 0.5 } } },
        { 25, { { "b", 0 }, { "c0", 0.7 }, { "d0", 0.5 }, { "e0", 0.0 }, { "f", 0.3 } } },
        { 27, { { "b", 0 }, { "c0", 0.0 }, { "d0", 0.5 }, { "e0", 0.5 }, { "f0", 1.0 } } },
    };
    for (const auto& e : expects)
    {
        const int id = e.type * 1000 + 100;
        juce::ValueTree child ("F" + juce::String (id));
        child.setProperty ("a", 0, nullptr);
        // Every property starts at a value unlike its default, 0.75 where the default is 0 and
        // 0.125 elsewhere, so the later check passes only if initialize really wrote it.
        for (const auto& [name, v] : e.values)
            child.setProperty (name, v == 0.0 ? 0.75 : 0.125, nullptr);
        // Has to follow the loop, which has just put 0.75 into "b"; 2 is a valid choice on all
        // three panels, and a different one from the default 0.
        child.setProperty ("b", 2, nullptr);
        child.setProperty ("c1", 3, nullptr);
        // Added without the undo manager, so the prepared state is not part of the history that
        // the undo below walks back.
        f.tree().appendChild (child, nullptr);
        auto* p = f.restore (id, {}, false);
        ASSERT_NE (p, nullptr) << e.type;
        EXPECT_EQ (selectorOf (p).getCurrentIndex(), 2);
        f.um().beginNewTransaction();
        p->initialize();
        PanelFixture::settle (60);
        const auto u = f.unit (id);
        EXPECT_EQ ((int) u["a"], 1) << e.type;
        for (const auto& [name, v] : e.values)
            EXPECT_NEAR ((double) u[name], v, 1e-6) << e.type << " " << name;
        EXPECT_EQ ((int) u["c1"], 0) << e.type << ": slots cleared";
        EXPECT_EQ (selectorOf (p).getCurrentIndex(), 0) << e.type;
        f.undo();
        EXPECT_EQ ((int) f.unit (id)["a"], 0) << e.type << ": initialize is undoable";
    }
}

// A restored unit without its settings plays its table defaults: the panel fills those, without
// undo, and the knobs show them.
TEST (FilterPanels, RestoredUnitKeepsItsSound)
{
    PanelFixture f;
    auto* p = dynamic_cast<FX_BiquadPnl*> (f.restore (24100, { { "a", 1 } }));
    ASSERT_NE (p, nullptr);
    EXPECT_EQ (f.undoSteps(), 0);
    // These differ from the values initialize writes (0.7 and 0.5 for the biquad, 0 for the
    // ladder's e0). Filling a restored unit with those instead would change how a saved unit
    // sounds as soon as its panel opened.
    EXPECT_EQ ((double) f.unit (24100)["c0"], 1.0);
    EXPECT_EQ ((double) f.unit (24100)["d0"], 0.0);
    EXPECT_EQ (p->knobs[0].knob.getValue(), 1.0);
    auto* l = dynamic_cast<FX_LadderPnl*> (f.restore (25100, { { "a", 1 } }));
    ASSERT_NE (l, nullptr);
    EXPECT_EQ ((double) f.unit (25100)["e0"], 0.5);
    EXPECT_NEAR (l->smoothBox.getValue(), 0.3, 1e-6);
    EXPECT_EQ (l->smoothBox.getTextFromValue (0.3), "30%");
}

// The panels drive their units: a knob, the ladder's box and a type each reach the engine as one
// undo step.
TEST (FilterPanels, DriveTheirUnits)
{
    PanelFixture f;
    for (const auto& row : typeRows)
    {
        auto* p = f.add (row.type);
        ASSERT_NE (p, nullptr);
        place (*p);
        PanelFixture::settle (30);
        auto* engine = waitForEngine (f, p->unitId);
        ASSERT_NE (engine, nullptr) << row.type;
        const auto& s = engine->getSettings();
        auto& knobs = knobsOf (p);
        f.um().beginNewTransaction();
        int steps = f.undoSteps();
        // The synchronous notification lets the change reach the engine before setValue returns,
        // so no settle is needed. 0.25 is exact in both float and double, which permits the strict
        // comparison.
        knobs[knobs.size() - 1].knob.setValue (0.25, juce::sendNotificationSync);
        EXPECT_EQ (s.param (row.knobLetters.back()).base.load(), 0.25f) << row.type;
        EXPECT_EQ (f.undoSteps(), steps + 1);

        f.um().beginNewTransaction();
        steps = f.undoSteps();
        // Index 2 is the highest choice that all three selectors have; the ladder and the formant
        // offer just three.
        PanelFixture::click (*selectorOf (p).buttons[2]);
        EXPECT_EQ (s.choice ('b'), 2) << row.type;
        EXPECT_EQ (f.undoSteps(), steps + 1);

        if (auto* l = dynamic_cast<FX_LadderPnl*> (p))
        {
            f.um().beginNewTransaction();
            l->smoothBox.setValue (0.8, juce::sendNotificationSync);
            // The smoothing is a plain setting stored as "f", without the digit of a modulated
            // knob's base such as "e0", so it is read with value and not through param.
            EXPECT_EQ (s.value ('f'), 0.8f);
        }
        f.runAudio (2);
    }
}

//==============================================================================
struct FilterBadUnit
{
    const char* label;
    std::vector<std::pair<const char*, juce::var>> props;
};

class FilterBadInput : public ::testing::TestWithParam<FilterBadUnit>
{
};

// Hostile children and published data: each panel shows what its unit plays, writes nothing,
// adds no step and paints a finite drawing.
TEST_P (FilterBadInput, ShownNotWritten)
{
    const auto& c = GetParam();
    PanelFixture f;
    for (const auto& row : typeRows)
    {
        const int id = row.type * 1000 + 100;
        juce::ValueTree child ("F" + juce::String (id));
        for (const auto& [name, value] : c.props)
            child.setProperty (name, value, nullptr);
        f.tree().appendChild (child, nullptr);
        auto* p = f.restore (id, {}, false);
        ASSERT_NE (p, nullptr) << c.label;
        place (*p);
        // Taken after the restore, because opening a panel may fill in missing settings; from this
        // point on the tree must stay as it is.
        const auto before = f.unit (id).toXmlString();
        const float coeffs[6] = { (float) kNaN, 1.0f, 2.0f, 0.0f, 1.0f, 1.0f };
        f.data().fltDispVals.write (id, coeffs, 6);
        // Offset 50 is the new-data flag; without it createPath would return early and the NaN
        // coefficient would not be tried.
        f.data().dispVals.set (id * 100 + 50, 1.0f);
        // Offset 51 is the handle's horizontal position for the displays and the vowel index for
        // the formant, and 7 is out of range for both. The formant holds it to 4, its last vowel.
        f.data().dispVals.set (id * 100 + 51, 7.0f);
        f.data().dispVals.set (id * 100 + 52, (float) kNaN);
        PanelFixture::settle (60);
        if (auto* d = displayOf (p))
        {
            d->createPath();
            d->drawPosCircle();
        }
        if (auto* fm = dynamic_cast<FX_FormantPnl*> (p))
        {
            fm->timerCallback (FX_FormantPnl::pollTimerId);
            EXPECT_EQ (fm->shownVowel, 4);
        }
        EXPECT_EQ (f.unit (id).toXmlString(), before) << c.label << " " << row.type;
        EXPECT_EQ (f.undoSteps(), 0) << c.label << " " << row.type;
        auto& s = selectorOf (p);
        // The expected choice is decoded from the raw property with the selector's own number of
        // choices, so the same "b" may lead to different results on panels with seven and three.
        EXPECT_EQ (s.getCurrentIndex(), qx::fxkit::decodeChoice (f.unit (id)["b"], s.getNumChoices(), 0)) << c.label << " " << row.type;
        for (auto& k : knobsOf (p).knobs)
        {
            const double v = k->knob.getValue();
            EXPECT_TRUE (v >= 0.0 && v <= 1.0) << c.label;
            EXPECT_TRUE (k->knob.getTextFromValue (v).isNotEmpty());
        }
        // Looks at the panel's direct children, which may be drawn by either of two path classes.
        // A NaN that slipped into a path would show up in its bounds.
        for (auto* ch : p->getChildren())
            if (auto* d = dynamic_cast<juce::DrawablePath*> (ch))
            {
                const auto b = d->getPath().getBounds();
                EXPECT_TRUE (std::isfinite (b.getX()) && std::isfinite (b.getWidth())) << c.label << " " << row.type;
            }
            else if (auto* d = dynamic_cast<QxLivePath*> (ch))
            {
                const auto b = d->getPath().getBounds();
                EXPECT_TRUE (std::isfinite (b.getX()) && std::isfinite (b.getWidth())) << c.label << " " << row.type;
            }
        EXPECT_TRUE (PanelFixture::isDrawn (PanelFixture::paint (*p, 1.0f))) << row.type;
    }
}

// Property sets mix letters from several panels: "f" is the ladder's smoothing, while "f0" is the
// formant's last knob.
INSTANTIATE_TEST_SUITE_P (
    FilterPanels, FilterBadInput,
    ::testing::Values (FilterBadUnit { "b 9", { { "b", 9 } } }, FilterBadUnit { "b -1", { { "b", -1 } } }, FilterBadUnit { "b nan", { { "b", kNaN } } },
                       FilterBadUnit { "knobs out of range", { { "c0", 5.0 }, { "d0", -3.0 }, { "e0", "abc" }, { "f", -1 }, { "f0", kNaN } } },
                       FilterBadUnit { "missing everything", {} }));

//==============================================================================
// Every panel paints at scale 1 and 2: the dark areas in theme colour 7 at computed points.
TEST (FilterPanels, Paint)
{
    PanelFixture f;
    for (const auto& row : typeRows)
    {
        auto* p = f.add (row.type);
        ASSERT_NE (p, nullptr);
        place (*p);
        PanelFixture::settle (30);
        const auto& c = p->colorTheme->colours;
        for (float scale : { 1.0f, 2.0f })
        {
            const auto image = PanelFixture::paint (*p, scale);
            ASSERT_EQ (image.getWidth(), (int) (200 * scale));
            EXPECT_TRUE (PanelFixture::isDrawn (image)) << row.type;
            // Takes layout coordinates and scales them to pixels, so the same points serve both
            // images: (195.5, 60.5) is pixel (195, 60) at scale 1 and (391, 121) at scale 2.
            auto at = [&] (float x, float y) { return image.getPixelAt ((int) (x * scale), (int) (y * scale)); };
            // The displays end at x = 194, so 195.5 misses them and meets the dark area itself.
            EXPECT_EQ (at (195.5f, 60.5f), c[7]) << row.type << " upper area, right of any display";
            EXPECT_EQ (at (120.0f, 137.0f), c[7]) << row.type << " band";
            // The displays end at y = 113 and the selector starts at 117; 115.5 falls between the
            // two dark areas, and 141.5 between the band and the knobs at 144.
            EXPECT_NE (at (120.0f, 115.5f), c[7]) << row.type << " the gap under the upper area";
            EXPECT_EQ (at (120.0f, 115.5f), at (120.0f, 141.5f)) << row.type << " shows the body, as under the band";
        }
    }
}

// Every knob's three slots report the macros they hold.
TEST (FilterPanels, MacroAssignState)
{
    PanelFixture f;
    for (const auto& row : typeRows)
    {
        auto* p = f.add (row.type);
        ASSERT_NE (p, nullptr);
        auto unit = f.unit (p->unitId);
        std::array<int, 8> used {};
        p->checkMacroAssignState (used);
        EXPECT_EQ (used, (std::array<int, 8> {})) << row.type;
        // A slot holding 20002 marks entry 2 and one holding 20007 marks entry 7. Using "c1" and
        // the last knob's "5" covers both ends of the row, and on the formant "c1" belongs to the
        // separate vowel knob.
        unit.setProperty ("c1", 20002, nullptr);
        unit.setProperty (juce::Identifier (juce::String::charToString (row.knobLetters.back()) + "5"), 20007, nullptr);
        p->checkMacroAssignState (used);
        EXPECT_EQ (used, (std::array<int, 8> { 0, 0, 1, 0, 0, 0, 0, 1 })) << row.type;
    }
}

// Inside the editor the readout polls by itself: the vowel the unit plays appears within about
// a second, without anything but the timers.
TEST (FilterPanels, FormantReadoutInsideTheEditor)
{
    // The true argument places the panel inside an editor, so its own check and poll timers do the
    // work that the other tests do by calling timerCallback.
    PanelFixture f (true);
    auto* p = dynamic_cast<FX_FormantPnl*> (f.restore (27100, { { "a", 1 }, { "c0", 0.5 } }));
    ASSERT_NE (p, nullptr);
    ASSERT_NE (waitForEngine (f, 27100), nullptr);
    f.runAudio (2);
    // A c0 of 0.5 is the vowel I, index 2. The wait is generous because the check timer must first
    // start the poll, and the poll must then fire.
    EXPECT_TRUE (qxtest::pumpUntil ([&] { return p->shownVowel == 2; }, 2500)) << p->shownVowel;
    EXPECT_FALSE (p->vowelReadout.getPath().isEmpty());
}

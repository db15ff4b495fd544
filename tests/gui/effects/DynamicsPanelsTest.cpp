/*
 * Tests the rack panels of types 37 to 40 (compressor, gate, envelope shaper, limiter): building,
 * layout, value texts, defaults, power, displays, sound and painting. A PanelFixture supplies the
 * processor, the tree that holds the units and the undo manager; a test changes a control or a
 * property and reads the effect elsewhere, in the tree, the engine settings or the drawing. Panels
 * come from f.add for new units and f.restore for units with given settings. Some effects are
 * there when the call returns, others need the message loop or audio to run first, so the settle,
 * pumpUntil and runSignal calls must keep their places.
 */
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "core/MasterData.h"
#include "dsp/QxCompressor.h"
#include "dsp/QxGate.h"
#include "effects/CompEngine.h"
#include "effects/GateEngine.h"
#include "effects/LimiterEngine.h"
#include "engine/QxFxEngineBase.h"
#include "gui/effects/DynamicsPanels.h"
#include "gui/effects/DynamicsTexts.h"
#include "gui/rack/PanelFixture.h"

using qxtest::PanelFixture;
using R = juce::Rectangle<int>;

namespace
{
constexpr double qnan = std::numeric_limits<double>::quiet_NaN();

// Walks the active units of lane 0 in order; the pointer declared in the loop condition ends the
// walk at the first null. The result is null while no active unit has the id, so callers must
// check it.
QxFxEngineBase* engineOf (PanelFixture& f, int unitId)
{
    auto& lane = f.processor().getEngine().getLane (0);
    for (int i = 0; auto* unit = lane.getActiveUnit (i); ++i)
        if (unit->getUnitId() == unitId)
            return unit;
    return nullptr;
}

// Looks for the engine before each wait, so one that already exists is returned without running
// audio. Otherwise it alternates a little audio with a little message loop, up to 100 rounds, and
// gives null when the engine has not turned up, which keeps a failing test from hanging.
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

/** Blocks of loud noise (or silence) through the processor. */
void runSignal (PanelFixture& f, int blocks, float amplitude)
{
    auto& p = f.processor();
    // The buffer must hold the larger of the processor's input and output counts, because
    // processBlock takes its input and leaves its output in the same channels. Two is the lower
    // limit.
    juce::AudioBuffer<float> buffer (juce::jmax (p.getTotalNumInputChannels(), p.getTotalNumOutputChannels(), 2), 512);
    juce::MidiBuffer midi;
    // The fixed seed makes each call produce the same noise, so the level checks that follow do
    // not vary from run to run.
    juce::Random random (7);
    for (int b = 0; b < blocks; ++b)
    {
        // The block is filled afresh each time round because processBlock has overwritten it.
        // nextFloat gives 0 up to but not including 1, so an amplitude of 0.9 yields samples from
        // -0.9 to just under 0.9.
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (ch, i, amplitude * (2.0f * random.nextFloat() - 1.0f));
        p.processBlock (buffer, midi);
    }
}

// Gives each panel its own width and a shared height. They may overlap at the origin, since the
// tests read child bounds, which are relative to the panel.
void place (std::initializer_list<FX_UnitPanelBase*> panels, int height = 200)
{
    for (auto* p : panels)
        p->setBounds (0, 0, p->getPnlW(), height);
}

// The envelope shaper and the limiter are both reached through KnobColumnPnl, the other two by
// their own types; a panel of another type gives an empty list. The pointers lead into the panel's
// own knobPnls, so they must not be used after the panel is gone.
std::vector<MKnobPanel*> knobsOf (FX_UnitPanelBase& p)
{
    std::vector<MKnobPanel*> knobs;
    if (auto* c = dynamic_cast<FX_CompPnl*> (&p))
        for (auto& k : c->knobPnls)
            knobs.push_back (&k);
    if (auto* g = dynamic_cast<FX_GatePnl*> (&p))
        for (auto& k : g->knobPnls)
            knobs.push_back (&k);
    if (auto* col = dynamic_cast<KnobColumnPnl*> (&p))
        for (auto& k : col->knobPnls)
            knobs.push_back (&k);
    return knobs;
}

/** The number a text starts with. */
double numberIn (const juce::String& text) { return text.upToFirstOccurrenceOf (" ", false, false).getDoubleValue(); }
} // namespace

//==============================================================================
// The four rows build their panels at their widths, with titles, extensions, drag ids and the
// display keys of the units' modulation positions.
TEST (DynamicsPanels, FactoryRows)
{
    PanelFixture f;
    struct Row
    {
        int type, width;
        const char* title;
        const char* ext;
        int numKnobs;
    };
    // Ids and keys derive from the type: 37 gives unit 37100, the drag description "FX37100" and
    // the knob keys 3710000 to 3710003.
    for (const auto& r : { Row { 37, 262, "COMPRESSOR", ".fxcmp", 4 }, Row { 38, 148, "GATE", ".fxgt", 2 }, Row { 39, 89, "ENV SHAPER", ".fxeshpr", 3 },
                           Row { 40, 89, "LIMITER", ".fxlmt", 3 } })
    {
        auto* p = f.add (r.type);
        ASSERT_NE (p, nullptr) << r.type;
        EXPECT_EQ (p->getPnlW(), r.width);
        EXPECT_EQ (p->getTitle(), r.title);
        EXPECT_EQ (p->presetExt, r.ext);
        EXPECT_EQ (p->titleBar.srcHandle.description, "FX" + juce::String (r.type * 1000 + 100));
        const auto knobs = knobsOf (*p);
        // This has to be an ASSERT: the loop below indexes up to numKnobs and would run past the
        // end of a shorter list.
        ASSERT_EQ ((int) knobs.size(), r.numKnobs);
        for (int i = 0; i < r.numKnobs; ++i)
            EXPECT_EQ (knobs[(size_t) i]->dispKey, (r.type * 1000 + 100) * 100 + i) << r.type;
    }
    EXPECT_NE (dynamic_cast<FX_CompPnl*> (f.panel (37100)), nullptr);
    EXPECT_NE (dynamic_cast<FX_GatePnl*> (f.panel (38100)), nullptr);
    EXPECT_NE (dynamic_cast<FX_EnvShprPnl*> (f.panel (39100)), nullptr);
    EXPECT_NE (dynamic_cast<FX_LimiterPnl*> (f.panel (40100)), nullptr);
}

// Every knob's slots count in the macro check: macro k in a slot of the i-th knob marks k.
TEST (DynamicsPanels, MacroAssignCoversEveryKnob)
{
    PanelFixture f;
    for (int type : { 37, 38, 39, 40 })
    {
        auto* p = f.add (type);
        ASSERT_NE (p, nullptr);
        auto unit = f.unit (p->unitId);
        const auto knobs = knobsOf (*p);
        // One entry per macro number, with index 0 left unused. The highest number set here is 4,
        // for the compressor's fourth knob.
        std::array<int, 8> expected {};
        for (size_t i = 0; i < knobs.size(); ++i)
        {
            // Each knob gets a different macro, so a knob that the check skips leaves a visible
            // hole. Even knobs use slot 1 and odd ones slot 5, so more than one slot is covered.
            // For the compressor, knob 0 gets 20001 in slot 1 and must mark entry 1, while knob 3
            // gets 20004 in slot 5 and must mark entry 4.
            unit.setProperty (juce::Identifier (knobs[i]->paramName + (i % 2 == 0 ? "1" : "5")), 20000 + (int) i + 1, nullptr);
            expected[i + 1] = 1;
        }
        std::array<int, 8> used {};
        p->checkMacroAssignState (used);
        EXPECT_EQ (used, expected) << type;
    }
}

//==============================================================================
// The layouts at a height of 200.
TEST (DynamicsPanels, Layout)
{
    PanelFixture f;
    auto* comp = dynamic_cast<FX_CompPnl*> (f.add (37));
    auto* gate = dynamic_cast<FX_GatePnl*> (f.add (38));
    auto* env = dynamic_cast<FX_EnvShprPnl*> (f.add (39));
    auto* lim = dynamic_cast<FX_LimiterPnl*> (f.add (40));
    ASSERT_TRUE (comp && gate && env && lim);
    place ({ comp, gate, env, lim });

    EXPECT_EQ (comp->display.getBounds(), R (30, 6, 139, 130));
    EXPECT_EQ (comp->attackSlider.getBounds(), R (180, 24, 70, 23));
    EXPECT_EQ (comp->releaseSlider.getBounds(), R (180, 70, 70, 23));
    EXPECT_EQ (comp->makeupBtn.getBounds(), R (181, 106, 68, 22));
    // The knobs are 56 wide with a gap of 2, so they start at 28, 86, 144 and 202. The last one
    // ends at 258, which leaves 4 of the panel's 262.
    const std::array<R, 4> compKnobs { R (28, 144, 56, 52), R (86, 144, 56, 52), R (144, 144, 56, 52), R (202, 144, 56, 52) };
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ (comp->knobPnls[i].getBounds(), compKnobs[i]) << i;
    EXPECT_EQ (comp->decoPath.getPath().getBounds(), juce::Rectangle<float> (28, 4, 230, 134));
    const auto compLabels = comp->labelPath.getPath().getBounds();
    // The captions only have to lie within this area, so their exact outline is left open.
    EXPECT_TRUE (juce::Rectangle<float> (178, 8, 75, 58).contains (compLabels)) << compLabels.toString();

    EXPECT_EQ (gate->display.getBounds(), R (30, 6, 112, 107));
    EXPECT_EQ (gate->attackSlider.getBounds(), R (50, 121, 33, 12));
    EXPECT_EQ (gate->releaseSlider.getBounds(), R (107, 121, 33, 12));
    EXPECT_EQ (gate->knobPnls[0].getBounds(), R (28, 144, 56, 52));
    EXPECT_EQ (gate->knobPnls[1].getBounds(), R (86, 144, 56, 52));
    EXPECT_EQ (gate->decoPath.getPath().getBounds(), juce::Rectangle<float> (28, 4, 116, 134));

    // The casts to the shared base give the list one element type. Rows are 61 high with a gap of
    // 2, so the tops are 6, 69 and 132 and the last row ends at 193.
    for (auto* col : { (KnobColumnPnl*) env, (KnobColumnPnl*) lim })
    {
        EXPECT_EQ (col->knobPnls[0].getBounds(), R (28, 6, 56, 61));
        EXPECT_EQ (col->knobPnls[1].getBounds(), R (28, 69, 56, 61));
        EXPECT_EQ (col->knobPnls[2].getBounds(), R (28, 132, 56, 61));
    }

    // An inset height of 58 or less leaves only the knob row.
    gate->setBounds (0, 0, 148, 66);
    // The panel is 66 high here and the inset takes 8, leaving exactly the limit of 58.
    EXPECT_EQ (gate->display.getHeight(), 0);
    EXPECT_EQ (gate->attackSlider.getHeight(), 0);
    // The knob row keeps its height of 52 and stays 4 above the bottom edge: 10 + 52 = 62 of 66,
    // just as 144 + 52 = 196 of 200 in the full layout.
    EXPECT_EQ (gate->knobPnls[0].getBounds(), R (28, 10, 56, 52));
    gate->setBounds (0, 0, 148, 67);
    EXPECT_EQ (gate->display.getHeight(), 0) << "one pixel goes to the gap";

    // Too small for anything: no negative size.
    for (auto* p : { (FX_UnitPanelBase*) comp, (FX_UnitPanelBase*) gate, (FX_UnitPanelBase*) env, (FX_UnitPanelBase*) lim })
    {
        // This width and height are smaller than the normal offsets and control sizes, so any
        // plain subtraction in the layout would go below zero.
        p->setBounds (0, 0, 30, 9);
        for (auto* c : p->getChildren())
            EXPECT_TRUE (c->getWidth() >= 0 && c->getHeight() >= 0);
    }

    // Folded: nothing beyond the shared items is laid out again.
    comp->setBounds (0, 0, 262, 200);
    // The toggle is set without notification, so only the state changes and no click handling
    // runs. The next height must differ from 200, because JUCE calls resized only when the size
    // changes; the display must then keep the bounds it got at 200.
    comp->foldButton.setToggleState (true, juce::dontSendNotification);
    comp->setBounds (0, 0, 262, 120);
    EXPECT_EQ (comp->display.getBounds(), R (30, 6, 139, 130));
}

//==============================================================================
struct DynTextCase
{
    const char* control;
    // The control's raw position, normally 0 to 1. Table values written as (double) 0.15f are
    // floats widened to double, which is slightly different from the double 0.15.
    double v;
    const char* text;
};

class DynamicsTexts : public ::testing::TestWithParam<DynTextCase>
{
};

// Finds the text function by the name used in the tables. A name that is not in the map makes at()
// throw, so a mistyped control shows up as a failed test.
static juce::String textOf (const juce::String& control, double v)
{
    static const std::map<juce::String, juce::String (*) (double)> texts {
        { "comp thresh", qx::dyn::compThreshText }, { "comp ratio", qx::dyn::compRatioText }, { "comp gain", qx::dyn::compGainText },
        { "mix", qx::dyn::mixText },                { "comp attack", qx::dyn::compAttackText }, { "comp release", qx::dyn::compReleaseText },
        { "gate thresh", qx::dyn::gateThreshText }, { "gate ratio", qx::dyn::gateRatioText }, { "gate attack", qx::dyn::gateAttackText },
        { "gate release", qx::dyn::gateReleaseText }, { "emphasis", qx::dyn::emphasisText }, { "lim thresh", qx::dyn::limThreshText },
        { "lim gain", qx::dyn::limGainText },       { "lim release", qx::dyn::limReleaseText },
    };
    return texts.at (control) (v);
}

// The texts in their formats: the compressor's defaults, two decimals below 100 ms, one below
// 1000 ms, whole milliseconds from there; "+" only above the middle; out-of-range and NaN values
// held to 0..1 or read as 0.
TEST_P (DynamicsTexts, Format)
{
    const auto& c = GetParam();
    EXPECT_EQ (textOf (c.control, c.v), juce::String (c.text)) << c.control << " " << c.v;
}

// The cases pin the edges of each format. The compressor gain spans 24 dB, so 1/2400 above the
// middle is 0.01 dB, the smallest step that is shown. Mix values of 12.5 and 13.5 become 12 and
// 14, so halves go to the even number. Emphasis at 0.502 is 0.4, which rounds to 0 but keeps its
// plus sign, because the sign follows the value before rounding. The limiter threshold at 0.99 is
// -0.06 dB and shows as -0.1.
INSTANTIATE_TEST_SUITE_P (
    DynamicsPanels, DynamicsTexts,
    ::testing::Values (
        DynTextCase { "comp thresh", (double) 0.8728f, "0 dB" }, DynTextCase { "comp thresh", 0.0, "-60 dB" }, DynTextCase { "comp thresh", 1.0, "6 dB" },
        DynTextCase { "comp ratio", (double) 0.552f, "3  :  1" }, DynTextCase { "comp ratio", 0.0, "1  :  1" },
        DynTextCase { "comp gain", 0.5, "0 dB" }, DynTextCase { "comp gain", 1.0, "+12 dB" }, DynTextCase { "comp gain", 0.0, "-12 dB" },
        DynTextCase { "comp gain", 0.5 + 1.0 / 2400.0, "+0.01 dB" }, DynTextCase { "comp gain", 0.75, "+6 dB" }, DynTextCase { "mix", 1.0, "100 %" },
        DynTextCase { "mix", 0.125, "12 %" }, DynTextCase { "mix", 0.135, "14 %" }, DynTextCase { "comp attack", 0.0, "1 ms" },
        DynTextCase { "comp attack", (double) 0.15f, "15.89 ms" }, DynTextCase { "comp release", (double) 0.43f, "173.2 ms" },
        DynTextCase { "comp release", 1.0, "1198 ms" }, DynTextCase { "comp release", 0.0, "8.5 ms" }, DynTextCase { "gate thresh", 0.5, "-27 dB" },
        DynTextCase { "gate thresh", 0.3, "-40.2 dB" }, DynTextCase { "gate thresh", 1.0, "6 dB" }, DynTextCase { "gate ratio", 0.0, "1  :  1" },
        DynTextCase { "gate ratio", 1.0, "10  :  1" }, DynTextCase { "gate ratio", 0.5, "5.5  :  1" }, DynTextCase { "gate attack", 0.0, "0.5 ms" },
        DynTextCase { "gate attack", 1.0, "150 ms" }, DynTextCase { "gate attack", (double) 0.09f, "3.32 ms" },
        DynTextCase { "gate release", (double) 0.43f, "19.25 ms" }, DynTextCase { "gate release", 1.0, "1000 ms" },
        DynTextCase { "gate release", 0.0, "1 ms" }, DynTextCase { "emphasis", 0.5, "0" }, DynTextCase { "emphasis", 0.0, "-100" },
        DynTextCase { "emphasis", 1.0, "+100" }, DynTextCase { "emphasis", 0.502, "+0" }, DynTextCase { "emphasis", 0.25, "-50" },
        DynTextCase { "lim thresh", 0.0, "-6 dB" }, DynTextCase { "lim thresh", (double) 0.84f, "-1 dB" }, DynTextCase { "lim thresh", 1.0, "0 dB" },
        DynTextCase { "lim thresh", 0.99, "-0.1 dB" }, DynTextCase { "lim gain", 0.5, "0.0 dB" }, DynTextCase { "lim gain", 1.0, "+12.0 dB" },
        DynTextCase { "lim gain", 0.0, "-12.0 dB" }, DynTextCase { "lim release", 0.0, "0.1 ms" }, DynTextCase { "lim release", (double) 0.7f, "559.1 ms" },
        DynTextCase { "comp attack", qnan, "1 ms" }, DynTextCase { "gate release", 7.0, "1000 ms" }, DynTextCase { "lim gain", -3.0, "-12.0 dB" }));

// Each text takes its number from the unit's own function: the compressor's processor curves, the
// gate's and limiter's static functions; the number is the function's value cut down to the
// text's step.
TEST (DynamicsPanels, TextsFollowTheUnits)
{
    // These two objects exist because their curves are members; the other functions in the table
    // are static. The lambdas capture them by reference, so they must outlive the table.
    const QxCompressor comp;
    const QxGate gate;
    struct Fn
    {
        const char* control;
        std::function<double (float)> unit;
    };
    const Fn fns[] = {
        { "comp thresh", [] (float x) { return (double) CompEngine::thresholdDbFor (x); } },
        { "comp ratio", [&] (float x) { return (double) comp.ratioFor (x); } },
        { "comp attack", [&] (float x) { return (double) comp.attackMsFor (x); } },
        { "comp release", [&] (float x) { return (double) comp.releaseMsFor (x); } },
        { "gate thresh", [] (float x) { return (double) GateEngine::thresholdDbFor (x); } },
        { "gate attack", [] (float x) { return (double) GateEngine::attackMsFor (x); } },
        { "gate release", [] (float x) { return (double) GateEngine::releaseMsFor (x); } },
        { "lim release", [] (float x) { return (double) LimiterEngine::releaseMsFor (x); } },
        // The gate holds a closed signal at the inverse of the ratio its text shows.
        { "gate ratio", [&] (float x) { return 1.0 / (double) gate.rangeCurve.processSample (x); } },
    };
    for (const auto& fn : fns)
    {
        // The positions include both ends' neighbourhoods and the panels' default values, such as
        // 0.09, 0.43, 0.552 and 0.8728.
        for (float x : { 0.0f, 0.03f, 0.09f, 0.15f, 0.3f, 0.43f, 0.552f, 0.7f, 0.8728f, 0.95f, 0.985f })
        {
            const double unit = fn.unit (x);
            const double shown = numberIn (textOf (fn.control, x));
            // The allowed gap matches the last digit shown: 1 from 1000 up, 0.1 from 100 up,
            // otherwise 0.01. A release text of 173.2 ms therefore accepts unit values from
            // 173.199 to just under 173.302; the small extra margins absorb differences between
            // float and double arithmetic.
            const double step = std::abs (unit) >= 1000.0 ? 1.0 : (std::abs (unit) >= 100.0 && ! juce::String (fn.control).contains ("thresh") ? 0.1 : 0.01);
            EXPECT_LE (shown, unit + 1e-3) << fn.control << " " << x << " cut down";
            EXPECT_GT (shown, unit - step - 2e-3) << fn.control << " " << x;
        }
    }
}

//==============================================================================
// initialize: power on, unfolded, the knobs and boxes at the panels' defaults (the gate's and
// limiter's differ from their units'), slots cleared, "Makeup" off.
TEST (DynamicsPanels, Initialize)
{
    PanelFixture f;
    struct Case
    {
        int type;
        std::vector<std::pair<const char*, double>> expected;
    };
    // The comparison below is exact, so the values are float literals widened to double, as the
    // panels store them: 0.3f becomes about 0.300000012 and would not equal the double 0.3.
    const Case cases[] = {
        { 37, { { "b0", 0.8728f }, { "c0", 0.552f }, { "d0", 0.5f }, { "e0", 1.0f }, { "f", 0.15f }, { "g", 0.43f }, { "h", 0.0 } } },
        { 38, { { "b0", 0.3f }, { "c0", 0.552f }, { "d", 0.09f }, { "e", 0.43f } } },
        { 39, { { "b0", 0.5f }, { "c0", 0.5f }, { "d0", 1.0f } } },
        { 40, { { "b0", 0.84f }, { "c0", 0.5f }, { "d0", 0.7f } } },
    };
    for (const auto& c : cases)
    {
        const int id = c.type * 1000 + 100;
        // The unit starts with power off, folded, a filled slot and values away from the defaults,
        // so that each expected value has to be written by initialize. One list serves the four
        // types; the single letters hold the time boxes and the switch, which not all of them
        // have.
        auto* p = f.restore (id, { { "a", 0 }, { "z", 1 }, { "b0", 0.1 }, { "c0", 0.9 }, { "d0", 0.2 }, { "b1", 3 }, { "b2", 0.4 }, { "d", 0.7 },
                                   { "e", 0.9 }, { "f", 0.9 }, { "g", 0.9 }, { "h", 1 } });
        ASSERT_NE (p, nullptr) << c.type;
        // A new transaction keeps initialize apart from earlier changes, so the single undo
        // further down takes back exactly its writes and b0 returns to 0.1.
        f.um().beginNewTransaction();
        p->initialize();
        PanelFixture::settle (50);
        const auto u = f.unit (id);
        EXPECT_EQ ((int) u["a"], 1) << c.type;
        EXPECT_EQ ((int) u["z"], 0) << c.type;
        EXPECT_EQ ((int) u["b1"], 0) << "slots cleared";
        for (const auto& [name, value] : c.expected)
            EXPECT_EQ ((double) u[name], value) << c.type << " " << name;
        EXPECT_TRUE (p->titleBar.powerButton.getToggleState());
        f.undo();
        EXPECT_EQ ((double) f.unit (id)["b0"], 0.1) << "initialize is undoable";
    }
}

// A restored unit missing its settings shows what its engine plays (the units' own defaults),
// with no write beyond the fill and no undo step; a new one gets the panels' defaults.
TEST (DynamicsPanels, RestoredKeepTheUnitsDefaults)
{
    PanelFixture f;
    auto* gate = dynamic_cast<FX_GatePnl*> (f.restore (38100));
    auto* lim = dynamic_cast<FX_LimiterPnl*> (f.restore (40100));
    ASSERT_TRUE (gate && lim);
    PanelFixture::settle (50);
    EXPECT_EQ (f.undoSteps(), 0);
    // The value tells which set of defaults was used: the gate's threshold is 0.5 in the unit but
    // 0.3 in the panel. The attack (0.03 against 0.09) and the limiter's second knob (0.7 against
    // 0.5) differ in the same way.
    EXPECT_FLOAT_EQ ((float) gate->knobPnls[0].knob.getValue(), 0.5f);
    EXPECT_FLOAT_EQ ((float) gate->attackSlider.getValue(), 0.03f);
    EXPECT_FLOAT_EQ ((float) gate->releaseSlider.getValue(), 0.5f);
    EXPECT_FLOAT_EQ ((float) lim->knobPnls[1].knob.getValue(), 0.7f);
    EXPECT_EQ (gate->attackSlider.getTextFromValue (gate->attackSlider.getValue()), qx::dyn::gateAttackText (0.03f));

    // A second gate in the same rack, this time a new one, must show the panel's defaults although
    // the restored gate beside it shows the unit's.
    auto* added = dynamic_cast<FX_GatePnl*> (f.add (38));
    ASSERT_NE (added, nullptr);
    EXPECT_FLOAT_EQ ((float) added->knobPnls[0].knob.getValue(), 0.3f);
    EXPECT_FLOAT_EQ ((float) added->attackSlider.getValue(), 0.09f);
}

//==============================================================================
// Power: the compressor and gate hide their displays and captions and disable their controls;
// the column panels disable their knobs and hide nothing. Undo brings it back.
TEST (DynamicsPanels, Power)
{
    PanelFixture f;
    auto* comp = dynamic_cast<FX_CompPnl*> (f.add (37));
    auto* gate = dynamic_cast<FX_GatePnl*> (f.add (38));
    auto* env = dynamic_cast<FX_EnvShprPnl*> (f.add (39));
    ASSERT_TRUE (comp && gate && env);
    PanelFixture::settle (50);
    place ({ comp, gate, env });

    // Each click gets its own transaction, so the three undos below match the three clicks one to
    // one, the envelope shaper first and the compressor last.
    f.um().beginNewTransaction();
    PanelFixture::click (comp->titleBar.powerButton);
    EXPECT_EQ ((int) f.unit (37100)["a"], 0);
    EXPECT_FALSE (comp->display.isVisible());
    EXPECT_FALSE (comp->labelPath.isVisible());
    for (juce::Component* c : { (juce::Component*) &comp->makeupBtn, (juce::Component*) &comp->attackSlider, (juce::Component*) &comp->releaseSlider,
                                (juce::Component*) &comp->knobPnls[3] })
        EXPECT_FALSE (c->isEnabled());
    EXPECT_EQ (comp->display.getBounds(), R (30, 6, 139, 130)) << "the layout stays";

    f.um().beginNewTransaction();
    PanelFixture::click (gate->titleBar.powerButton);
    EXPECT_FALSE (gate->display.isVisible());
    EXPECT_FALSE (gate->labelPath.isVisible());
    EXPECT_FALSE (gate->attackSlider.isEnabled());
    EXPECT_FALSE (gate->knobPnls[1].isEnabled());

    f.um().beginNewTransaction();
    PanelFixture::click (env->titleBar.powerButton);
    for (auto& k : env->knobPnls)
    {
        EXPECT_FALSE (k.isEnabled());
        EXPECT_TRUE (k.isVisible());
    }

    f.undo();
    f.undo();
    f.undo();
    // An undo may rebuild the rack's panels: look them up again once it has.
    PanelFixture::settle (50);
    comp = dynamic_cast<FX_CompPnl*> (f.panel (37100));
    gate = dynamic_cast<FX_GatePnl*> (f.panel (38100));
    env = dynamic_cast<FX_EnvShprPnl*> (f.panel (39100));
    ASSERT_TRUE (comp && gate && env);
    EXPECT_TRUE (comp->display.isVisible());
    EXPECT_TRUE (comp->makeupBtn.isEnabled());
    EXPECT_TRUE (gate->display.isVisible());
    EXPECT_TRUE (env->knobPnls[0].isEnabled());
}

// The display follows the knobs: pushed after construction and on every knob change, undo and
// redo; each change builds the curve at once.
TEST (DynamicsPanels, DisplayFollowsTheKnobs)
{
    PanelFixture f;
    auto* comp = dynamic_cast<FX_CompPnl*> (f.add (37));
    auto* gate = dynamic_cast<FX_GatePnl*> (f.add (38));
    ASSERT_TRUE (comp && gate);
    place ({ comp, gate });
    ASSERT_TRUE (qxtest::pumpUntil ([&] { return comp->display.hasCurve && gate->display.hasCurve; }, 1000)) << "the start-up push";
    EXPECT_FLOAT_EQ (comp->display.threshold, 0.8728f);
    // The display keeps the inverse of the ratio. The computation runs in double and is narrowed
    // at the end, so EXPECT_FLOAT_EQ is used to allow for the last bits.
    EXPECT_FLOAT_EQ (comp->display.slope, (float) (1.0 / CompDispPanel::ratioValue (0.552f)));
    EXPECT_FLOAT_EQ (gate->display.threshold, 0.3f);

    f.um().beginNewTransaction();
    // With sendNotificationSync the listeners run before setValue returns, so the display and the
    // tree can be checked without pumping messages.
    comp->knobPnls[FX_CompPnl::threshKnob].knob.setValue (0.25, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (comp->display.threshold, 0.25f);
    EXPECT_EQ ((double) f.unit (37100)["b0"], 0.25);
    gate->knobPnls[FX_GatePnl::ratioKnob].knob.setValue (1.0, juce::sendNotificationSync);
    // At the top of its ratio knob the gate's slope is this tiny constant and not 0.1, although
    // the text for the same position reads 10 : 1.
    EXPECT_FLOAT_EQ (gate->display.slope, 1.0e-8f);

    // Both knob changes were made in one transaction, so one undo must restore both displays and
    // one redo must bring both back.
    f.undo();
    EXPECT_FLOAT_EQ (gate->display.slope, 1.0f / GateDispPanel::ratioValue (0.552f));
    EXPECT_FLOAT_EQ (comp->display.threshold, 0.8728f);
    f.redo();
    EXPECT_FLOAT_EQ (comp->display.threshold, 0.25f);
    // The count is taken before hiding because hasCurve is already true and could not reveal a new
    // push. Hiding clears the cached level at once; the push after showing comes later, so it has
    // to be waited for.
    const int pushes = comp->numPushes;
    comp->setVisible (false);
    EXPECT_EQ (comp->display.cachedLevel, 0.0f);
    comp->setVisible (true);
    EXPECT_TRUE (qxtest::pumpUntil ([&] { return comp->numPushes > pushes; }, 1000)) << "pushed again after showing";

    // A panel built on a unit pushes once its start-up delay has passed (600 ms for the
    // compressor, 300 ms for the gate, scaled by the fixture), not before: the gate first. (The
    // framework's timers behind the delays may run early or late on a loaded machine: only the
    // order is checked.)
    {
        // A scale of 1 gives the delays their full length within this block. It is declared before
        // the panels so that it is still in force when they are destroyed.
        qx::delayed::ScopedTimeScale slow (1.0);
        // Panels already in the rack may have delays waiting, so only the growth of this number is
        // compared.
        const int pendingBefore = qx::delayed::numPending();
        FX_CompPnl c2 (37100, "COMPRESSOR", f.unit (37100), f.um(), f.data());
        FX_GatePnl g2 (38100, "GATE", f.unit (38100), f.um(), f.data());
        c2.setAttaches (c2.unitTree);
        g2.setAttaches (g2.unitTree);
        // No messages have been pumped since the panels were built, so no delay can have fired
        // yet.
        EXPECT_FALSE (c2.display.hasCurve || g2.display.hasCurve);
        EXPECT_GE (qx::delayed::numPending() - pendingBefore, 2) << "both wait for their delays";
        // Waiting for either curve and then requiring the gate's checks the order without relying
        // on exact times.
        ASSERT_TRUE (qxtest::pumpUntil ([&] { return g2.display.hasCurve || c2.display.hasCurve; }, 10000));
        EXPECT_TRUE (g2.display.hasCurve) << "the gate's shorter delay first";
        ASSERT_TRUE (qxtest::pumpUntil ([&] { return c2.display.hasCurve; }, 10000));
        // The redo above left 0.25 in the tree, so the first push must carry the unit's stored
        // value and not the default of 0.8728.
        EXPECT_FLOAT_EQ (c2.display.threshold, 0.25f);
    }
}

//==============================================================================
// Through the real processor: knob, box and switch gestures reach the units, one undo step each;
// the compressor's dot and bar follow loud audio, the gate's bar follows silence.
TEST (DynamicsPanels, DriveTheirUnitsAndShowTheSound)
{
    PanelFixture f;
    auto* comp = dynamic_cast<FX_CompPnl*> (f.add (37));
    auto* gate = dynamic_cast<FX_GatePnl*> (f.add (38));
    auto* lim = dynamic_cast<FX_LimiterPnl*> (f.add (40));
    ASSERT_TRUE (comp && gate && lim);
    place ({ comp, gate, lim });
    // An engine may not exist straight after f.add; it appears while audio and messages run, hence
    // the wait before its settings are read.
    auto* ce = waitForEngine (f, 37100);
    auto* ge = waitForEngine (f, 38100);
    auto* le = waitForEngine (f, 40100);
    ASSERT_TRUE (ce && ge && le);

    // A gesture on a panel paired with the test that its unit's engine has received it.
    struct Step
    {
        std::function<void()> gesture;
        std::function<bool()> heard;
    };
    // The engines are checked straight after each gesture, with no pumping between. The sound
    // checks below depend on what these steps leave behind: compressor threshold at 0 (-60 dB) and
    // ratio at 1. Changing or moving them changes those results.
    const Step steps[] = {
        { [&] { PanelFixture::click (comp->makeupBtn); }, [&] { return ce->getSettings().isOn ('h'); } },
        { [&] { comp->attackSlider.setValue (0.6, juce::sendNotificationSync); }, [&] { return ce->getSettings().value ('f') == 0.6f; } },
        { [&] { comp->knobPnls[0].knob.setValue (0.0, juce::sendNotificationSync); }, [&] { return ce->getSettings().param ('b').base.load() == 0.0f; } },
        { [&] { comp->knobPnls[1].knob.setValue (1.0, juce::sendNotificationSync); }, [&] { return ce->getSettings().param ('c').base.load() == 1.0f; } },
        { [&] { gate->releaseSlider.setValue (0.2, juce::sendNotificationSync); }, [&] { return ge->getSettings().value ('e') == 0.2f; } },
        { [&] { gate->knobPnls[0].knob.setValue (0.5, juce::sendNotificationSync); }, [&] { return ge->getSettings().param ('b').base.load() == 0.5f; } },
        { [&] { lim->knobPnls[2].knob.setValue (0.1, juce::sendNotificationSync); }, [&] { return le->getSettings().param ('d').base.load() == 0.1f; } },
    };
    for (const auto& step : steps)
    {
        f.um().beginNewTransaction();
        // The count is taken after the new transaction has begun, so the gesture alone must raise
        // it, and by exactly one.
        const int before = f.undoSteps();
        step.gesture();
        EXPECT_TRUE (step.heard());
        EXPECT_EQ (f.undoSteps(), before + 1);
    }

    auto& cd = comp->display;
    auto& gd = gate->display;
    runSignal (f, 40, 0.9f);
    // Calling these directly avoids waiting for a timer. readEngine fills the cached level and
    // reduction and redrawDotAndBar builds the paths from them, so the order matters.
    cd.readEngine();
    cd.redrawDotAndBar();
    EXPECT_GT (cd.cachedLevel, 0.1f) << "0.65 x the detector peak of loud noise";
    // The noise peaks at about -0.9 dB, some 59 dB above the threshold, so a clear reduction must
    // show.
    EXPECT_GT (cd.cachedReduction, 0.05f) << "threshold -60 dB, ratio 10";
    EXPECT_FALSE (cd.dot.getPath().isEmpty());
    EXPECT_FALSE (cd.bar.getPath().isEmpty());
    // The gate: open with its threshold at -60 dB (no bar), closed at +6 dB (the bar shows the
    // depth it holds the noise at); the dot shows the noise's level either way.
    auto settleGate = [&] (double threshold) {
        // The threshold has to reach the engine before the noise runs, and the readings must
        // follow the noise; otherwise the drawing would show the previous setting.
        gate->knobPnls[0].knob.setValue (threshold, juce::sendNotificationSync);
        runSignal (f, 40, 0.9f);
        for (int i = 0; i < 40; ++i)
            gd.readEngine();
        gd.redrawDotAndBar();
    };
    settleGate (0.0);
    EXPECT_GT (gd.cachedLevel, 0.01f);
    EXPECT_FALSE (gd.dot.getPath().isEmpty());
    EXPECT_TRUE (gd.bar.getPath().isEmpty()) << gd.cachedReduction;
    settleGate (1.0);
    EXPECT_GT (gd.cachedReduction, 0.5f) << "closed below +6 dB";
    EXPECT_FALSE (gd.bar.getPath().isEmpty());
}

//==============================================================================
struct DynBadUnit
{
    // The label appears in failure messages; the properties are written to the unit as they are,
    // whatever their type.
    const char* label;
    std::vector<std::pair<const char*, juce::var>> props;
};

class DynamicsBadInput : public ::testing::TestWithParam<DynBadUnit>
{
};

// Hostile children: the panels show values held to 0..1, write nothing, add no step, and paint a
// finite drawing.
TEST_P (DynamicsBadInput, ShownNotWritten)
{
    const auto& c = GetParam();
    for (int type : { 37, 38, 39, 40 })
    {
        // Each type gets its own fixture, so the undo count starts at zero and no other panel
        // takes part.
        PanelFixture f;
        const int id = type * 1000 + 100;
        // The child is named after the unit id, for example F37100, and is added without an undo
        // manager so that the setup itself leaves no undo step.
        juce::ValueTree child ("F" + juce::String (id));
        for (const auto& [name, value] : c.props)
            child.setProperty (name, value, nullptr);
        f.tree().appendChild (child, nullptr);
        auto* p = f.restore (id, {}, false);
        ASSERT_NE (p, nullptr) << c.label;
        place ({ p });
        // The snapshot is taken once the panel exists. Messages and audio then run, and a write
        // back into the unit by either would change the XML.
        const auto before = f.unit (id).toXmlString();
        PanelFixture::settle (100);
        f.runAudio (2);
        PanelFixture::settle (30);
        EXPECT_EQ (f.unit (id).toXmlString(), before) << c.label << " " << type;
        EXPECT_EQ (f.undoSteps(), 0) << c.label;
        for (auto* k : knobsOf (*p))
        {
            const double v = k->knob.getValue();
            // NaN fails both comparisons, so this also catches a value that is not a number.
            EXPECT_TRUE (v >= 0.0 && v <= 1.0) << c.label;
            EXPECT_FALSE (k->knob.getTextFromValue (v).isEmpty());
        }
        // Stays null for the envelope shaper and the limiter, which have no display, so the curve
        // checks are skipped for them.
        DynDispPanel* display = nullptr;
        if (auto* comp = dynamic_cast<FX_CompPnl*> (p))
            display = &comp->display;
        if (auto* gate = dynamic_cast<FX_GatePnl*> (p))
            display = &gate->display;
        if (display != nullptr)
        {
            const auto b = display->curve.getPath().getBounds();
            EXPECT_TRUE (std::isfinite (b.getX()) && std::isfinite (b.getBottom()) && std::isfinite (b.getRight())) << c.label;
            // The margin of one pixel leaves room for a curve that runs along the edge.
            EXPECT_TRUE (display->getLocalBounds().toFloat().expanded (1.0f).contains (b)) << c.label << b.toString();
        }
        EXPECT_TRUE (PanelFixture::isDrawn (PanelFixture::paint (*p, 1.0f)));
    }
}

// One list is given to all four types. Attack and release are f and g in the compressor but d and
// e in the gate, so both pairs appear. The text "abc" converts to 0 as a number, while NaN and
// infinity arrive unchanged and have to be dealt with by the panel.
INSTANTIATE_TEST_SUITE_P (
    DynamicsPanels, DynamicsBadInput,
    ::testing::Values (DynBadUnit { "knobs out of range", { { "b0", 5.0 }, { "c0", -3.0 }, { "d0", 1e9 }, { "f", -1 }, { "g", 40 }, { "d", 9 }, { "e", -9 } } },
                       DynBadUnit { "not numbers", { { "b0", "abc" }, { "c0", qnan }, { "e0", std::numeric_limits<double>::infinity() }, { "f", qnan }, { "h", "x" } } },
                       DynBadUnit { "switches", { { "a", 7 }, { "h", -2 } } }));

//==============================================================================
// The four panels paint at scale 1 and 2: the dark boxes behind the controls, the display's grid
// and the panel body.
TEST (DynamicsPanels, PaintsAtBothScales)
{
    PanelFixture f;
    auto* comp = dynamic_cast<FX_CompPnl*> (f.add (37));
    auto* gate = dynamic_cast<FX_GatePnl*> (f.add (38));
    auto* env = f.add (39);
    auto* lim = f.add (40);
    ASSERT_TRUE (comp && gate && env && lim);
    PanelFixture::settle (50);
    place ({ comp, gate, env, lim });
    // Pushing directly gives the display its curve without waiting for the start-up delay. It
    // comes after place so that the display already has its size.
    comp->pushToDisplay();
    const auto& c = comp->colorTheme->colours;
    for (float scale : { 1.0f, 2.0f })
    {
        for (auto* p : { (FX_UnitPanelBase*) comp, (FX_UnitPanelBase*) gate, env, lim })
        {
            const auto image = PanelFixture::paint (*p, scale);
            // The image grows with the scale: the compressor's 262 become 524 pixels at scale 2.
            ASSERT_EQ (image.getWidth(), (int) ((float) p->getWidth() * scale));
            EXPECT_TRUE (PanelFixture::isDrawn (image)) << p->getTitle();
        }
        // Turns panel coordinates into pixels, cutting off the fraction: x = 175.5 is pixel 175 at
        // scale 1 and 351 at scale 2.
        auto at = [&] (const juce::Image& image, float x, float y) { return image.getPixelAt ((int) (x * scale), (int) (y * scale)); };
        const auto ci = PanelFixture::paint (*comp, scale);
        // The point lies between the display, which ends at 169, and the sliders, which start at
        // 180, so it meets the box itself and not a control.
        EXPECT_EQ (at (ci, 175.5f, 60.0f), c[7]) << "the right column's box";
        EXPECT_NE (at (ci, 171.5f, 60.0f), c[7]) << "the gap between the boxes";
        // A grid line of the display: the plot's second vertical line.
        const auto& geo = comp->display.geo;
        // The 30 is the display's left edge in the panel, and the plot's own offset is added to
        // it. The plot is divided into eighths across, so the second line sits at a quarter of its
        // width.
        const float gx = 30.0f + geo.plot.getX() + 2.0f * geo.plot.getWidth() / 8.0f;
        const auto line = at (ci, gx, 30.0f + 0.5f * geo.plot.getHeight());
        EXPECT_NE (line, c[7]) << "grid line";
        const auto gi = PanelFixture::paint (*gate, scale);
        // At y = 117 the point is below the display, which ends at 113, and above the sliders,
        // which start at 121.
        EXPECT_EQ (at (gi, 60.0f, 117.0f), c[7]) << "the gate's time band";
    }
}

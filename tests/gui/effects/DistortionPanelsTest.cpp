/*
 * Checks the panels of effect types 29 to 34 against the units they control: value texts, layout,
 * drawing, undo, power, modulation slots and behaviour on bad input. A test builds a PanelFixture,
 * adds or restores a panel by type, sizes it with place() and then acts on its knobs, boxes and
 * mode buttons or on the unit's property tree. Data flows both ways: settings go through the tree
 * to the engine, and values a unit publishes in dispVals come back to the display when it polls.
 * Tests that need the engine must first pump audio through waitForEngine(). Expected curves and
 * rates are computed with the DSP classes themselves, so a panel that drifts from its unit fails.
 */
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "core/MasterData.h"
#include "dsp/QxClip.h"
#include "dsp/QxRingMod.h"
#include "dsp/QxWavefolder.h"
#include "effects/LofiEngine.h"
#include "engine/QxFxEngineBase.h"
#include "gui/effects/DistortionPanels.h"
#include "gui/rack/FxPanelKit.h"
#include "gui/rack/PanelFixture.h"
#include "gui/widgets/QxDelayedCall.h"
#include "gui/widgets/QxPathLayers.h"

using qxtest::PanelFixture;
using R = juce::Rectangle<int>;
using RF = juce::Rectangle<float>;

namespace
{
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Walks lane 0 until getActiveUnit() returns null, which ends the loop, and compares unit ids on
// the way. Null means that the engine has no such unit at this moment, not that the panel is
// absent.
QxFxEngineBase* engineOf (PanelFixture& f, int unitId)
{
    auto& lane = f.processor().getEngine().getLane (0);
    for (int i = 0; auto* unit = lane.getActiveUnit (i); ++i)
        if (unit->getUnitId() == unitId)
            return unit;
    return nullptr;
}

// Adding a panel does not make its engine available at once, so this alternates a little audio
// with a little settling, for at most 100 rounds. The lookup comes first in each round, so an
// engine that already exists costs no audio. Callers have to check for null, the result when the
// rounds run out.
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

// The cast yields null when the factory builds another class for this type number, so callers
// assert on the result before they use it.
template <typename Panel>
Panel* addPanel (PanelFixture& f, int type)
{
    return dynamic_cast<Panel*> (f.add (type));
}

// Sizes the panel at its own width and, unless told otherwise, 200 high. The pixel positions
// expected by the layout tests hold for that size only.
void place (FX_UnitPanelBase& p, int height = 200) { p.setBounds (0, 0, p.getPnlW(), height); }

/** The knobs of a panel in order. */
qx::dist::Knobs* knobsOf (FX_UnitPanelBase* p)
{
    // Each panel class has its own knobs member, so the concrete types are tried in turn. A new
    // panel type has to be added here, because several tests dereference the result without a
    // check.
    if (auto* c = dynamic_cast<FX_ClipPnl*> (p)) return &c->knobs;
    if (auto* c = dynamic_cast<FX_LofiPnl*> (p)) return &c->knobs;
    if (auto* c = dynamic_cast<FX_OdDistPnl*> (p)) return &c->knobs;
    if (auto* c = dynamic_cast<FX_FoldPnl*> (p)) return &c->knobs;
    if (auto* c = dynamic_cast<FX_PlsMdPnl*> (p)) return &c->knobs;
    if (auto* c = dynamic_cast<FX_RingPnl*> (p)) return &c->knobs;
    return nullptr;
}

// Returns null for the Fold and Ring panels, which have no mode selector here. Callers use that
// null to skip their mode checks.
ModeSelectorBase* selectorOf (FX_UnitPanelBase* p)
{
    if (auto* c = dynamic_cast<FX_ClipPnl*> (p)) return &c->modeSelector;
    if (auto* c = dynamic_cast<FX_LofiPnl*> (p)) return &c->modeSelector;
    if (auto* c = dynamic_cast<FX_OdDistPnl*> (p)) return &c->modeSelector;
    if (auto* c = dynamic_cast<FX_PlsMdPnl*> (p)) return &c->modeSelector;
    return nullptr;
}

// One row of expectations per panel type. The order of knobLetters matters: position i is both the
// index into the panel's knobs and the last part of the display key.
struct TypeRow
{
    int type;
    const char* title;
    const char* ext;
    int width;
    std::vector<char> knobLetters;
};

// Where a panel has a mode selector, "b" holds the mode and the knobs start at 'c'. Types 32 and
// 34 have none, so their first knob takes 'b'. Tests below repeat this distinction when they
// choose property names.
const TypeRow typeRows[] = {
    { 29, "LOFI", ".fxlof", 262, { 'c', 'd', 'e', 'f' } },
    { 30, "CLIPPER", ".fxclp", 200, { 'c', 'd', 'e' } },
    { 31, "OD|DIST", ".fxod", 200, { 'c', 'd', 'e' } },
    { 32, "FOLD DIST", ".fxfld", 200, { 'b', 'c', 'd' } },
    { 33, "PULSEMOD", ".fxchrs", 200, { 'c', 'd', 'e', 'f', 'g' } },
    { 34, "RINGMOD", ".fxrm", 89, { 'b', 'c', 'd' } },
};
} // namespace

//==============================================================================
// The factory builds all six at their widths, titles and extensions, with their display keys
// (unit id x 100 + the knob's modulation position).
TEST (DistortionPanels, FactoryBuildsThem)
{
    PanelFixture f;
    for (const auto& row : typeRows)
    {
        auto* p = f.add (row.type);
        ASSERT_NE (p, nullptr) << row.type;
        EXPECT_EQ (p->getPnlW(), row.width) << row.type;
        EXPECT_EQ (p->getTitle(), row.title);
        EXPECT_EQ (p->presetExt, row.ext);
        EXPECT_EQ (p->titleBar.srcHandle.description, "FX" + juce::String (p->unitId));
        auto* knobs = knobsOf (p);
        ASSERT_NE (knobs, nullptr) << row.type;
        ASSERT_EQ (knobs->size(), row.knobLetters.size());
        for (size_t i = 0; i < knobs->size(); ++i)
        {
            EXPECT_EQ ((*knobs)[i].paramName, juce::String::charToString (row.knobLetters[i])) << row.type;
            // For the Clipper with unit id 30100 the three knobs get the keys 3010000, 3010001 and
            // 3010002.
            EXPECT_EQ ((*knobs)[i].dispKey, p->unitId * 100 + (int) i) << row.type;
        }
    }
}

//==============================================================================
struct DistTextCase
{
    const char* what;
    double v;
    const char* text;
};

// Holds no state; it only gives TEST_P a suite to which the table of cases can be bound.
class DistortionTexts : public ::testing::TestWithParam<DistTextCase>
{
};

// Value texts: the units' own mappings in the panels' formats.
TEST_P (DistortionTexts, FollowTheUnits)
{
    using namespace qx::dist;
    const auto& c = GetParam();
    // The cases name their formatter by a string so that the table stays plain data. at() throws
    // on a name the map lacks, so a mistyped row fails instead of being passed over.
    const std::map<juce::String, juce::String (*) (double)> texts {
        { "amount", amountText },       { "percent", percentText },     { "gain", gainText },          { "tone", toneText },
        { "hp1500", highPass1500Text }, { "lp100", lowPass100Text },    { "hp1000", highPass1000Text }, { "lp500", lowPass500Text },
        { "sr", sampleRateText },       { "bit", bitText },             { "ringFreq", ringFreqText },  { "ringOfst", ringOffsetText },
    };
    EXPECT_EQ (texts.at (c.what) (c.v), juce::String (c.text)) << c.what << " " << c.v;
}

// The rows pin the edges of each format. Gain spans 24 dB around 0.5, so 0.65 gives 0.15 x 24 =
// +3.6 dB. At exactly 0.5 there is no plus sign, but 0.5001 shows "+0.0 dB", so the sign comes
// from the value before it is shortened. Bits run from 1 to 16, and 0.5 gives 8.5, shown as 8. An
// input of -4 is held to the lower end, and NaN reads as "0" for amount and "0 dB" for tone.
INSTANTIATE_TEST_SUITE_P (
    DistortionPanels, DistortionTexts,
    ::testing::Values (
        DistTextCase { "amount", 0.125, "12" }, DistTextCase { "amount", 0.333, "33" }, DistTextCase { "amount", 0.8, "80" }, DistTextCase { "amount", kNaN, "0" },
        DistTextCase { "percent", 0.0, "0 %" }, DistTextCase { "percent", 1.0, "100 %" }, DistTextCase { "gain", 0.5, "0.0 dB" },
        DistTextCase { "gain", 0.5001, "+0.0 dB" }, DistTextCase { "gain", 1.0, "+12.0 dB" }, DistTextCase { "gain", 0.0, "-12.0 dB" },
        DistTextCase { "gain", 0.65, "+3.6 dB" }, DistTextCase { "tone", 0.5, "0 dB" }, DistTextCase { "tone", 0.5001, "+0.0 dB" },
        DistTextCase { "tone", 0.0, "-10.0 dB" }, DistTextCase { "tone", 1.0, "+10.0 dB" }, DistTextCase { "tone", kNaN, "0 dB" },
        DistTextCase { "hp1500", 0.0, "20.0Hz" }, DistTextCase { "hp1500", 1.0, "1500.0Hz" }, DistTextCase { "lp100", 0.0, "100.0Hz" },
        DistTextCase { "lp100", 1.0, "21000.0Hz" }, DistTextCase { "hp1000", 0.0, "20.0Hz" }, DistTextCase { "hp1000", 1.0, "1000.0Hz" },
        DistTextCase { "lp500", 0.0, "500.0Hz" }, DistTextCase { "lp500", 1.0, "21000.0Hz" }, DistTextCase { "hp1500", -4.0, "20.0Hz" },
        DistTextCase { "sr", 0.0, "100 Hz" }, DistTextCase { "sr", 1.0, "44.05 kHz" }, DistTextCase { "bit", 0.0, "1 Bit" }, DistTextCase { "bit", 1.0, "16 Bit" },
        DistTextCase { "bit", 0.5, "8 Bit" }, DistTextCase { "ringFreq", 0.0, "1 Hz" }, DistTextCase { "ringFreq", 1.0, "10 kHz" },
        DistTextCase { "ringFreq", 0.5, "115 Hz" }, DistTextCase { "ringOfst", 0.5, "0" }, DistTextCase { "ringOfst", 0.4975, "-1" },
        DistTextCase { "ringOfst", 0.75, "+50" }, DistTextCase { "ringOfst", 0.0, "-100" }, DistTextCase { "ringOfst", 1.0, "+100" }));

// The texts that name a quantity follow the unit's mapping at every setting: the lo-fi rate is
// the one the unit targets, the ring's carrier the one it plays.
TEST (DistortionPanels, TextsFromTheUnitMappings)
{
    for (float v : { 0.1f, 0.37f, 0.6f, 0.85f })
    {
        const int rate = LofiEngine::targetRateFor (v);
        // From 1000 Hz up the text is in kHz, so the number read back from it is multiplied by
        // 1000 before the comparison: "44.05 kHz" becomes 44050.
        const double shown = qx::dist::sampleRateText (v).getDoubleValue() * (rate >= 1000 ? 1000.0 : 1.0);
        EXPECT_LE (shown, (double) rate) << v;
        // Two decimals of a kHz are steps of 10 Hz, so a cut text lies less than 10 below the rate
        // and never above it. Below 1000 Hz the text has to match the whole rate, hence the narrow
        // 0.1.
        EXPECT_GT (shown, (double) rate - (rate >= 1000 ? 10.0 : 0.1)) << v << " cut, not rounded";
    }
    const QxRingMod ring;
    // The expected text drops the fraction of a Hz first and then everything below 10 Hz. A
    // carrier of 3456.7 Hz would go to 3456, then 345, then 3.45 kHz.
    EXPECT_EQ (qx::dist::ringFreqText (0.78), juce::String (std::floor (std::floor (ring.carrierHz (0.78f)) / 10.0) * 0.01) + " kHz");
}

//==============================================================================
// Initialize: power on, unfolded, the knobs at the panels' defaults with slots cleared, the
// boxes at their defaults and the first mode; Pulse "h" and "i" and Ring "b" take the values a
// new unit starts at (0.1033, 0.96731, 0.5).
TEST (DistortionPanels, Initialize)
{
    PanelFixture f;
    struct Expect
    {
        int type;
        std::vector<std::pair<const char*, double>> values;
    };
    // Names that end in 0 are the base values of knobs; bare letters are the mode and the settings
    // of the boxes.
    const Expect expects[] = {
        { 29, { { "b", 0 }, { "c0", 1 }, { "d0", 1 }, { "e0", 1 }, { "f0", 1 }, { "g", 0 }, { "h", 1 } } },
        { 30, { { "b", 0 }, { "c0", 0 }, { "d0", 0.5 }, { "e0", 1 }, { "f", 0 }, { "g", 1 } } },
        { 31, { { "b", 0 }, { "c0", 0 }, { "d0", 0.5 }, { "e0", 1 }, { "f", 0.5 }, { "g", 0.5 }, { "h", 0.5 } } },
        { 32, { { "b0", 0 }, { "c0", 0.5 }, { "d0", 1 }, { "e", 0 }, { "f", 1 } } },
        { 33, { { "b", 0 }, { "c0", 0.5 }, { "d0", 0.5 }, { "e0", 0.8 }, { "f0", 0.5 }, { "g0", 1 }, { "h", 0.1033 }, { "i", 0.96731 } } },
        { 34, { { "b0", 0.5 }, { "c0", 0.5 }, { "d0", 1 } } },
    };
    for (const auto& e : expects)
    {
        const int id = e.type * 1000 + 100;
        std::vector<std::pair<const char*, juce::var>> props { { "a", 0 }, { "z", 1 } };
        // Every property starts away from its default, 0.77 where the default is 0 and 0.13
        // elsewhere, so a value that initialize() forgets to write is caught.
        for (const auto& [name, v] : e.values)
            props.emplace_back (name, v == 0.0 ? 0.77 : 0.13);
        // Fills a modulation slot of the first knob, which is "b" on types 32 and 34 and "c" on
        // the others, so that clearing the slots has a visible effect.
        props.emplace_back (e.type == 32 || e.type == 34 ? "b1" : "c1", 3);
        juce::ValueTree child ("F" + juce::String (id));
        for (const auto& [name, value] : props)
            child.setProperty (name, value, nullptr);
        // Replaces the 0.77 that the loop above put into "b" with a real mode. The return to the
        // first mode can then be seen in the selector.
        if (e.type != 32 && e.type != 34)
            child.setProperty ("b", 2, nullptr);
        f.tree().appendChild (child, nullptr);
        auto* p = f.restore (id, {}, false);
        ASSERT_NE (p, nullptr) << e.type;
        // Opens a transaction so that the single undo further down takes back what initialize()
        // wrote and nothing from before it.
        f.um().beginNewTransaction();
        p->initialize();
        PanelFixture::settle (60);
        const auto u = f.unit (id);
        EXPECT_EQ ((int) u["a"], 1) << e.type;
        EXPECT_EQ ((int) u["z"], 0) << e.type;
        for (const auto& [name, v] : e.values)
            EXPECT_NEAR ((double) u[name], v, 1e-6) << e.type << " " << name;
        EXPECT_EQ ((int) u[e.type == 32 || e.type == 34 ? "b1" : "c1"], 0) << e.type << ": slots cleared";
        if (auto* s = selectorOf (p))
            EXPECT_EQ (s->getCurrentIndex(), 0) << e.type;
        EXPECT_GT (f.undoSteps(), 0);
        f.undo();
        EXPECT_EQ ((int) f.unit (id)["a"], 0) << e.type << ": initialize is undoable";
    }
}

// Power off disables every control and hides what the panel hides; undo brings them back.
TEST (DistortionPanels, Power)
{
    PanelFixture f;
    for (const auto& row : typeRows)
    {
        auto* p = f.add (row.type);
        ASSERT_NE (p, nullptr);
        place (*p);
        PanelFixture::settle (30);
        // Without a fresh transaction the click would join whatever transaction is still open, and
        // the undo below could take back more than the power change.
        f.um().beginNewTransaction();
        PanelFixture::click (p->titleBar.powerButton);
        EXPECT_EQ ((int) f.unit (p->unitId)["a"], 0) << row.type;
        for (auto& k : knobsOf (p)->knobs)
            EXPECT_FALSE (k->isEnabled()) << row.type;
        // Panels differ here: the OD panel hides its selector while others may just disable it.
        // Either is accepted at this point, and the OD block below insists on hidden.
        if (auto* s = selectorOf (p))
            EXPECT_TRUE (! s->isEnabled() || ! s->isVisible()) << row.type;
        if (auto* c = dynamic_cast<FX_ClipPnl*> (p))
        {
            EXPECT_FALSE (c->curveDrawable.isVisible());
            EXPECT_FALSE (c->labelDrawable.isVisible());
            // The axes stay while curve and label go, so the display of a Clipper that is off is
            // an empty grid and not a blank area.
            EXPECT_TRUE (c->axesDrawable.isVisible());
            EXPECT_FALSE (c->hpBox.isEnabled());
        }
        if (auto* c = dynamic_cast<FX_LofiPnl*> (p))
            EXPECT_FALSE (c->display.isEnabled());
        if (auto* c = dynamic_cast<FX_OdDistPnl*> (p))
        {
            EXPECT_FALSE (c->modeSelector.isVisible());
            EXPECT_FALSE (c->loBox.isEnabled());
        }
        if (auto* c = dynamic_cast<FX_FoldPnl*> (p))
        {
            EXPECT_FALSE (c->curveDrawable.isVisible());
            EXPECT_TRUE (c->axesDrawable.isVisible());
        }
        // The same panel pointer is used after the undo, which has to restore the power state
        // without rebuilding the panel.
        f.undo();
        EXPECT_TRUE (knobsOf (p)->knobs[0]->isEnabled()) << row.type;
        if (auto* s = selectorOf (p))
            EXPECT_TRUE (s->isEnabled() && s->isVisible()) << row.type;
    }
}

// The panels drive their units through the real processor: a knob, a box and a mode each reach
// the engine as one undo step.
TEST (DistortionPanels, DriveTheirUnits)
{
    PanelFixture f;
    for (const auto& row : typeRows)
    {
        auto* p = f.add (row.type);
        ASSERT_NE (p, nullptr);
        // The engine has to exist before the knob moves, since the checks read its settings
        // directly.
        auto* engine = waitForEngine (f, p->unitId);
        ASSERT_NE (engine, nullptr) << row.type;
        const auto& s = engine->getSettings();
        auto* knobs = knobsOf (p);
        const char last = row.knobLetters.back();

        // The step count is taken after the new transaction is opened, so the difference of one
        // measures the knob change alone.
        f.um().beginNewTransaction();
        int steps = f.undoSteps();
        (*knobs)[knobs->size() - 1].knob.setValue (0.25, juce::sendNotificationSync);
        // No audio runs between setValue() and this line, so the setting must have reached the
        // engine synchronously. 0.25 is exact in binary, which makes comparing float with double
        // input sound.
        EXPECT_EQ (s.param (last).base.load(), 0.25f) << row.type;
        EXPECT_EQ (f.undoSteps(), steps + 1) << row.type;

        if (auto* sel = selectorOf (p))
        {
            f.um().beginNewTransaction();
            steps = f.undoSteps();
            // Button index and stored choice are the same number, so the third button has to
            // arrive as choice 2.
            PanelFixture::click (*sel->buttons[2]);
            EXPECT_EQ (s.choice ('b'), 2) << row.type;
            EXPECT_EQ (f.undoSteps(), steps + 1) << row.type;
        }
        f.runAudio (2);
    }
}

//==============================================================================
// Clipper: the curve goes through the unit's clipping function at u = -3 .. 2.994140625.
TEST (DistortionPanels, ClipCurveSamples)
{
    EXPECT_EQ (FX_ClipPnl::inputAt (0), -3.0f);
    // The samples are 6/1024 apart and the last index is 1023, so the curve stops one step short
    // of +3: -3 + 6 x 1023 / 1024 = 2.994140625.
    EXPECT_EQ (FX_ClipPnl::inputAt (1023), 2.994140625f);
    for (int mode = 0; mode < 4; ++mode)
    {
        std::array<float, 1024> x {};
        for (int i = 0; i < 1024; ++i)
            x[(size_t) i] = -3.0f + 6.0f * (float) i / 1024.0f;
        float prev = -3.0f;
        QxClip::shape (mode, x.data(), x.size(), prev);
        // The arrays are compared without a tolerance, so the panel has to end up with exactly the
        // values that the unit's function gives for these inputs.
        EXPECT_EQ (FX_ClipPnl::curveSamples (mode), x) << mode;
    }
    EXPECT_EQ (FX_ClipPnl::curveSamples (7), FX_ClipPnl::curveSamples (3)) << "held to the unit's choices";
    EXPECT_EQ (FX_ClipPnl::curveSamples (-1), FX_ClipPnl::curveSamples (0));
    // The hard clip is flat beyond +-1 and the cubic flattens at |u| >= 1.
    const auto hard = FX_ClipPnl::curveSamples (0);
    // Sample 10 has the input -3 + 60/1024, about -2.94, and sample 1000 about 2.86. Both lie well
    // outside +-1, where the hard clip is flat.
    EXPECT_NEAR (hard[10], -1.0f, 1e-6f);
    EXPECT_NEAR (hard[1000], 1.0f, 1e-6f);
    // A cubic u - u^3/3 reaches 1 - 1/3 = 2/3 at u = 1 and is held there, which is the level
    // expected this far out.
    EXPECT_NEAR (FX_ClipPnl::curveSamples (2)[1000], 2.0f / 3.0f, 1e-6f);

    // Each curve fills the display's inner rectangle; no area, no curve.
    const RF r (62, 5, 133, 109);
    for (int mode = 0; mode < 4; ++mode)
    {
        const auto b = FX_ClipPnl::curvePath (mode, r).getBounds();
        // The curve leaves 11 % of the height free above and below, here about 12 of 109. The
        // stroke is 3 % of the remaining 85.02, about 2.55, and is kept between 1 and 3.
        const float t = juce::jlimit (1.0f, 3.0f, 0.03f * (109.0f - 2.0f * 0.11f * 109.0f));
        // The rectangle runs from x = 62 to 195 and the curve is inset by 1 on each side. Butt
        // ends add no length, so half the stroke width does not appear here as it does in the
        // vertical checks.
        EXPECT_NEAR (b.getX(), 63.0f, 0.2f) << mode << ": butt ends";
        EXPECT_NEAR (b.getRight(), 194.0f, 0.2f) << mode;
        // Vertically the outline does reach half a stroke beyond the centre line, at about 17 at
        // the top and 102 at the bottom. The wide tolerance leaves room for modes that do not
        // quite touch the margins.
        EXPECT_NEAR (b.getY(), 5.0f + 0.11f * 109.0f - t / 2.0f, 2.0f) << mode;
        EXPECT_NEAR (b.getBottom(), 5.0f + 0.89f * 109.0f + t / 2.0f, 2.0f) << mode;
    }
    EXPECT_TRUE (FX_ClipPnl::curvePath (0, RF (10, 10, 100, 0)).isEmpty());
}

// Clipper layout at 200 x 200, and the curve follows a mode change that undo brings back.
TEST (DistortionPanels, ClipLayoutAndUndoneMode)
{
    PanelFixture f;
    auto* p = addPanel<FX_ClipPnl> (f, 30);
    ASSERT_NE (p, nullptr);
    place (*p);
    // The display rectangle lies 1 inside the frame, which makes it 62, 5, 133, 109, the same
    // rectangle the curve test above uses.
    EXPECT_EQ (p->displayRect.expanded (1.0f), RF (61, 4, 135, 111));
    EXPECT_EQ (p->modeSelector.getBounds(), R (30, 6, 28, 107));
    EXPECT_EQ (p->hpBox.getBounds(), R (57, 119, 52, 16));
    EXPECT_EQ (p->lpBox.getBounds(), R (141, 119, 52, 16));
    EXPECT_EQ (p->knobs[0].getBounds(), R (28, 144, 56, 52));
    // Knobs are 56 wide and 58 apart, so the third would run from 144 to 200. The row ends at 196,
    // which leaves it 52.
    EXPECT_EQ (p->knobs[2].getBounds(), R (144, 144, 52, 52)) << "cut to the row";
    EXPECT_EQ (p->decoPath.getPath().getBounds(), RF (28, 4, 168, 134));

    // Called directly, so the comparison below does not depend on whether the layout has already
    // built the curve. True means that it was built.
    ASSERT_TRUE (p->createShapePath());
    EXPECT_EQ (p->curveDrawable.getPath(), FX_ClipPnl::curvePath (0, p->displayRect));
    f.um().beginNewTransaction();
    PanelFixture::click (*p->modeSelector.buttons[2]);
    EXPECT_EQ (p->curveDrawable.getPath(), FX_ClipPnl::curvePath (2, p->displayRect)) << "a click redraws";
    f.undo();
    // The property is back as soon as undo() returns, but the curve follows later, which is why
    // the drawing is awaited and the property is not.
    ASSERT_EQ ((int) f.unit (30100)["b"], 0);
    EXPECT_TRUE (qxtest::pumpUntil ([&] { return p->curveDrawable.getPath() == FX_ClipPnl::curvePath (0, p->displayRect); }, 1000))
        << "the undone mode redraws through the relight";
    // A preset or another editor changes "b" without undo: the curve follows too.
    f.unit (30100).setProperty ("b", 3, nullptr);
    EXPECT_TRUE (qxtest::pumpUntil ([&] { return p->curveDrawable.getPath() == FX_ClipPnl::curvePath (3, p->displayRect); }, 1000));
}

// While disabled the curve waits: one retry at a time, every 800 ms, until it is built.
TEST (DistortionPanels, ClipRetriesWhileDisabled)
{
    PanelFixture f;
    auto* p = addPanel<FX_ClipPnl> (f, 30);
    ASSERT_NE (p, nullptr);
    place (*p);
    PanelFixture::settle (30);
    p->setEnabled (false);
    const int rebuilds = p->rebuilds;
    // Other delayed calls may be waiting already, so the test compares counts before and after and
    // does not expect an absolute number.
    const int pending = qx::delayed::numPending();
    EXPECT_FALSE (p->createShapePath());
    // The second call finds a retry already waiting and must not add another; otherwise every
    // attempt during a long disabled spell would start its own chain of retries.
    EXPECT_FALSE (p->createShapePath());
    EXPECT_EQ (qx::delayed::numPending(), pending + 1) << "one retry pending";
    EXPECT_EQ (qx::delayed::scaledDelayMs (FX_ClipPnl::retryDelayMs), qx::delayed::scaledDelayMs (800));
    // Three delay periods give the retry time to run at least once. It finds the panel still
    // disabled, so it has to schedule the next one without building anything.
    PanelFixture::settle (qx::delayed::scaledDelayMs (800) * 3);
    EXPECT_EQ (p->rebuilds, rebuilds);
    EXPECT_TRUE (p->retryPending) << "retried and waiting again";
    p->setEnabled (true);
    // Both conditions are awaited, because the curve has to be rebuilt and the retry has to end. A
    // flag left set would block later retries.
    EXPECT_TRUE (qxtest::pumpUntil ([&] { return p->rebuilds > rebuilds && ! p->retryPending; }, 1000));
}

// A Clipper out of sight (its lane collapsed: the lane's view hidden and disabled) or without
// room schedules nothing; enabling the lane or the layout that gives it room builds the curve.
TEST (DistortionPanels, ClipOutOfSightOrWithoutRoomSchedulesNothing)
{
    PanelFixture f;
    auto* p = addPanel<FX_ClipPnl> (f, 30);
    ASSERT_NE (p, nullptr);
    // The test switches this parent and not the panel itself, so the panel's own visible and
    // enabled flags stay set and it has to take its ancestors into account.
    auto* lane = p->getParentComponent();
    ASSERT_NE (lane, nullptr);
    place (*p);
    PanelFixture::settle (30);

    // Checks the refusal twice: at once, by the return value and the pending count, and again
    // after two retry periods, when a retry that was scheduled after all would have shown up in
    // the flag or the rebuild count.
    auto expectNothingScheduled = [&] (const char* what) {
        const int pending = qx::delayed::numPending();
        const int rebuilds = p->rebuilds;
        EXPECT_FALSE (p->createShapePath()) << what;
        EXPECT_FALSE (p->retryPending) << what;
        EXPECT_EQ (qx::delayed::numPending(), pending) << what;
        PanelFixture::settle (qx::delayed::scaledDelayMs (FX_ClipPnl::retryDelayMs) * 2);
        EXPECT_EQ (p->rebuilds, rebuilds) << what;
        EXPECT_FALSE (p->retryPending) << what << ": still nothing";
    };

    lane->setVisible (false);
    lane->setEnabled (false);
    expectNothingScheduled ("hidden and disabled");
    // Empties the path by hand, so that a curve found afterwards can only have been built by
    // enabling the lane. The lane is shown before it is enabled, so the panel is already visible
    // when the enablement change arrives.
    p->curveDrawable.setPath (juce::Path());
    lane->setVisible (true);
    lane->setEnabled (true);
    EXPECT_EQ (p->curveDrawable.getPath(), FX_ClipPnl::curvePath (p->modeSelector.getCurrentIndex(), p->displayRect))
        << "enabling the lane built it";

    for (const int width : { 0, 20 }) // no room at all, and only the title bar
    {
        p->setBounds (0, 0, width, 200);
        // Confirms the precondition for the lambda: at either width the display has no usable
        // room.
        ASSERT_LE (p->displayRect.getWidth(), 2.0f) << width;
        expectNothingScheduled ("no room");
    }
    // The old curve is dropped again, so the checks below see only what the layout itself builds.
    p->curveDrawable.setPath (juce::Path());
    place (*p);
    EXPECT_FALSE (p->curveDrawable.getPath().isEmpty()) << "the layout built it";
    EXPECT_EQ (p->curveDrawable.getPath(), FX_ClipPnl::curvePath (p->modeSelector.getCurrentIndex(), p->displayRect));
}

//==============================================================================
// Lo-fi: the hold step from the published rate, the levels by real division, bad values held.
TEST (DistortionPanels, LofiStaircaseNumbers)
{
    struct RateCase
    {
        float rate;
        int step;
    };
    // The step stays between 1 and 128. Halving the rate from 44100 to 22050 takes it from 128 to
    // 32, a quarter and not a half. Zero, negative and NaN rates fall to 1, so the step can always
    // advance a loop, and a huge rate stops at 128.
    for (const auto& c : { RateCase { 44100.0f, 128 }, RateCase { 22050.0f, 32 }, RateCase { 0.0f, 1 }, RateCase { -5.0f, 1 },
                           RateCase { 1e9f, 128 }, RateCase { std::numeric_limits<float>::quiet_NaN(), 1 } })
        EXPECT_EQ (LofiDispPanel::holdStep (c.rate), c.step) << c.rate;
    // The result is half the level count, held between 1 and 32768. Three levels give 1.5, where
    // integer division would give 1, and zero or NaN gives 1 so that nothing is divided by zero
    // later.
    EXPECT_EQ (LofiDispPanel::levelsPerUnit (3.0f), 1.5) << "real division";
    EXPECT_EQ (LofiDispPanel::levelsPerUnit (65536.0f), 32768.0);
    EXPECT_EQ (LofiDispPanel::levelsPerUnit (1e9f), 32768.0);
    EXPECT_EQ (LofiDispPanel::levelsPerUnit (0.0f), 1.0);
    EXPECT_EQ (LofiDispPanel::levelsPerUnit (std::numeric_limits<float>::quiet_NaN()), 1.0);

    // One period of a sine turned upside down and scaled to 0..1: it starts at 0.5 and reaches 0
    // at a quarter period. As y grows downwards on screen, that is a peak at the top.
    juce::dsp::LookupTableTransform<float> wave ([] (float x) { return 1.0f - (0.5f * std::sin (juce::MathConstants<float>::twoPi * x) + 0.5f); },
                                                 0.0f, 1.0f, 128);
    // Every staircase stays inside the display; a held step of 1 keeps each value for 128 points.
    for (int step : { 1, 32, 128 })
        for (double levels : { 1.0, 1.5, 8.0, 32768.0 })
        {
            const auto b = LofiDispPanel::staircase (192, 107, step, levels, 2.14f, wave).getBounds();
            // The path is the outline of a stroke 2.14 thick, so it may reach half of that, 1.07,
            // beyond the 192 x 107 display.
            EXPECT_TRUE (RF (0, 0, 192, 107).expanded (1.07f).contains (b)) << step << " " << levels << " " << b.toString();
        }
    EXPECT_TRUE (LofiDispPanel::staircase (2, 107, 128, 8, 1, wave).isEmpty());
}

// The display reads the marker, rate and level, writes only the marker back to 0, and redraws
// only when the whole rate or level changed; its layout at 262.
TEST (DistortionPanels, LofiDisplayPolls)
{
    PanelFixture f;
    auto* p = addPanel<FX_LofiPnl> (f, 29);
    ASSERT_NE (p, nullptr);
    place (*p);
    EXPECT_EQ (p->display.getBounds(), R (64, 6, 192, 107));
    EXPECT_EQ (p->modeSelector.getBounds(), R (30, 6, 29, 107));
    auto& d = p->display;
    auto& values = f.data().dispVals;
    // The keys are the unit id times 100 plus an offset: 29100 gives 2910000. Offset 50 is the
    // marker for new values, 51 the rate and 52 the level.
    const int base = 2910000;
    // With a forced refresh pending, poll() could report a change for that reason alone. Clearing
    // the flag leaves the marker and the values to decide.
    d.forceRefresh = false;

    values.set (base + 50, 0.0f);
    EXPECT_FALSE (d.poll()) << "no marker";
    values.set (base + 50, 1.0f);
    values.set (base + 51, 22050.0f);
    values.set (base + 52, 256.0f);
    // poll() takes the values over and tells whether they changed; drawing is left to redraw(),
    // which runs separately and reports whether it drew.
    EXPECT_TRUE (d.poll());
    EXPECT_EQ (values.get (base + 50), 0.0f) << "the marker is cleared";
    EXPECT_EQ (values.get (base + 51), 22050.0f) << "nothing else is written";
    EXPECT_TRUE (d.redraw());
    const auto drawn = d.waveform.getPath();
    EXPECT_FALSE (drawn.isEmpty());

    values.set (base + 50, 1.0f);
    values.set (base + 51, 22050.7f); // the same whole rate
    EXPECT_FALSE (d.poll()) << "unchanged values do not redraw";
    EXPECT_FALSE (d.redraw());
    // The marker is consumed even though nothing was redrawn. Otherwise the same publication would
    // be read again on every tick.
    EXPECT_EQ (values.get (base + 50), 0.0f);

    // The timer reads nothing while the display is not showing, and reads once it shows.
    values.set (base + 50, 1.0f);
    values.set (base + 51, 100.0f);
    p->setVisible (false);
    ASSERT_FALSE (d.mayPoll());
    // The callback is invoked by hand so that the result depends on mayPoll() and not on when a
    // real timer happens to fire.
    d.timerCallback (LofiDispPanel::pollTimerId);
    EXPECT_EQ (values.get (base + 50), 1.0f);
    p->setVisible (true);
    ASSERT_TRUE (d.mayPoll());
    d.timerCallback (LofiDispPanel::pollTimerId);
    EXPECT_EQ (values.get (base + 50), 0.0f);
    EXPECT_EQ (d.lastRate, 100);
    p->setEnabled (false);
    EXPECT_FALSE (d.mayPoll()) << "not while disabled";
    p->setEnabled (true);
    PanelFixture::click (p->foldButton);
    EXPECT_FALSE (d.mayPoll()) << "not while folded";
    PanelFixture::click (p->foldButton);
    // Sets the full size again after unfolding, since the bounds checks below need a display with
    // room in it.
    place (*p);

    // Hostile published values draw a finite staircase inside the display.
    for (const auto& [rate, level] : { std::pair<float, float> { std::numeric_limits<float>::quiet_NaN(), 1e9f }, { -5.0f, 0.0f }, { 0.0f, -3.0f } })
    {
        values.set (base + 50, 1.0f);
        values.set (base + 51, rate);
        values.set (base + 52, level);
        d.poll();
        // Two of these bad pairs may be held to the same values, in which case poll() sees no
        // change. Setting the flag makes sure each pair is really drawn.
        d.needsRedraw = true;
        ASSERT_TRUE (d.redraw());
        const auto b = d.waveform.getPath().getBounds();
        EXPECT_TRUE (std::isfinite (b.getX()) && std::isfinite (b.getHeight()));
        EXPECT_TRUE (d.getLocalBounds().toFloat().expanded (d.strokeThickness / 2.0f).contains (b)) << b.toString();
    }

    // The unit's own publication: its target rate and levels.
    ASSERT_NE (waitForEngine (f, 29100), nullptr);
    f.unit (29100).setProperty ("c0", 0.5, nullptr);
    f.runAudio (2);
    // The marker has to be read before poll(), which resets it to 0.
    EXPECT_EQ (values.get (base + 50), 1.0f);
    EXPECT_EQ (values.get (base + 51), (float) LofiEngine::targetRateFor (0.5f));
    ASSERT_TRUE (d.poll());
    EXPECT_EQ (d.lastRate, LofiEngine::targetRateFor (0.5f));
    // The level knob was left at its default of 1, which is 16 bits, so the unit publishes 2^16 =
    // 65536 levels.
    EXPECT_EQ (d.lastLevel, 65536.0f);
}

//==============================================================================
// OD: the band boxes at 200 x 200, their texts, and no room below a display height of 43.
TEST (DistortionPanels, OdToneBoxes)
{
    PanelFixture f;
    auto* p = addPanel<FX_OdDistPnl> (f, 31);
    ASSERT_NE (p, nullptr);
    place (*p);
    EXPECT_EQ (p->loBox.getBounds(), R (36, 53, 47, 34));
    EXPECT_EQ (p->midBox.getBounds(), R (89, 53, 47, 34));
    EXPECT_EQ (p->hiBox.getBounds(), R (141, 53, 47, 34));
    EXPECT_EQ (p->modeSelector.getBounds(), R (29, 117, 166, 20));
    EXPECT_EQ (p->knobs[1].getBounds(), R (86, 144, 56, 52));
    EXPECT_EQ (p->loBox.getTextFromValue (0.0), "-10.0 dB");
    EXPECT_EQ (p->midBox.getTextFromValue (0.5), "0 dB");
    EXPECT_EQ (p->hiBox.getTextFromValue (0.5001), "+0.0 dB");
    EXPECT_EQ (p->hiBox.getTextFromValue (1.0), "+10.0 dB");
    EXPECT_EQ ((int) p->loBox.getProperties()["bi"], 1);
    EXPECT_EQ ((int) p->loBox.getProperties()["numlines"], 25);
    EXPECT_EQ (p->hiBox.getTooltip(), "Adjusts the high gain.");

    for (int D : { 42, 30, 0 })
    {
        // D is the height of the framed display. The frame takes 1 at the top and 1 at the bottom,
        // so 42 leaves 40 inside, and jmax keeps the height from going negative for 0.
        const auto tone = FX_OdDistPnl::toneLayout (RF (29, 5, 166, (float) juce::jmax (D - 2, 0)));
        for (const auto& box : tone.boxes)
            EXPECT_EQ (box.getHeight(), 0) << D;
    }
    EXPECT_GT (FX_OdDistPnl::toneLayout (RF (29, 5, 166, 100)).boxes[0].getHeight(), 0);
    // A panel 80 high (display height 2) lays the boxes out at no height.
    place (*p, 80);
    EXPECT_EQ (p->loBox.getHeight(), 0);
}

//==============================================================================
// Fold: the first reading rebuilds the curve, an approximately equal one does not; the curve
// goes through the unit's fold function; an enablement change rebuilds it at the current size.
TEST (DistortionPanels, FoldCurve)
{
    PanelFixture f;
    auto* p = addPanel<FX_FoldPnl> (f, 32);
    ASSERT_NE (p, nullptr);
    place (*p);
    auto& values = f.data().dispVals;
    const int key = 3210050;
    // -1 lies outside the range of a drive, so the first reading counts as a change even when it
    // is 0.
    EXPECT_EQ (p->cachedDrive, -1.0f);

    // Before the unit publishes, the curve shows the drive the knob stands at.
    p->knobs[0].knob.setValue (0.35, juce::dontSendNotification);
    // The knob was moved without notification, so the unit heard nothing of it. With no published
    // value either, the 0.35 below can only come from the knob itself.
    ASSERT_FALSE (values.contains (key));
    EXPECT_TRUE (p->pollDrive());
    EXPECT_EQ (p->cachedDrive, 0.35f);
    EXPECT_FALSE (p->pollDrive());

    values.set (key, 0.0f);
    const int before = p->rebuilds;
    EXPECT_TRUE (p->pollDrive()) << "the first reading rebuilds";
    EXPECT_EQ (p->rebuilds, before + 1);
    values.set (key, 0.5f);
    EXPECT_TRUE (p->pollDrive());
    // nextafter gives the very next float above 0.5, a difference that must not cost a rebuild.
    // The later step of 0.0001 is large enough to count.
    values.set (key, std::nextafter (0.5f, 1.0f));
    EXPECT_FALSE (p->pollDrive()) << "approximately equal";
    values.set (key, 0.5f + 1e-4f);
    EXPECT_TRUE (p->pollDrive());
    values.set (key, std::numeric_limits<float>::quiet_NaN());
    // NaN is turned into 0 before the comparison, so coming from 0.5001 it is a real change.
    // Compared as NaN it would differ from everything, and each poll would rebuild the curve.
    EXPECT_TRUE (p->pollDrive());
    EXPECT_EQ (p->cachedDrive, 0.0f) << "not finite reads as 0";
    EXPECT_TRUE (std::isnan (values.get (key))) << "the display writes nothing";

    for (float drive : { 0.0f, 1.0f })
    {
        const float g = p->inputGain (drive);
        for (int k : { 0, 40, 127 })
        {
            // The 128 points cover -3 to +3 with both ends included: k = 0 gives -3, k = 127 gives
            // +3 and k = 40 about -1.11.
            const float v = ((float) k / 127.0f - 0.5f) * 6.0f;
            EXPECT_EQ (FX_FoldPnl::foldedAt (k, g), QxWavefolder::fold3 (-g * std::sin (v)));
        }
    }
    EXPECT_EQ (p->inputGain (std::numeric_limits<float>::quiet_NaN()), p->inputGain (0.0f));

    // Built while disabled, a resize leaves the old curve; enabling rebuilds it at the new size.
    p->setEnabled (false);
    // The panel shrinks to 120 while it may not draw, so the curve on screen still has the old
    // size until enabling rebuilds it.
    place (*p, 120);
    EXPECT_FALSE (p->createShapePath());
    p->setEnabled (true);
    EXPECT_EQ (p->curveDrawable.getPath(), p->curvePath (p->displayRect, p->cachedDrive));
    EXPECT_TRUE (p->displayRect.expanded (2.0f).contains (p->curveDrawable.getPath().getBounds()));

    // The timer reads nothing while the panel is not showing, and reads once it shows.
    values.set (key, 0.9f);
    p->setVisible (false);
    ASSERT_FALSE (p->mayPoll());
    p->timerCallback (FX_FoldPnl::pollTimerId);
    // The published 0.9 has not been taken over, so the callback stopped before reading.
    EXPECT_NE (p->cachedDrive, 0.9f);
    p->setVisible (true);
    ASSERT_TRUE (p->mayPoll());
    p->timerCallback (FX_FoldPnl::pollTimerId);
    EXPECT_EQ (p->cachedDrive, 0.9f);
}

// The fold unit publishes its drive; the display draws from it.
TEST (DistortionPanels, FoldFollowsTheUnit)
{
    PanelFixture f;
    auto* p = addPanel<FX_FoldPnl> (f, 32);
    ASSERT_NE (p, nullptr);
    place (*p);
    ASSERT_NE (waitForEngine (f, 32100), nullptr);
    f.unit (32100).setProperty ("b0", 0.75, nullptr);
    // The property change alone publishes nothing; the unit has to process audio before the new
    // drive is in dispVals.
    f.runAudio (2);
    ASSERT_TRUE (p->pollDrive());
    EXPECT_NEAR (p->cachedDrive, 0.75f, 1e-6f);
    EXPECT_EQ (p->curveDrawable.getPath(), p->curvePath (p->displayRect, 0.75f));
}

//==============================================================================
// Pulse and Ring: layouts and texts.
TEST (DistortionPanels, PulseAndRingLayouts)
{
    PanelFixture f;
    auto* pls = addPanel<FX_PlsMdPnl> (f, 33);
    auto* ring = addPanel<FX_RingPnl> (f, 34);
    ASSERT_TRUE (pls != nullptr && ring != nullptr);
    place (*pls);
    // The third knob is again cut from 56 to 52 at the end of the row at x = 196.
    const std::vector<std::pair<juce::Component*, R>> expected {
        { &pls->knobs[0], R (28, 90, 56, 52) },   { &pls->knobs[1], R (86, 90, 56, 52) }, { &pls->knobs[2], R (144, 90, 52, 52) },
        { &pls->knobs[3], R (28, 144, 56, 52) },  { &pls->knobs[4], R (86, 144, 56, 52) }, { &pls->modeSelector, R (29, 64, 166, 20) },
        { &pls->hpBox, R (40, 27, 65, 29) },      { &pls->lpBox, R (119, 27, 65, 29) },
    };
    for (const auto& [c, r] : expected)
        EXPECT_EQ (c->getBounds(), r) << c->getName();
    EXPECT_EQ (pls->decoPath.getPath().getBounds(), RF (28, 4, 168, 81));
    EXPECT_EQ (pls->knobs[2].knob.getTextFromValue (0.8), "80");
    EXPECT_EQ (pls->knobs[3].knob.getTextFromValue (0.5), "0.0 dB");
    EXPECT_EQ (pls->hpBox.getTextFromValue (1.0), "1500.0Hz");
    EXPECT_EQ (pls->lpBox.getTextFromValue (0.0), "100.0Hz");
    EXPECT_EQ (pls->hpBox.getTooltip(), "Sets the cutoff frequency of the highpass filter.");

    struct RingCase
    {
        int height, y1, y2, knobHeight;
    };
    // Three knobs are stacked from y = 6 with gaps of 2. At height 200 each is 61 high, so they
    // start at 6, 69 and 132. At height 18 nothing is left for them, and the height stops at 0
    // with only the gaps between them: 6, 8 and 10.
    for (const auto& c : { RingCase { 200, 69, 132, 61 }, RingCase { 159, 55, 104, 47 }, RingCase { 18, 8, 10, 0 } })
    {
        place (*ring, c.height);
        EXPECT_EQ (ring->knobs[0].getBounds(), R (28, 6, 56, c.knobHeight)) << c.height;
        EXPECT_EQ (ring->knobs[1].getBounds(), R (28, c.y1, 56, c.knobHeight)) << c.height;
        EXPECT_EQ (ring->knobs[2].getBounds(), R (28, c.y2, 56, c.knobHeight)) << c.height;
    }
    EXPECT_EQ (ring->knobs[0].knob.getTooltip(), ".");
    EXPECT_EQ ((int) ring->knobs[1].knob.getProperties()["cent"], 1);
    EXPECT_EQ ((int) ring->knobs[0].knob.getProperties()["cent"], 0);
}

//==============================================================================
struct DistBadUnit
{
    // The same properties are written to the unit of every type, whether or not that type uses the
    // letter, so one row covers several panels.
    const char* label;
    std::vector<std::pair<const char*, juce::var>> props;
};

class DistortionBadInput : public ::testing::TestWithParam<DistBadUnit>
{
};

// Hostile children: every panel shows what its unit plays, writes nothing, adds no step and
// paints a finite drawing.
TEST_P (DistortionBadInput, ShownNotWritten)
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
        // The snapshot is taken after restoring and placing the panel, so the comparison below
        // covers what settling, polling and drawing do to the tree.
        const auto before = f.unit (id).toXmlString();
        // Puts NaN, a negative and a huge number where the displays look for published values.
        // Offset 50 is the marker for the lo-fi display and the drive for the fold display.
        f.data().dispVals.set (id * 100 + 50, std::numeric_limits<float>::quiet_NaN());
        f.data().dispVals.set (id * 100 + 51, -3.0f);
        f.data().dispVals.set (id * 100 + 52, 1e9f);
        PanelFixture::settle (60);
        // Polls by hand, so the bad values are read even if no timer fired during the settling.
        if (auto* fold = dynamic_cast<FX_FoldPnl*> (p))
            fold->pollDrive();
        if (auto* lofi = dynamic_cast<FX_LofiPnl*> (p))
        {
            lofi->display.poll();
            lofi->display.redraw();
        }
        EXPECT_EQ (f.unit (id).toXmlString(), before) << c.label << " " << row.type;
        // The fixture is shared by all types in the loop, so a step added by an earlier panel
        // would show here as well. The test's own writes pass no undo manager and do not count.
        EXPECT_EQ (f.undoSteps(), 0) << c.label << " " << row.type;
        if (auto* s = selectorOf (p))
        {
            const int shown = s->getCurrentIndex();
            EXPECT_TRUE (shown >= 0 && shown < s->getNumChoices()) << c.label;
            // The selector must agree with the shared decoder, which gets 0 as the fallback
            // choice. Checking the range alone would let a wrong but valid mode pass.
            EXPECT_EQ (shown, qx::fxkit::decodeChoice (f.unit (id)["b"], s->getNumChoices(), 0)) << c.label << " " << row.type;
        }
        for (auto& k : knobsOf (p)->knobs)
        {
            const double v = k->knob.getValue();
            // A NaN fails both comparisons, so this rejects it along with values out of range.
            EXPECT_TRUE (v >= 0.0 && v <= 1.0) << c.label;
            EXPECT_TRUE (k->knob.getTextFromValue (v).isNotEmpty());
        }
        // Curves and decorations come in two unrelated drawing classes, so both casts are tried. A
        // bound that is not finite would mean that bad input got into the geometry.
        for (auto* child : p->getChildren())
            if (auto* d = dynamic_cast<juce::DrawablePath*> (child))
            {
                const auto b = d->getPath().getBounds();
                EXPECT_TRUE (std::isfinite (b.getX()) && std::isfinite (b.getWidth())) << c.label << " " << row.type;
            }
            else if (auto* d = dynamic_cast<QxLivePath*> (child))
            {
                const auto b = d->getPath().getBounds();
                EXPECT_TRUE (std::isfinite (b.getX()) && std::isfinite (b.getWidth())) << c.label << " " << row.type;
            }
        EXPECT_TRUE (PanelFixture::isDrawn (PanelFixture::paint (*p, 1.0f))) << row.type;
    }
}

// The "b" rows try a choice above the last, one below the first, one between two and NaN. The knob
// row mixes values out of range with a text where a number belongs, and the last row leaves the
// unit without a single property.
INSTANTIATE_TEST_SUITE_P (
    DistortionPanels, DistortionBadInput,
    ::testing::Values (DistBadUnit { "b 7", { { "b", 7 } } }, DistBadUnit { "b -1", { { "b", -1 } } }, DistBadUnit { "b 2.5", { { "b", 2.5 } } },
                       DistBadUnit { "b nan", { { "b", kNaN } } },
                       DistBadUnit { "knobs out of range", { { "c0", 5.0 }, { "d0", -3.0 }, { "b0", 1e9 }, { "e0", "abc" }, { "f", -1 }, { "g", 40 }, { "h", kNaN } } },
                       DistBadUnit { "missing everything", {} }));

//==============================================================================
// Every panel paints at scale 1 and 2: the dark areas in theme colour 7 at computed points.
TEST (DistortionPanels, Paint)
{
    PanelFixture f;
    for (const auto& row : typeRows)
    {
        auto* p = f.add (row.type);
        ASSERT_NE (p, nullptr);
        place (*p);
        const auto& c = p->colorTheme->colours;
        for (float scale : { 1.0f, 2.0f })
        {
            const auto image = PanelFixture::paint (*p, scale);
            ASSERT_EQ (image.getWidth(), (int) ((float) row.width * scale));
            EXPECT_TRUE (PanelFixture::isDrawn (image)) << row.type;
            // Takes points in panel coordinates and scales them to pixels, so the same places are
            // checked in both images.
            auto at = [&] (float x, float y) { return image.getPixelAt ((int) (x * scale), (int) (y * scale)); };
            if (row.type == 30)
            {
                EXPECT_EQ (at (70.5f, 20.5f), c[7]) << "curve area";
                // The display is 109 high from y = 5, so its middle is at 59.5. The point 59.6
                // falls in row 59 at scale 1 and row 119 at scale 2.
                EXPECT_EQ (at (70.5f, 59.6f), juce::Colour (qx::dist::axesColour)) << "horizontal axis";
            }
            if (row.type == 31 || row.type == 32 || row.type == 33)
                EXPECT_EQ (at (31.5f, 8.5f), c[7]) << row.type << " dark area";
            if (row.type == 29)
                EXPECT_EQ (at (63.0f, 8.5f), c[7]) << "around the staircase";
        }
    }
}

// Inside the editor the lo-fi display takes what its unit publishes by itself, on its timers.
TEST (DistortionPanels, LofiDisplayInsideTheEditor)
{
    PanelFixture f (true);
    auto* p = dynamic_cast<FX_LofiPnl*> (f.restore (29100, { { "a", 1 }, { "c0", 0.3 }, { "d0", 0.3 } }));
    ASSERT_NE (p, nullptr);
    PanelFixture::settle (30);
    EXPECT_TRUE (p->display.mayPoll());
    ASSERT_NE (waitForEngine (f, 29100), nullptr);
    f.runAudio (2);
    const int rate = LofiEngine::targetRateFor (0.3f);
    // Nothing here calls poll() or redraw(), so the rate can arrive only through the display's own
    // timers while pumpUntil() keeps messages moving.
    EXPECT_TRUE (qxtest::pumpUntil ([&] { return p->display.lastRate == rate; }, 2500)) << p->display.lastRate;
    // A setting of 0.3 is 1 + 15 x 0.3 = 5.5 bits, cut to 5, which makes 2^5 = 32 levels.
    EXPECT_EQ (p->display.lastLevel, 32.0f);
    EXPECT_GT (p->display.redraws, 0);
}

// Every knob's three slots report the macros they hold (macro k is source 20000 + k).
TEST (DistortionPanels, MacroAssignState)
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

        const auto first = juce::String::charToString (row.knobLetters.front());
        const auto last = juce::String::charToString (row.knobLetters.back());
        // Slot 1 of the first knob and slot 5 of the last are filled, so the scan has to reach
        // both ends of the panel. Source 20002 is macro 2 and 20007 is macro 7, which sets entries
        // 2 and 7 of the array.
        unit.setProperty (juce::Identifier (first + "1"), 20002, nullptr);
        unit.setProperty (juce::Identifier (last + "5"), 20007, nullptr);
        p->checkMacroAssignState (used);
        EXPECT_EQ (used, (std::array<int, 8> { 0, 0, 1, 0, 0, 0, 0, 1 })) << row.type;
    }
}


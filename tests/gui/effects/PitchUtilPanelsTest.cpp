#include <atomic>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/MasterData.h"
#include "dsp/QxGrainShifter5.h"
#include "effects/FrqShftrEngine.h"
#include "effects/HaasEngine.h"
#include "effects/UnitHarness.h"
#include "engine/FxTypes.h"
#include "engine/SharedTable.h"
#include "gui/effects/PitchUtilPanels.h"
#include "gui/effects/PitchUtilTexts.h"
#include "gui/rack/PanelFixture.h"
#include "platform/QxMath.h"

using qxtest::PanelFixture;
using R = juce::Rectangle<int>;

namespace
{
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

std::unique_ptr<ModPanelFrame> build (int type, juce::ValueTree tree, juce::UndoManager& um, MasterData& md)
{
    const int id = type * 1000 + 100;
    switch (type)
    {
        case 35: return std::make_unique<FX_PchShftrPnl> (id, "PITCH SHIFTER", tree, um, md);
        case 36: return std::make_unique<FX_FrqShftrPnl> (id, "FREQ SHIFTER", tree, um, md);
        case 48: return std::make_unique<FX_UtilPnl> (id, "UTILITY", tree, um, md);
        case 49: return std::make_unique<FX_HaasPnl> (id, "HAAS", tree, um, md);
        case 50: return std::make_unique<FX_BassMonoPnl> (id, "BASS MONO", tree, um, md);
        default: return std::make_unique<FX_ScopePnl> (id, "SCOPE", tree, um, md, md.scopeQueues[0]);
    }
}

/** A panel bound to a child of its own (outside a rack), with its own undo manager. */
struct Loose
{
    Loose (PanelFixture& f, int type, std::initializer_list<std::pair<const char*, juce::var>> props = {})
        : unit ("F" + juce::String (type * 1000 + 100))
    {
        for (const auto& [k, v] : props)
            unit.setProperty (k, v, nullptr);
        panel = build (type, unit, um, f.data());
        panel->setBounds (0, 0, panel->getPnlW(), 202);
        panel->setAttaches (unit);
        PanelFixture::settle (20);
    }
    int steps() { return um.getUndoDescriptions().size(); }

    juce::ValueTree unit;
    juce::UndoManager um;
    std::unique_ptr<ModPanelFrame> panel;
};

struct Row
{
    int type;
    const char* title;
    const char* ext;
    int width;
    std::vector<char> knobs;
};

const Row rows[] = {
    { 35, "PITCH SHIFTER", ".fxpchs", 148, { 'b', 'c', 'd', 'e' } },
    { 36, "FREQ SHIFTER", ".fxfrqs", 148, { 'b', 'c', 'd', 'e' } },
    { 48, "UTILITY", ".fxutil", 89, { 'b', 'c', 'd' } },
    { 49, "HAAS", ".fxhaas", 89, { 'b' } },
    { 50, "BASS MONO", ".fxbmono", 89, { 'b', 'c' } },
    { 51, "SCOPE", ".fxscp", 200, {} },
};

/** The most opaque pixel of a column between two rows (inclusive). */
float maxAlpha (const juce::Image& image, int x, int y0, int y1)
{
    float a = 0.0f;
    for (int y = juce::jmax (0, y0); y <= juce::jmin (image.getHeight() - 1, y1); ++y)
        a = juce::jmax (a, image.getPixelAt (x, y).getFloatAlpha());
    return a;
}

std::array<float, 512> frameOf (float left, float right)
{
    std::array<float, 512> f {};
    for (size_t i = 0; i < f.size(); ++i)
        f[i] = i < 256 ? left : right;
    return f;
}
} // namespace

//==============================================================================
// Every value text in one table, at the ends, the middles and the cases the units make.
TEST (PitchUtilPanels, ValueTexts)
{
    using namespace qx::pitchtext;
    juce::SharedResourcePointer<SharedTable> table;
    struct Case
    {
        juce::String got, want;
    };
    const Case cases[] = {
        // Pitch Shifter: whole semitones as the unit truncates them, cents, grains.
        { semitones (0.0), "-24 st" }, { semitones (1.0), "+24 st" }, { semitones (0.48), "0 st" }, { semitones (0.52), "0 st" },
        { semitones (0.53), "+1 st" }, { semitones (notANumber), "-24 st" }, { semitones (7.0), "+24 st" },
        { cents (0.5), "0 cent" }, { cents (0.5001), "+0 cent" }, { cents (0.0), "-50 cent" }, { cents (1.0), "+50 cent" },
        { grain (0.6f), "92.0 ms" }, { grain (0.0), "5.0 ms" }, { grain (1.0), "150.0 ms" },
        { pitchReadout (12.0f), "+12.00 st" }, { pitchReadout (-7.25f), "-7.25 st" }, { pitchReadout (0.3f), "+0.30 st" },
        { pitchReadout (0.0f), "0.00 st" }, { pitchReadout (-0.0f), "0.00 st" }, { pitchReadout ((float) notANumber), "0.00 st" },
        { pitchReadout (1.0e9f), "+1000000000.00 st" }, { pitchReadout (-1.0e9f), "-1000000000.00 st" },
        // Freq Shifter: the unit's coarse curve reaches 999.96 Hz at the top and 1000.05 Hz at the bottom.
        { coarseShift (0.5), "0 Hz" }, { coarseShift (0.6f), "+44.18Hz" }, { coarseShift (0.75), "+183.7Hz" },
        { coarseShift (1.0), "+999.9Hz" }, { coarseShift (0.0), "-1kHz" }, { coarseShift (0.501), "+1.31Hz" },
        { coarseShift (0.499), "-1.32Hz" },
        { fineShift (0.0), "-50.0 Hz" }, { fineShift (0.5), "0 Hz" }, { fineShift (1.0), "+50.0 Hz" },
        { freqReadout (440.0f), "+440.0 Hz" }, { freqReadout (-12.34f), "-12.3 Hz" }, { freqReadout (1500.0f), "+1500.0 Hz" },
        { freqReadout (0.0f), "0.0 Hz" }, { freqReadout (std::numeric_limits<float>::infinity()), "0.0 Hz" },
        // Utility.
        { utilGain (0.0), "-12 dB" }, { utilGain (0.5), "0 dB" }, { utilGain (0.75), "+6 dB" }, { utilGain (1.0), "+12 dB" },
        { utilGain (0.3), "-4.8 dB" },
        { pan (0.5), "C" }, { pan (0.5001), "R: 0" }, { pan (0.4999), "L: 0" }, { pan (0.0), "L: 100" }, { pan (1.0), "R: 100" },
        { width (0.0), "0 %" }, { width (0.5), "100 %" }, { width (1.0), "200 %" },
        // Haas.
        { haasDelay (0.5), "---" }, { haasDelay (0.0), "L: 40 ms" }, { haasDelay (0.25), "L: 20 ms" }, { haasDelay (1.0), "R: 40 ms" },
        { haasDelay (0.51), "R: 0 ms" }, { haasDelay (0.49), "L: 0 ms" },
        // Bass Mono: the unit's 50..500 Hz table.
        { bassMonoFreq (0.0, *table), "50 Hz" }, { bassMonoFreq (0.5, *table), "158 Hz" }, { bassMonoFreq (1.0, *table), "500 Hz" },
        { bassGain (0.0), "-12 dB" }, { bassGain (0.75), "+6 dB" }, { bassGain (1.0), "+12 dB" }, { bassGain (0.5), "0 dB" },
        { bassGain (0.5001), "+0 dB" }, { bassGain (0.499), "-0.1 dB" },
        // Scope.
        { zoom (0.25), "x1.00" }, { zoom (1.0), "x4.00" }, { zoom (0.0), "x0.00" }, { zoom (-1.0), "x0.00" }, { zoom (9.0), "x4.00" },
        { zoom (notANumber), "x1.00" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.got, c.want);
}

// The texts that name what a unit makes take it from the unit: the shift curve, the grain, the
// Haas delay and the crossover.
TEST (PitchUtilPanels, TextsFollowTheUnits)
{
    using namespace qx::pitchtext;
    // The frequency shifter's own curve: its top is just short of 1 kHz, its bottom just past it.
    EXPECT_LT (FrqShftrEngine::coarseShiftHz (1.0f), 1000.0f);
    EXPECT_GE (-FrqShftrEngine::coarseShiftHz (0.0f), 1000.0f);
    for (float v : { 0.1f, 0.3f, 0.45f, 0.55f, 0.7f, 0.9f })
    {
        const double hz = std::abs ((double) FrqShftrEngine::coarseShiftHz (v));
        const double shown = coarseShift (v).retainCharacters ("0123456789.").getDoubleValue();
        EXPECT_LE (shown, hz + 1.0e-6) << v;
        EXPECT_GT (shown, hz - (hz < 100.0 ? 0.01 : 0.1)) << v;
    }
    EXPECT_EQ (fineShift (0.25), juce::String (FrqShftrEngine::fineShiftHz (0.25f), 1) + " Hz");

    // A grain shifter prepared at position 0.6 plays grains of 92 ms.
    QxGrainShifter5 shifter;
    shifter.prepare ({ 48000.0, 256, 2 });
    shifter.setGrainSizeTarget (0.6f);
    shifter.reset();
    EXPECT_NEAR (shifter.getGrainSeconds(), 0.092f, 1.0e-6f);

    // The Haas unit delays one side by up to 40 ms.
    qxtest::UnitHarness haas (49100, { { "b0", 0.0 } });
    ASSERT_NE (haas.unit, nullptr);
    EXPECT_NEAR (1000.0f * HaasEngine::maxDelaySeconds, 40.0f, 1.0e-4f);

    // Bass Mono: the text's hertz are the unit's table's, cut.
    juce::SharedResourcePointer<SharedTable> table;
    for (float v : { 0.0f, 0.3f, 0.5f, 0.8f, 1.0f })
    {
        const double hz = (double) SharedTable::lookup (table->hz50To500, v);
        const double shown = bassMonoFreq (v, *table).getDoubleValue();
        EXPECT_LE (shown, hz + 1.0e-6) << v;
        EXPECT_GT (shown, hz - (hz < 100.0 ? 0.1 : 1.0)) << v;
    }
}

// The readouts' float tolerance: a published value one rounding step away from the shown one
// is equal. JUCE 7.0.5's approximatelyEqual misses this for negative values.
TEST (PitchUtilPanels, ApproxEqualRegression)
{
    EXPECT_TRUE (qx::approxEqual (-7.25f, -7.2500005f));
    EXPECT_FALSE (juce::approximatelyEqual (-7.25f, -7.2500005f)) << "the framework's fault this guards against";
    EXPECT_TRUE (qx::approxEqual (7.25f, 7.2500005f));
    EXPECT_FALSE (qx::approxEqual (-7.25f, -7.2501f));
    EXPECT_TRUE (qx::approxEqual (0.0f, -0.0f));
}

//==============================================================================
// Layouts from the content area.
TEST (PitchUtilPanels, Layouts)
{
    // Shifters at (0, 0, 140, 200): readout box, its text rectangle, and the two knob rows.
    const auto s = ShiftReadoutPanel::layoutFor ({ 0, 0, 140, 200 }, 4, 52);
    EXPECT_EQ (s.box, R (4, 4, 132, 81));
    EXPECT_EQ (s.text, juce::Rectangle<float> (5.0f, 5.0f, 130.0f, 79.0f));
    EXPECT_EQ (s.knobs[0], R (4, 90, 56, 52));
    EXPECT_EQ (s.knobs[1], R (62, 90, 56, 52));
    EXPECT_EQ (s.knobs[2], R (4, 144, 56, 52));
    EXPECT_EQ (s.knobs[3], R (62, 144, 56, 52));
    const auto tiny = ShiftReadoutPanel::layoutFor ({ 0, 0, 10, 30 }, 4, 52);
    EXPECT_EQ (tiny.box.getHeight(), 0);
    for (const auto& k : tiny.knobs)
        EXPECT_GE (k.getHeight(), 0);

    // Utility: a content 91 high gives three knobs 25 high at 2, 29 and 56 below the inset top;
    // R = 300 gives cells of 99, not 100.
    const auto u = FX_UtilPnl::knobBounds ({ 0, 0, 89, 91 }, 4);
    EXPECT_EQ (u[0], R (4, 6, 56, 25));
    EXPECT_EQ (u[1], R (4, 33, 56, 25));
    EXPECT_EQ (u[2], R (4, 60, 56, 25));
    const auto u300 = FX_UtilPnl::knobBounds ({ 0, 0, 89, 309 }, 4);
    EXPECT_EQ (u300[0].getHeight(), 97);
    EXPECT_EQ (u300[1].getY() - u300[0].getY(), 99);
    for (const auto& k : FX_UtilPnl::knobBounds ({ 0, 0, 89, 5 }, 4))
        EXPECT_EQ (k.getHeight(), 0);

    // Haas: c = 99 gives d = 32; the knob starts 34 below the inset top and is 30 high.
    EXPECT_EQ (FX_HaasPnl::knobBounds ({ 0, 0, 89, 108 }, 4), R (4, 38, 56, 30));
    EXPECT_EQ (FX_HaasPnl::knobBounds ({ 0, 0, 89, 8 }, 4).getHeight(), 0);

    // Bass Mono: heights 62 and 63 give knobs of 0 and 1.
    for (const auto& [h, knob] : { std::pair { 62, 0 }, std::pair { 63, 1 } })
    {
        const auto b = FX_BassMonoPnl::knobBounds ({ 0, 0, 89, h }, 4);
        EXPECT_EQ (b[0].getHeight(), knob) << h;
        EXPECT_EQ (b[1].getHeight(), knob) << h;
    }
    const auto bm = FX_BassMonoPnl::knobBounds ({ 0, 0, 89, 200 }, 4);
    EXPECT_EQ (bm[0], R (4, 18, 56, 69));
    EXPECT_EQ (bm[1], R (4, 113, 56, 69));

    // Scope at (0, 0, 192, 150).
    const auto sc = FX_ScopePnl::layoutFor ({ 0, 0, 192, 150 }, 4);
    EXPECT_EQ (sc.displayBox, R (4, 4, 184, 119));
    EXPECT_EQ (sc.display, R (6, 6, 180, 115));
    EXPECT_EQ (sc.leftBox, R (4, 124, 74, 22));
    EXPECT_EQ (sc.rightBox, R (79, 124, 109, 22));
    EXPECT_EQ (sc.selector, R (5, 125, 72, 20));
    EXPECT_EQ (sc.caption, juce::Rectangle<float> (79.0f, 124.0f, 49.0f, 22.0f));
    EXPECT_EQ (sc.zoomBox, R (132, 127, 53, 16));
    const auto lr = ScopeSrcButton::sideBySide (72, 20);
    EXPECT_EQ (lr[0], R (2, 1, 33, 18));
    EXPECT_EQ (lr[1], R (37, 1, 33, 18));
}

//==============================================================================
// The factory builds the six with their titles, extensions and widths; the knobs poll the keys
// their engines publish; a Scope gets the queue its engine fills.
TEST (PitchUtilPanels, FactoryBuildsThem)
{
    PanelFixture f (true);
    for (const auto& row : rows)
    {
        auto* p = dynamic_cast<ModPanelFrame*> (f.add (row.type));
        ASSERT_NE (p, nullptr) << row.type;
        EXPECT_EQ (p->getTitle(), row.title);
        EXPECT_EQ (p->presetExt, row.ext);
        EXPECT_EQ (p->getPnlW(), row.width);
        ASSERT_EQ (p->knobs.size(), row.knobs.size());
        for (size_t k = 0; k < row.knobs.size(); ++k)
        {
            EXPECT_EQ (p->knobSpecs[k].letter, row.knobs[k]);
            EXPECT_EQ (p->knobs[k]->dispKey, p->displayKey (row.knobs[k])) << row.type;
            EXPECT_EQ (p->knobs[k]->dispKey, p->unitId * 100 + (int) k) << row.type;
        }
    }
    auto* scope = dynamic_cast<FX_ScopePnl*> (f.panel (51100));
    ASSERT_NE (scope, nullptr);
    EXPECT_EQ (&scope->display.getQueue(), &f.data().scopeQueues[0]);
    EXPECT_NE (dynamic_cast<FX_PchShftrPnl*> (f.panel (35100)), nullptr);
    EXPECT_NE (dynamic_cast<FX_FrqShftrPnl*> (f.panel (36100)), nullptr);

    // Without a queue (outside an editor) the Scope row builds nothing.
    juce::UndoManager um;
    EXPECT_EQ (FX_ScopePnl::make (*qx::fxpanels::rowOf (51), 51100, juce::ValueTree ("F51100"), um, f.data(), nullptr), nullptr);
}

// Binding an empty child creates the panel's defaults without an undo step; a new unit takes
// the panel's defaults (grain 0.6, frequency-shifter gain 0.5) where the units' differ.
TEST (PitchUtilPanels, BindAndNewUnitDefaults)
{
    PanelFixture f (true);
    for (const auto& row : rows)
    {
        Loose l (f, row.type);
        EXPECT_EQ (l.steps(), 0) << row.type;
        EXPECT_EQ ((int) l.unit["a"], 1);
        for (size_t k = 0; k < row.knobs.size(); ++k)
            EXPECT_EQ ((double) l.unit[juce::Identifier (juce::String::charToString (row.knobs[k]) + "0")],
                       (double) l.panel->knobSpecs[k].defaultValue);
    }
    ASSERT_NE (f.add (35), nullptr);
    ASSERT_NE (f.add (36), nullptr);
    ASSERT_NE (f.add (51), nullptr);
    PanelFixture::settle (50);
    EXPECT_FLOAT_EQ ((float) (double) f.unit (35100)["d0"], 0.6f);
    EXPECT_FLOAT_EQ ((float) (double) f.unit (36100)["d0"], 0.5f);
    EXPECT_FLOAT_EQ ((float) (double) f.unit (51100)["c"], 0.25f);
    EXPECT_EQ ((int) f.unit (51100)["b"], 0);

    // A restored unit keeps what its engine played for what it lacks (the table's defaults).
    auto* restored = f.restore (35200, { { "a", 1 } });
    ASSERT_NE (restored, nullptr);
    EXPECT_FLOAT_EQ ((float) (double) f.unit (35200)["d0"], 0.5f);
}

// Initialize brings every knob back and clears all assign sources, in one undo step.
TEST (PitchUtilPanels, InitializeClearsAssignments)
{
    PanelFixture f;
    for (int type : { 35, 36, 48, 49, 50 })
    {
        Loose l (f, type);
        for (auto& spec : l.panel->knobSpecs)
        {
            const juce::String letter = juce::String::charToString (spec.letter);
            l.unit.setProperty (letter + "0", 0.9, nullptr);
            for (int s : { 1, 3, 5 })
                l.unit.setProperty (letter + juce::String (s), 20100 + s, nullptr);
        }
        l.um.beginNewTransaction();
        l.panel->initialize();
        for (auto& spec : l.panel->knobSpecs)
        {
            const juce::String letter = juce::String::charToString (spec.letter);
            EXPECT_FLOAT_EQ ((float) (double) l.unit[juce::Identifier (letter + "0")], spec.defaultValue) << type << letter;
            for (int s : { 1, 3, 5 })
                EXPECT_EQ ((int) l.unit[juce::Identifier (letter + juce::String (s))], 0) << type << letter << s;
        }
        EXPECT_EQ (l.steps(), 1) << type;
    }
}

// The Scope's Initialize: "L" and zoom x1.00, in one undo step; the selector relights.
TEST (PitchUtilPanels, ScopeInitialize)
{
    PanelFixture f;
    Loose l (f, 51, { { "b", 1 }, { "c", 0.8 } });
    auto& s = dynamic_cast<FX_ScopePnl&> (*l.panel);
    EXPECT_TRUE (s.selector.buttons[1].getToggleState());
    EXPECT_FLOAT_EQ (s.display.getZoomFactor(), 3.2f);
    l.um.beginNewTransaction();
    s.initialize();
    EXPECT_EQ ((int) l.unit["b"], 0);
    EXPECT_EQ ((double) l.unit["c"], 0.25);
    EXPECT_FLOAT_EQ (s.display.getZoomFactor(), 1.0f);
    EXPECT_EQ (l.steps(), 1);
    EXPECT_TRUE (qxtest::pumpUntil ([&] { return s.selector.buttons[0].getToggleState(); }, 1000));
}

// Off dims the knobs and hides the readout or caption; the box stays. Undo brings it back.
TEST (PitchUtilPanels, PowerDims)
{
    PanelFixture f (true);
    for (int type : { 35, 36, 48, 49, 50, 51 })
    {
        auto* p = dynamic_cast<ModPanelFrame*> (f.add (type));
        ASSERT_NE (p, nullptr) << type;
        f.um().beginNewTransaction();
        PanelFixture::click (p->titleBar.powerButton);
        EXPECT_EQ ((int) f.unit (p->unitId)["a"], 0) << type;
        EXPECT_FALSE (p->labelPath.isVisible()) << type;
        for (auto& k : p->knobs)
            EXPECT_FALSE (k->isEnabled()) << type;
        if (auto* s = dynamic_cast<FX_ScopePnl*> (p))
        {
            EXPECT_FALSE (s->display.isEnabled());
            EXPECT_FALSE (s->selector.isEnabled());
            EXPECT_FALSE (s->zoomBox->isEnabled());
        }
        const int id = p->unitId;
        f.undo();
        p = dynamic_cast<ModPanelFrame*> (f.panel (id));
        ASSERT_NE (p, nullptr);
        EXPECT_TRUE (p->labelPath.isVisible()) << type;
        for (auto& k : p->knobs)
            EXPECT_TRUE (k->isEnabled()) << type;
    }
}

//==============================================================================
// The readout follows the published value: rebuilt on a change beyond float tolerance, left
// alone otherwise; junk reads 0 and never writes.
TEST (PitchUtilPanels, ReadoutFollowsPublishedValue)
{
    PanelFixture f;
    struct Case
    {
        int type;
        float value;
        const char* text;
    };
    for (const auto& c : { Case { 35, 12.0f, "+12.00 st" }, Case { 35, -7.25f, "-7.25 st" }, Case { 36, 440.0f, "+440.0 Hz" },
                           Case { 36, -12.34f, "-12.3 Hz" } })
    {
        Loose l (f, c.type);
        auto& p = dynamic_cast<ShiftReadoutPanel&> (*l.panel);
        EXPECT_EQ (p.readoutText(), c.type == 35 ? "0.00 st" : "0.0 Hz");
        const int key = p.unitId * 100 + 50;
        f.data().dispVals.set (key, c.value);
        EXPECT_TRUE (p.pollReadout());
        EXPECT_EQ (p.readoutText(), c.text);
        EXPECT_FALSE (p.labelPath.getPath().isEmpty());
        const auto bounds = p.labelPath.getPath().getBounds();
        EXPECT_TRUE (p.textArea.expanded (1.0f).contains (bounds)) << "the text fits its box";

        const int rebuilds = p.numRebuilds;
        p.timerCallback (ShiftReadoutPanel::pollTimerId); // the same value
        f.data().dispVals.set (key, std::nextafter (c.value, 0.0f));
        p.timerCallback (ShiftReadoutPanel::pollTimerId); // one rounding step away
        p.timerCallback (7);                              // another timer does nothing
        EXPECT_EQ (p.numRebuilds, rebuilds);
        EXPECT_EQ (p.readoutText(), c.text);

        // Junk: NaN, infinities and -0 read 0 (rebuilt once), and then rebuild no more.
        for (float junk : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -0.0f })
        {
            f.data().dispVals.set (key, junk);
            p.pollReadout();
            EXPECT_EQ (p.readoutText(), c.type == 35 ? "0.00 st" : "0.0 Hz");
            const int n = p.numRebuilds;
            EXPECT_FALSE (p.pollReadout());
            EXPECT_EQ (p.numRebuilds, n);
        }
        f.data().dispVals.set (key, 1.0e9f);
        EXPECT_TRUE (p.pollReadout());
        EXPECT_TRUE (p.readoutText().startsWith ("+1000000000.")) << p.readoutText();
        EXPECT_EQ (l.steps(), 0);
        EXPECT_FALSE (l.unit.hasProperty ("e1000"));
        f.data().dispVals.set (key, 0.0f);
    }
}

// Through the real processor: the shifters' readouts show what their engines play.
TEST (PitchUtilPanels, ReadoutsFollowTheUnits)
{
    PanelFixture f;
    auto* pitch = dynamic_cast<ShiftReadoutPanel*> (f.add (35));
    auto* freq = dynamic_cast<ShiftReadoutPanel*> (f.add (36));
    ASSERT_NE (pitch, nullptr);
    ASSERT_NE (freq, nullptr);
    pitch->knobs[0]->knob.setValue (1.0, juce::sendNotificationSync); // +24 st
    pitch->knobs[1]->knob.setValue (0.75, juce::sendNotificationSync); // +0.25 st
    freq->knobs[1]->knob.setValue (1.0, juce::sendNotificationSync);  // the fine shift's top
    EXPECT_TRUE (qxtest::pumpUntil ([&] {
        f.runAudio (2);
        pitch->timerCallback (ShiftReadoutPanel::pollTimerId);
        freq->timerCallback (ShiftReadoutPanel::pollTimerId);
        return pitch->readoutText() == "+24.25 st" && freq->readoutText() == "+50.0 Hz";
    }, 3000)) << pitch->readoutText() << " " << freq->readoutText();
}

//==============================================================================
// A click on "R" writes "b" = 1 in one undo step; undo relights "L". Stored junk shows what the
// unit decodes and is never written back.
TEST (PitchUtilPanels, ScopeSelector)
{
    PanelFixture f (true);
    auto* p = dynamic_cast<FX_ScopePnl*> (f.add (51));
    ASSERT_NE (p, nullptr);
    EXPECT_TRUE (p->selector.buttons[0].getToggleState());
    f.um().beginNewTransaction();
    const int steps = f.undoSteps();
    PanelFixture::click (p->selector.buttons[1]);
    EXPECT_EQ ((int) f.unit (51100)["b"], 1);
    EXPECT_EQ (f.undoSteps(), steps + 1);
    f.undo();
    EXPECT_EQ ((int) f.unit (51100)["b"], 0);
    p = dynamic_cast<FX_ScopePnl*> (f.panel (51100));
    ASSERT_NE (p, nullptr);
    EXPECT_TRUE (qxtest::pumpUntil ([&] { return p->selector.buttons[0].getToggleState(); }, 1000));
    EXPECT_FALSE (p->selector.buttons[1].getToggleState());

    struct Case
    {
        juce::var stored;
        int shown;
    };
    for (const auto& c : { Case { 0.7, 0 }, Case { 2, 1 }, Case { notANumber, 0 }, Case { "abc", 0 }, Case { 1, 1 } })
    {
        juce::ValueTree unit ("F51100");
        unit.setProperty ("b", c.stored, nullptr);
        juce::UndoManager um;
        FX_ScopePnl scope (51100, "SCOPE", unit, um, f.data(), f.data().scopeQueues[0]);
        scope.setAttaches (unit);
        EXPECT_EQ (scope.selector.getCurrentIndex(), c.shown) << c.stored.toString();
        EXPECT_TRUE (scope.selector.buttons[(size_t) c.shown].getToggleState()) << c.stored.toString();
        EXPECT_FALSE (scope.selector.buttons[(size_t) (1 - c.shown)].getToggleState());
        EXPECT_EQ (unit["b"].toString(), c.stored.toString()) << "not written back";
        EXPECT_EQ (um.getNumActionsInCurrentTransaction() + um.getUndoDescriptions().size(), 0);
    }
}

// The zoom box sets the trace's magnification, also from undo; junk shows clamped or the
// default and is never written.
TEST (PitchUtilPanels, ScopeZoom)
{
    PanelFixture f;
    struct Case
    {
        juce::var stored;
        float factor;
    };
    for (const auto& c : { Case { 0.25, 1.0f }, Case { 1.0, 4.0f }, Case { -1.0, 0.0f }, Case { 9.0, 4.0f }, Case { notANumber, 1.0f } })
    {
        Loose l (f, 51, { { "c", c.stored } });
        auto& s = dynamic_cast<FX_ScopePnl&> (*l.panel);
        EXPECT_FLOAT_EQ (s.display.getZoomFactor(), c.factor) << c.stored.toString();
        EXPECT_EQ (l.unit["c"].toString(), c.stored.toString());
        EXPECT_EQ (l.steps(), 0);
    }
    Loose l (f, 51);
    auto& s = dynamic_cast<FX_ScopePnl&> (*l.panel);
    l.um.beginNewTransaction();
    s.zoomBox->setValue (0.5, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (s.display.getZoomFactor(), 2.0f);
    EXPECT_EQ (s.zoomBox->getTextFromValue (s.zoomBox->getValue()), "x2.00");
    l.um.undo();
    EXPECT_TRUE (qxtest::pumpUntil ([&] { return s.display.getZoomFactor() == 1.0f; }, 1000)) << "undo reaches the trace";
    EXPECT_EQ ((double) l.unit["c"], 0.25);
}

// The trace: samples held to +-1 (infinities at the edge, NaN in the middle), at most one frame
// popped per tick, an empty queue leaving the trace as it was, nothing drawn while disabled.
TEST (PitchUtilPanels, ScopeTrace)
{
    AudioBufferQueue<float> queue;
    ScopeComponent<float> display (queue);
    display.stopTimer(); // ticked by hand
    display.setBounds (0, 0, 180, 116);
    display.setZoomFactor (0.25f); // +-1 reaches a quarter of the height from the middle

    const auto twos = frameOf (2.0f, -2.0f);
    queue.push (twos.data(), twos.size());
    queue.push (twos.data(), twos.size());
    EXPECT_TRUE (display.tick());
    EXPECT_EQ (queue.getNumReady(), 1) << "one frame per tick";
    EXPECT_TRUE (display.tick());
    EXPECT_FALSE (display.tick());
    EXPECT_EQ (display.samples[0], 2.0f) << "an empty queue leaves the trace";
    EXPECT_EQ (display.samples[511], -2.0f);

    auto check = [&display] (int topRow, int bottomRow, const char* what) {
        const auto image = PanelFixture::paint (display, 1.0f);
        EXPECT_GT (maxAlpha (image, 40, topRow - 1, topRow + 1), 0.3f) << what;
        EXPECT_EQ (maxAlpha (image, 40, 0, topRow - 3), 0.0f) << what;
        EXPECT_GT (maxAlpha (image, 140, bottomRow - 1, bottomRow + 1), 0.3f) << what;
        EXPECT_EQ (maxAlpha (image, 140, bottomRow + 3, image.getHeight() - 1), 0.0f) << what;
        EXPECT_NEAR ((int) image.getPixelAt (40, topRow).withAlpha (1.0f).getRed(), 0xd0, 3) << what;
    };
    check (29, 87, "+-2 drawn at +-1");

    const float inf = std::numeric_limits<float>::infinity();
    const auto junk = frameOf (inf, std::numeric_limits<float>::quiet_NaN());
    queue.push (junk.data(), junk.size());
    EXPECT_TRUE (display.tick());
    const auto image = PanelFixture::paint (display, 1.0f);
    EXPECT_GT (maxAlpha (image, 40, 28, 30), 0.3f) << "infinity at the edge";
    EXPECT_GT (maxAlpha (image, 140, 57, 59), 0.3f) << "NaN in the middle";

    display.setEnabled (false);
    EXPECT_FALSE (PanelFixture::isDrawn (PanelFixture::paint (display, 1.0f)));
}

// Queue numbers: the instance index modulo 100 held to 15; the factory hands each Scope panel the
// queue its engine fills, also with sixteen and more Scope units.
TEST (PitchUtilPanels, ScopeQueuesAndManyScopes)
{
    const std::pair<int, int> cases[] = { { 51100, 0 }, { 51114, 14 }, { 51115, 15 }, { 51199, 15 }, { 51200, 0 } };
    for (const auto& [id, q] : cases)
        EXPECT_EQ (qx::fx::scopeQueueIndex (id), q) << id;

    PanelFixture f (true);
    for (int i = 0; i < 17; ++i)
        ASSERT_NE (f.add (51), nullptr) << i;
    for (int i = 0; i < 17; ++i)
    {
        const int id = 51100 + i;
        auto* p = dynamic_cast<FX_ScopePnl*> (f.panel (id));
        ASSERT_NE (p, nullptr) << id;
        EXPECT_EQ (&p->display.getQueue(), &f.data().scopeQueues[(size_t) qx::fx::scopeQueueIndex (id)]) << id;
        EXPECT_TRUE (PanelFixture::isDrawn (PanelFixture::paint (*p, 1.0f)));
    }
}

// The Scope shows its own unit's audio: a sine through the processor reaches the panel's trace.
TEST (PitchUtilPanels, ScopeShowsItsUnitsAudio)
{
    PanelFixture f (true);
    f.tree().setProperty ("Z_a", 0, nullptr); // one band: lane 0 plays the whole signal
    auto* p = dynamic_cast<FX_ScopePnl*> (f.add (51));
    ASSERT_NE (p, nullptr);
    p->display.stopTimer();
    auto& proc = f.processor();
    juce::AudioBuffer<float> buffer (juce::jmax (proc.getTotalNumInputChannels(), 2), 512);
    juce::MidiBuffer midi;
    double phase = 0.0;
    EXPECT_TRUE (qxtest::pumpUntil ([&] {
        for (int block = 0; block < 4; ++block)
        {
            buffer.clear();
            for (int i = 0; i < 512; ++i, phase += 2.0 * juce::MathConstants<double>::pi * 1000.0 / 48000.0)
                for (int ch = 0; ch < 2; ++ch)
                    buffer.setSample (ch, i, 0.5f * (float) std::sin (phase));
            proc.processBlock (buffer, midi);
        }
        if (! p->display.tick())
            return false;
        float peak = 0.0f;
        for (float s : p->display.samples)
            peak = juce::jmax (peak, std::abs (s));
        return peak > 0.3f && peak < 0.6f;
    }, 5000));
}

// The unit's engine pushes on an audio thread while the panel pops on the message thread (run
// under the ThreadSanitizer build, this checks the queue's hand-over).
TEST (PitchUtilPanels, ScopeQueueAcrossThreads)
{
    qxtest::UnitHarness unit (51100);
    ASSERT_NE (unit.unit, nullptr);
    juce::UndoManager um;
    juce::ValueTree tree ("F51100");
    FX_ScopePnl panel (51100, "SCOPE", tree, um, unit.data, unit.data.scopeQueues[0]);
    panel.setAttaches (tree);
    panel.display.stopTimer();

    std::atomic<bool> stop { false };
    std::thread audio ([&] {
        std::vector<float> l (256), r (256);
        double phase = 0.0;
        while (! stop.load())
        {
            for (size_t i = 0; i < l.size(); ++i, phase += 0.05)
                l[i] = r[i] = 0.8f * (float) std::sin (phase);
            float* ch[] = { l.data(), r.data() };
            juce::dsp::AudioBlock<float> block (ch, 2, l.size());
            juce::dsp::ProcessContextReplacing<float> ctx (block);
            unit.unit->process (ctx);
        }
    });
    int popped = 0;
    for (int i = 0; i < 200000 && popped < 20; ++i)
    {
        if (panel.display.tick())
        {
            ++popped;
            for (float s : panel.display.samples)
                ASSERT_LE (std::abs (s), 0.81f);
        }
        std::this_thread::yield();
    }
    stop = true;
    audio.join();
    EXPECT_EQ (popped, 20);
}

// Painted at scale 1 and 2 inside a rack, each panel draws something at its width.
TEST (PitchUtilPanels, PaintsAtBothScales)
{
    PanelFixture f (true);
    for (const auto& row : rows)
    {
        auto* p = f.add (row.type);
        ASSERT_NE (p, nullptr) << row.type;
        p->setSize (p->getPnlW(), 202);
        for (float scale : { 1.0f, 2.0f })
        {
            const auto image = PanelFixture::paint (*p, scale);
            EXPECT_EQ (image.getWidth(), juce::roundToInt ((float) row.width * scale)) << row.type;
            EXPECT_TRUE (PanelFixture::isDrawn (image)) << row.type;
        }
    }
}

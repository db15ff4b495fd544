#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "core/MasterData.h"
#include "effects/ThrBndEQEngine.h"
#include "engine/QxFxEngineBase.h"
#include "gui/effects/FilterPanels.h"
#include "gui/rack/PanelFixture.h"

using qxtest::PanelFixture;
using R = juce::Rectangle<int>;

namespace
{
constexpr double dNaN = std::numeric_limits<double>::quiet_NaN();

QxFxEngineBase* eqEngine (PanelFixture& f, int unitId)
{
    for (int i = 0; i < 100; ++i)
    {
        auto& lane = f.processor().getEngine().getLane (0);
        for (int u = 0; auto* unit = lane.getActiveUnit (u); ++u)
            if (unit->getUnitId() == unitId)
                return unit;
        f.runAudio (1);
        PanelFixture::settle (1);
    }
    return nullptr;
}

FX_3BndEQPnl* addEq (PanelFixture& f)
{
    auto* p = dynamic_cast<FX_3BndEQPnl*> (f.add (26));
    if (p != nullptr)
        p->setBounds (0, 0, 200, 200);
    return p;
}

const auto left = juce::ModifierKeys::leftButtonModifier;

/** Presses a handle at its centre, moves it by (dx, dy) and releases it. */
void dragHandle (EqPosComp& h, float dx, float dy, juce::ModifierKeys mods = left)
{
    const juce::Point<float> c (7.0f, 7.0f);
    h.mouseDown (PanelFixture::event (h, c, mods));
    const auto at = c + juce::Point<float> (dx, dy);
    h.mouseDrag (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &h, &h,
                                   juce::Time::getCurrentTime(), c, juce::Time::getCurrentTime(), 1, true));
    h.mouseUp (PanelFixture::event (h, at, {}));
}
} // namespace

//==============================================================================
// The level scale: H (1 - (d + 12) / 24); 0 dB at mid height, +10 dB at H / 12; 0, negative and
// not finite at -100 dB, far below.
TEST (EqDispPanel, LevelScale)
{
    struct Case
    {
        double m;
        float y;
    };
    const float H = 120.0f;
    for (const auto& c : { Case { 1.0, 60.0f }, Case { std::pow (10.0, 0.5), 10.0f }, Case { std::pow (10.0, 0.6), 0.0f },
                           Case { std::pow (10.0, -0.6), 120.0f }, Case { 0.0, 560.0f }, Case { -1.0, 560.0f }, Case { dNaN, 560.0f },
                           Case { 1e-9, 560.0f } })
        EXPECT_NEAR (EqDispPanel::levelY (c.m, H), c.y, 1e-3f) << c.m;
}

// The curve: points 0.013 i W apart, one more 0.1 W past the last; empty gives (0,0)-(0.1 W, 0).
TEST (EqDispPanel, CurvePath)
{
    const auto empty = EqDispPanel::curvePath (nullptr, 0, 200.0f, 100.0f);
    EXPECT_EQ (empty.getBounds(), juce::Rectangle<float> (0.0f, 0.0f, 20.0f, 0.0f));
    std::vector<double> flat (80, 1.0);
    const auto line = EqDispPanel::curvePath (flat.data(), 80, 200.0f, 100.0f);
    EXPECT_NEAR (line.getBounds().getRight(), 0.013f * 79.0f * 200.0f + 20.0f, 1e-3f);
    EXPECT_EQ (line.getBounds().getY(), 50.0f);
    EXPECT_EQ (line.getBounds().getHeight(), 0.0f);
    const double one = 2.0;
    EXPECT_EQ (EqDispPanel::curvePath (&one, 1, 200.0f, 100.0f).getBounds().getWidth(), 20.0f);
}

// Regions and handle placement at a display 166 wide.
TEST (EqDispPanel, RegionsAndHandles)
{
    const auto r = EqDispPanel::regionsFor (166, 77);
    EXPECT_EQ (r[0], R (0, 0, 75, 77));
    EXPECT_EQ (r[1], R (44, 0, 91, 77));
    EXPECT_EQ (r[2], R (91, 0, 75, 77));
    for (const auto& z : EqDispPanel::regionsFor (0, 0))
        EXPECT_TRUE (z.isEmpty());

    EXPECT_EQ (EqDispPanel::handleBounds (r[1], 1.0, 0.0), R (44, 0, 14, 14));
    EXPECT_EQ (EqDispPanel::handleBounds (r[1], 0.0, 1.0), R (121, 63, 14, 14));
    EXPECT_EQ (EqDispPanel::handleBounds (r[1], dNaN, 7.0), R (121, 31, 14, 14)) << "held, not NaN";

    // The constrainer keeps M inside its region, the size unchanged.
    EXPECT_EQ (MyConstrainer3::constrain (R (-30, -9, 14, 14), r[1], 14), R (44, 0, 14, 14));
    EXPECT_EQ (MyConstrainer3::constrain (R (500, 500, 14, 14), r[1], 14), R (121, 63, 14, 14));
    EXPECT_EQ (MyConstrainer3::constrain (R (60, 20, 14, 14), r[1], 14), R (60, 20, 14, 14));

    // The drag conversion: above the top gives gain 1; a region no larger than the handle gives
    // nothing (it would divide 0 by 0).
    EXPECT_EQ (*EqDispPanel::dragValues ({ 44, 0 }, r[1], 14), juce::Point<float> (1.0f, 0.0f));
    EXPECT_EQ (*EqDispPanel::dragValues ({ 121, 63 }, r[1], 14), juce::Point<float> (0.0f, 1.0f));
    EXPECT_EQ (*EqDispPanel::dragValues ({ 10, -5 }, r[1], 14), juce::Point<float> (1.0f, 0.0f));
    EXPECT_FALSE (EqDispPanel::dragValues ({ 0, 0 }, R (0, 0, 14, 40), 14).has_value());
    EXPECT_FALSE (EqDispPanel::dragValues ({ 0, 0 }, R (0, 0, 40, 10), 14).has_value());
}

// Placement and the drag conversion are inverses within a pixel's worth of value.
TEST (EqDispPanel, PlacementRoundTrips)
{
    const auto regions = EqDispPanel::regionsFor (166, 77);
    for (const auto& r : regions)
        for (double g : { 0.0, 0.13, 0.5, 0.77, 1.0 })
            for (double f : { 0.0, 0.31, 0.5, 0.9, 1.0 })
            {
                const auto b = EqDispPanel::handleBounds (r, g, f);
                const auto v = EqDispPanel::dragValues (b.getPosition(), r, 14);
                ASSERT_TRUE (v.has_value());
                const auto back = EqDispPanel::handleBounds (r, v->x, v->y);
                EXPECT_LE (std::abs (back.getX() - b.getX()), 1) << g << " " << f;
                EXPECT_LE (std::abs (back.getY() - b.getY()), 1) << g << " " << f;
                EXPECT_NEAR (v->x, g, 1.0 / (r.getHeight() - 14)) << g;
                EXPECT_NEAR (v->y, f, 1.0 / (r.getWidth() - 14)) << f;
            }
}

//==============================================================================
// Texts: the frequencies the unit plays (its bandHz, unprepared limits aside) in the panel's
// format; gains +-10 dB.
TEST (EqPanels, ThreeBandTexts)
{
    struct Case
    {
        int band;
        double v;
        const char* text;
    };
    for (const auto& c : { Case { 0, 0.0, "25 Hz" }, Case { 0, 0.5, "111.8 Hz" }, Case { 0, 1.0, "500 Hz" }, Case { 1, 0.0, "220 Hz" },
                           Case { 1, 0.5, "1.04 kHz" }, Case { 1, 1.0, "5 kHz" }, Case { 2, 0.0, "800 Hz" }, Case { 2, 0.5, "4 kHz" },
                           Case { 2, 1.0, "20 kHz" }, Case { 0, dNaN, "111.8 Hz" } })
        EXPECT_EQ (FX_3BndEQPnl::bandFreqText (c.band, c.v), juce::String (c.text)) << c.band << " " << c.v;
    EXPECT_EQ (FX_3BndEQPnl::bandGainText (0.5), "0.0 dB");
    EXPECT_EQ (FX_3BndEQPnl::bandGainText (0.0), "-10.0 dB");
    EXPECT_EQ (FX_3BndEQPnl::bandGainText (1.0), "+10.0 dB");
    EXPECT_EQ (FX_3BndEQPnl::bandGainText (0.5001), "+0.0 dB");

    // The unit's own mapping, prepared at 48 kHz, against the panel's.
    juce::ValueTree root ("ROOT");
    juce::UndoManager um;
    MasterData data (um);
    ThrBndEQEngine engine (26100, root, data);
    engine.prepare ({ 48000.0, 512, 2 });
    for (int band = 0; band < 3; ++band)
        for (float v : { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f })
            EXPECT_NEAR (FX_3BndEQPnl::bandHz (band, v), engine.bandHz (band, v), 1e-3 * engine.bandHz (band, v)) << band << " " << v << " unit "
                                                                                                                 << engine.bandHz (band, v);

    // The figures the texts once had (Low F 25 to 500 Hz, Mid F 220 to 5500 Hz, Hi F 1.5 to
    // 16 kHz) against the unit: the low band agrees, the mid tops out at 5 kHz, the high band
    // spans 800 Hz to 20 kHz.
    struct Figure
    {
        int band;
        double v, unitHz, olderHz;
    };
    for (const auto& c : { Figure { 0, 0.0, 25.0, 25.0 }, Figure { 0, 1.0, 500.0, 500.0 }, Figure { 1, 0.0, 220.0, 220.0 },
                           Figure { 1, 1.0, 5000.0, 5500.0 }, Figure { 2, 0.0, 800.0, 1500.0 }, Figure { 2, 1.0, 20000.0, 16000.0 } })
    {
        EXPECT_NEAR (FX_3BndEQPnl::bandHz (c.band, c.v), c.unitHz, 0.05) << c.band << " " << c.v;
        EXPECT_NEAR (engine.bandHz (c.band, (float) c.v), c.unitHz, 0.05) << c.band << " " << c.v;
    }
}

// Layout at 200 x 200; the factory row.
TEST (EqPanels, ThreeBandLayout)
{
    PanelFixture f;
    auto* p = addEq (f);
    ASSERT_NE (p, nullptr);
    EXPECT_EQ (p->getTitle(), "3BAND EQ");
    EXPECT_EQ (p->presetExt, ".fx3eq");
    EXPECT_EQ (p->getPnlW(), 200);
    EXPECT_EQ (p->display.getBounds(), R (29, 5, 166, 79));
    EXPECT_EQ (p->knobs[3].getBounds(), R (28, 90, 56, 52)) << "Low F";
    EXPECT_EQ (p->knobs[0].getBounds(), R (28, 144, 56, 52)) << "Low G";
    EXPECT_EQ (p->knobs[5].getBounds(), R (144, 90, 52, 52)) << "Hi F";
    EXPECT_EQ (p->display.bandRegions[1], R (44, 0, 91, 79));
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ (p->knobs[(size_t) k].dispKey, 2610000 + k);
    EXPECT_EQ ((int) p->knobs[0].knob.getProperties()["cent"], 1);
    EXPECT_EQ ((int) p->knobs[3].knob.getProperties()["cent"], 0);
    // The hidden boxes: never given a size, bound to "i" and "j" at their defaults.
    for (auto* box : { &p->hpBox, &p->lpBox })
        EXPECT_TRUE (box->getBounds().isEmpty()) << box->getName();
    EXPECT_EQ (p->hpBox.getName(), "HP");
    EXPECT_EQ (p->lpBox.getName(), "LP");
    EXPECT_EQ (p->hpBox.getTooltip(), "Sets the cutoff frequency of the highpass filter.");
    EXPECT_EQ (p->lpBox.getTooltip(), "Sets the cutoff frequency of the lowpass filter.");
    EXPECT_EQ ((double) f.unit (26100)["i"], 0.0);
    EXPECT_FLOAT_EQ ((float) (double) f.unit (26100)["j"], 0.8f);
    EXPECT_EQ (p->hpBox.getTextFromValue (0.0), "20.0Hz");
    EXPECT_EQ (p->lpBox.getTextFromValue (1.0), "20000.0Hz");
}

// Knob changes move their band's handle 5 ms later; from 0 to 1 the M handle crosses its region.
TEST (EqPanels, KnobsMoveTheHandles)
{
    PanelFixture f;
    auto* p = addEq (f);
    ASSERT_NE (p, nullptr);
    auto& m = *p->display.bandHandles[1];
    const auto region = p->display.bandRegions[1];
    p->knobs[4].knob.setValue (0.0, juce::sendNotificationSync);
    p->knobs[1].knob.setValue (1.0, juce::sendNotificationSync);
    EXPECT_TRUE (qxtest::pumpUntil ([&] { return m.getPosition() == region.getPosition(); }, 500)) << m.getBounds().toString();
    p->knobs[4].knob.setValue (1.0, juce::sendNotificationSync);
    p->knobs[1].knob.setValue (0.0, juce::sendNotificationSync);
    EXPECT_TRUE (qxtest::pumpUntil ([&] { return m.getBounds() == R (region.getRight() - 14, region.getBottom() - 14, 14, 14); }, 500))
        << m.getBounds().toString();
    // A change from outside (a preset, another editor) moves the handle too.
    f.unit (26100).setProperty ("d0", 1.0, nullptr);
    auto& h = *p->display.bandHandles[2];
    EXPECT_TRUE (qxtest::pumpUntil ([&] { return h.getY() == 0; }, 500)) << h.getBounds().toString();
}

// A handle drag sets its band's gain and frequency 10 ms after the last move, one undo step; a
// press and release without a move, or a popup click, writes nothing.
TEST (EqPanels, HandleDrag)
{
    PanelFixture f;
    auto* p = addEq (f);
    ASSERT_NE (p, nullptr);
    auto* engine = eqEngine (f, 26100);
    ASSERT_NE (engine, nullptr);
    PanelFixture::settle (700);
    auto& d = p->display;
    auto& low = *d.bandHandles[0];
    const auto start = low.getBounds();
    ASSERT_EQ (start, EqDispPanel::handleBounds (d.bandRegions[0], 0.5, 0.5));

    f.um().beginNewTransaction();
    const int steps = f.undoSteps();
    const auto before = f.unit (26100).toXmlString();
    dragHandle (low, 0.0f, 0.0f);
    PanelFixture::settle (40);
    EXPECT_EQ (f.unit (26100).toXmlString(), before) << "a press without a move writes nothing";
    dragHandle (low, 0.0f, 0.0f, juce::ModifierKeys::rightButtonModifier);
    dragHandle (low, 20.0f, 20.0f, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier));
    PanelFixture::settle (40);
    EXPECT_EQ (low.getBounds(), start) << "a popup click does not drag";
    EXPECT_EQ (f.unit (26100).toXmlString(), before);
    EXPECT_EQ (f.undoSteps(), steps);

    // Up past the top, to the right.
    dragHandle (low, 20.0f, -200.0f);
    EXPECT_EQ (low.getY(), 0);
    EXPECT_EQ ((double) f.unit (26100)["b0"], 0.5) << "not yet: 10 ms after the last move";
    PanelFixture::settle (40);
    const auto v = EqDispPanel::dragValues (low.getPosition(), d.bandRegions[0], 14);
    ASSERT_TRUE (v.has_value());
    EXPECT_EQ ((double) f.unit (26100)["b0"], 1.0) << "above the top: gain 1";
    EXPECT_NEAR ((double) f.unit (26100)["e0"], v->y, 1e-6);
    EXPECT_EQ (engine->getSettings().param ('b').base.load(), 1.0f) << "the unit plays it";
    EXPECT_EQ (f.undoSteps(), steps + 1) << "one step for the drag";
    f.undo();
    EXPECT_EQ ((double) f.unit (26100)["b0"], 0.5);
    EXPECT_EQ ((double) f.unit (26100)["e0"], 0.5);
    // (The rack's restore after the undo lays the panel out at the lane's height.)
    EXPECT_TRUE (qxtest::pumpUntil ([&] { return low.getBounds() == EqDispPanel::handleBounds (d.bandRegions[0], 0.5, 0.5); }, 500))
        << "undo puts the handle back";
    p->setBounds (0, 0, 200, 200);
    EXPECT_EQ (low.getBounds(), start);

    // Dragged past every edge, the M handle stays in its region.
    auto& mid = *d.bandHandles[1];
    dragHandle (mid, -500.0f, 500.0f);
    EXPECT_EQ (mid.getX(), d.bandRegions[1].getX());
    EXPECT_EQ (mid.getBottom(), d.bandRegions[1].getBottom());
    PanelFixture::settle (40);
    EXPECT_EQ ((double) f.unit (26100)["c0"], 0.0);
    EXPECT_EQ ((double) f.unit (26100)["f0"], 0.0);
}

// A display too small for a handle to move writes nothing (no NaN reaches the tree).
TEST (EqPanels, TinyDisplayWritesNothing)
{
    PanelFixture f;
    auto* p = addEq (f);
    ASSERT_NE (p, nullptr);
    p->setBounds (0, 0, 200, 150); // the display is 166 x 29 ... then smaller still
    p->display.setBounds (p->display.getBounds().withHeight (14));
    PanelFixture::settle (20);
    const auto before = f.unit (26100).toXmlString();
    f.um().beginNewTransaction();
    const int steps = f.undoSteps();
    dragHandle (*p->display.bandHandles[0], 5.0f, 0.0f);
    PanelFixture::settle (40);
    EXPECT_EQ (f.unit (26100).toXmlString(), before);
    EXPECT_EQ (f.undoSteps(), steps);
}

// The curve follows what the unit publishes: flat at mid height, the flag cleared; bad curves
// draw finite paths; a missing curve is the short top segment.
TEST (EqPanels, CurveFromTheUnit)
{
    PanelFixture f;
    auto* p = addEq (f);
    ASSERT_NE (p, nullptr);
    auto& d = p->display;
    auto& data = f.data();
    const int flag = 2610000 + 50;
    ASSERT_NE (eqEngine (f, 26100), nullptr);
    f.runAudio (2);
    EXPECT_EQ (data.dispVals.get (flag), 1.0f) << "the unit published";
    ASSERT_TRUE (d.createPath());
    EXPECT_EQ (data.dispVals.get (flag), 0.0f);
    EXPECT_EQ (d.numValues, 80);
    const float H = (float) d.getHeight() - 2.0f;
    const auto b = d.curve.getPath().getBounds();
    EXPECT_NEAR (b.getCentreY(), 0.5f * H, 1.0f) << "flat bands: along the centre";
    EXPECT_FALSE (d.createPath()) << "nothing new";

    // +10 dB on the mid band lifts the curve near H / 12.
    f.unit (26100).setProperty ("c0", 1.0, nullptr);
    for (int i = 0; i < 40; ++i)
        f.runAudio (1);
    ASSERT_TRUE (d.createPath());
    EXPECT_NEAR (d.curve.getPath().getBounds().getY(), H / 12.0f - 0.75f, 1.5f);

    for (const auto& bad : { std::vector<double> {}, std::vector<double> { 0.0 }, std::vector<double> (1024, dNaN),
                             std::vector<double> { 1.0, 0.0, -3.0, 1e300, dNaN } })
    {
        data.dispCurves.write (26100, bad.data(), (int) bad.size());
        data.dispVals.set (flag, 1.0f);
        ASSERT_TRUE (d.createPath());
        const auto r = d.curve.getPath().getBounds();
        EXPECT_TRUE (std::isfinite (r.getX()) && std::isfinite (r.getY()) && std::isfinite (r.getWidth()) && std::isfinite (r.getHeight()));
    }
    // Power off hides curve and handles, the grid stays.
    f.um().beginNewTransaction();
    PanelFixture::click (p->titleBar.powerButton);
    EXPECT_FALSE (d.curve.isVisible());
    EXPECT_FALSE (d.bandHandles[2]->isVisible());
    EXPECT_TRUE (d.frame.isVisible());
    EXPECT_FALSE (p->knobs[0].isEnabled());
    data.dispVals.set (flag, 1.0f);
    EXPECT_FALSE (d.createPath()) << "no refresh while disabled";
    f.undo();
    EXPECT_TRUE (d.curve.isVisible());
}

// Initialize, restored defaults, paint.
TEST (EqPanels, InitializeAndPaint)
{
    PanelFixture f;
    auto* p = dynamic_cast<FX_3BndEQPnl*> (f.restore (26100, { { "a", 0 }, { "b0", 0.9 }, { "g0", 0.1 }, { "b1", 3 } }));
    ASSERT_NE (p, nullptr);
    p->setBounds (0, 0, 200, 200);
    EXPECT_EQ (f.undoSteps(), 0);
    EXPECT_EQ ((double) f.unit (26100)["c0"], 0.5) << "filled at the unit's default";
    f.um().beginNewTransaction();
    p->initialize();
    for (const char* k : { "b0", "c0", "d0", "e0", "f0", "g0" })
        EXPECT_EQ ((double) f.unit (26100)[k], 0.5) << k;
    EXPECT_EQ ((int) f.unit (26100)["a"], 1);
    EXPECT_EQ ((int) f.unit (26100)["b1"], 0);
    f.undo();
    EXPECT_EQ ((double) f.unit (26100)["b0"], 0.9);

    p->initialize();
    PanelFixture::settle (30);
    const auto& c = p->colorTheme->colours;
    for (float scale : { 1.0f, 2.0f })
    {
        const auto image = PanelFixture::paint (*p, scale);
        EXPECT_TRUE (PanelFixture::isDrawn (image));
        auto at = [&] (float x, float y) { return image.getPixelAt ((int) (x * scale), (int) (y * scale)); };
        EXPECT_EQ (at (28.5f, 40.5f), c[7]) << "the display's frame area";
        EXPECT_NE (at (29.0f + 0.5f + 0.20755371f * 165.0f, 20.5f), c[7]) << "the 100 Hz column";
    }
}

//==============================================================================
// A saved unit holds "i" (0.0) and "j" (0.8): one just added, and one restored from an older
// state without them (filled without undo). The older state and the saved one sound the same.
namespace
{
juce::MemoryBlock stateOf (AudioPluginAudioProcessor& p)
{
    juce::MemoryBlock blob;
    p.getStateInformation (blob);
    return blob;
}

/** The saved "F" + id element of a state blob (a copy), or nullptr. */
std::unique_ptr<juce::XmlElement> savedUnit (const juce::MemoryBlock& blob, int unitId)
{
    auto xml = juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());
    if (xml == nullptr)
        return nullptr;
    if (auto* tree = xml->getChildByName ("mastertree"))
        if (auto* unit = tree->getChildByName ("F" + juce::String (unitId)))
            return std::make_unique<juce::XmlElement> (*unit);
    return nullptr;
}

/** Loads a state into a fresh processor, lets it settle and renders a fixed noise through it. */
std::vector<float> soundOf (const juce::MemoryBlock& blob)
{
    AudioPluginAudioProcessor p;
    p.prepareToPlay (48000.0, 512);
    p.setStateInformation (blob.getData(), (int) blob.getSize());
    qxtest::pump (600); // the load's delayed reload
    juce::Random random (7);
    juce::AudioBuffer<float> buffer (juce::jmax (p.getTotalNumInputChannels(), p.getTotalNumOutputChannels(), 2), 512);
    juce::MidiBuffer midi;
    std::vector<float> out;
    for (int b = 0; b < 200; ++b)
    {
        buffer.clear();
        for (int i = 0; i < 512; ++i)
        {
            const float x = 0.5f * (random.nextFloat() * 2.0f - 1.0f);
            buffer.setSample (0, i, x);
            buffer.setSample (1, i, x);
        }
        p.processBlock (buffer, midi);
        if (b >= 100)
            out.insert (out.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + 512);
        qxtest::pump (1);
    }
    p.releaseResources();
    return out;
}
} // namespace

TEST (EqPanels, SavedUnitHoldsTheHiddenBoxValues)
{
    {
        PanelFixture f;
        ASSERT_NE (addEq (f), nullptr);
        const auto unit = savedUnit (stateOf (f.processor()), 26100);
        ASSERT_NE (unit, nullptr);
        ASSERT_TRUE (unit->hasAttribute ("i") && unit->hasAttribute ("j")) << unit->toString();
        EXPECT_EQ (unit->getDoubleAttribute ("i", -1.0), 0.0);
        EXPECT_FLOAT_EQ ((float) unit->getDoubleAttribute ("j", -1.0), 0.8f);
    }

    // An older state: the unit without "i" and "j", in lane 0 with all lanes in series.
    PanelFixture f;
    f.tree().setProperty ("Z_a", 0, nullptr);
    f.tree().setProperty ("Z_h", 1, nullptr);
    auto* p = dynamic_cast<FX_3BndEQPnl*> (f.restore (26100, { { "a", 1 }, { "b0", 0.95 }, { "c0", 0.0 }, { "d0", 0.0 }, { "e0", 0.3 }, { "g0", 0.2 } }));
    ASSERT_NE (p, nullptr);
    EXPECT_EQ (f.undoSteps(), 0) << "filled without undo";
    const auto saved = stateOf (f.processor());
    const auto unit = savedUnit (saved, 26100);
    ASSERT_NE (unit, nullptr);
    EXPECT_EQ (unit->getDoubleAttribute ("i", -1.0), 0.0);
    EXPECT_FLOAT_EQ ((float) unit->getDoubleAttribute ("j", -1.0), 0.8f);
    EXPECT_EQ (unit->getDoubleAttribute ("b0"), 0.95) << "what it held stays";

    auto olderXml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
    ASSERT_NE (olderXml, nullptr);
    auto* olderUnit = olderXml->getChildByName ("mastertree")->getChildByName ("F26100");
    olderUnit->removeAttribute ("i");
    olderUnit->removeAttribute ("j");
    juce::MemoryBlock older;
    juce::AudioProcessor::copyXmlToBinary (*olderXml, older);

    // Loaded again, the saved state keeps them; it sounds as the older one does.
    {
        AudioPluginAudioProcessor again;
        again.setStateInformation (saved.getData(), (int) saved.getSize());
        const auto child = again.masterTree.getChildWithName ("F26100");
        EXPECT_EQ ((double) child["i"], 0.0);
        EXPECT_FLOAT_EQ ((float) (double) child["j"], 0.8f);
    }
    const auto before = soundOf (older), after = soundOf (saved);
    ASSERT_EQ (before.size(), after.size());
    EXPECT_EQ (before, after);
    // (The unit is heard: mid and high bands 10 dB down take most of the white noise's power,
    // 1/12 per sample at the input.)
    double energy = 0.0;
    for (float x : after)
        energy += (double) x * x;
    EXPECT_LT (energy / (double) after.size(), 0.5 / 12.0);
    EXPECT_GT (energy / (double) after.size(), 0.01 / 12.0);
}

//==============================================================================
// Tilt EQ.
TEST (TiltEqDispPanel, Geometry)
{
    const float H = 200.0f;
    EXPECT_NEAR (TiltEqDispPanel::levelY (std::pow (10.0, 12.9 / 20.0), H), 0.05f * H, 1e-3f);
    EXPECT_NEAR (TiltEqDispPanel::levelY (1.0, H), 0.5f * H, 1e-3f);
    EXPECT_NEAR (TiltEqDispPanel::levelY (std::pow (10.0, -12.9 / 20.0), H), 0.95f * H, 1e-3f);
    for (double bad : { 0.0, -2.0, dNaN })
        EXPECT_TRUE (std::isfinite (TiltEqDispPanel::levelY (bad, H)) && TiltEqDispPanel::levelY (bad, H) > H) << bad;
    EXPECT_EQ (TiltEqDispPanel::curvePath (nullptr, 0, 100.0f, 50.0f).getBounds(), juce::Rectangle<float> (0, 0, 10, 0));

    EXPECT_EQ (*TiltEqDispPanel::pointToValues ({ 160.0f, 0.0f }, 160.0f, 100.0f), juce::Point<float> (1.0f, 1.0f));
    EXPECT_EQ (*TiltEqDispPanel::pointToValues ({ -40.0f, 300.0f }, 160.0f, 100.0f), juce::Point<float> (0.0f, 0.0f));
    EXPECT_EQ (*TiltEqDispPanel::pointToValues ({ 40.0f, 75.0f }, 160.0f, 100.0f), juce::Point<float> (0.25f, 0.25f));
    EXPECT_FALSE (TiltEqDispPanel::pointToValues ({ 1.0f, 1.0f }, 0.0f, 100.0f).has_value());
}

TEST (EqPanels, TiltTexts)
{
    struct Case
    {
        juce::String (*text) (double);
        double v;
        const char* expected;
    };
    for (const auto& c : { Case { FX_TiltEqPnl::tiltText, 0.5, "0dB" }, Case { FX_TiltEqPnl::tiltText, 0.501, "0 dB" },
                           Case { FX_TiltEqPnl::tiltText, 0.75, "6 dB" }, Case { FX_TiltEqPnl::tiltText, 0.25, "6 dB" },
                           Case { FX_TiltEqPnl::tiltText, 0.0, "12 dB" }, Case { FX_TiltEqPnl::tiltText, 1.0, "12 dB" },
                           Case { FX_TiltEqPnl::qText, 0.0, "0.38" }, Case { FX_TiltEqPnl::qText, 0.5, "0.64" }, Case { FX_TiltEqPnl::qText, 1.0, "0.9" },
                           Case { FX_TiltEqPnl::centreText, 0.0, "50 Hz" }, Case { FX_TiltEqPnl::centreText, 1.0, "12000 Hz" },
                           Case { FX_TiltEqPnl::highPassText, 0.0, "20.0Hz" }, Case { FX_TiltEqPnl::highPassText, 1.0, "1000.0Hz" },
                           Case { FX_TiltEqPnl::lowPassText, 0.0, "1000.0Hz" }, Case { FX_TiltEqPnl::lowPassText, 1.0, "20000.0Hz" },
                           Case { FX_TiltEqPnl::tiltText, dNaN, "0dB" }, Case { FX_TiltEqPnl::qText, dNaN, "0.64" } })
        EXPECT_EQ (c.text (c.v), juce::String (c.expected)) << c.v;
}

// Layout at 200 x 200; the 300 ms call asks the unit for its curve; the curve and circle follow
// what it publishes; a drag sets Center and Tilt, one undo step, and the unit plays them.
TEST (EqPanels, TiltPanel)
{
    PanelFixture f;
    auto* p = dynamic_cast<FX_TiltEqPnl*> (f.add (28));
    ASSERT_NE (p, nullptr);
    p->setBounds (0, 0, 200, 200);
    EXPECT_EQ (p->getTitle(), "TILT EQ");
    EXPECT_EQ (p->presetExt, ".fxtlt");
    EXPECT_EQ (p->display.getBounds(), R (30, 6, 164, 107));
    EXPECT_EQ (p->knobs[0].getBounds(), R (28, 144, 56, 52));
    EXPECT_EQ (p->hpBox.getBounds(), R (57, 119, 52, 16));
    EXPECT_EQ (p->lpBox.getBounds(), R (141, 119, 52, 16));
    EXPECT_EQ ((int) p->knobs[1].knob.getProperties()["cent"], 1);
    auto& data = f.data();
    const int base = 2810000;
    auto* engine = eqEngine (f, 28100);
    ASSERT_NE (engine, nullptr);
    {
        // A panel of its own for the unit: 300 ms after it is built it writes + 60 = 0.
        PanelFixture::settle (350); // the rack's own panel has asked already
        data.dispVals.set (base + 60, 1.0f);
        auto tree = f.unit (28100);
        FX_TiltEqPnl other (28100, "TILT EQ", tree, f.um(), data);
        EXPECT_TRUE (qxtest::pumpUntil ([&] { return data.dispVals.get (base + 60) == 0.0f; }, 1000)) << "the 300 ms call";
    }

    f.runAudio (2);
    auto& d = p->display;
    ASSERT_TRUE (d.refreshCurve());
    EXPECT_EQ (data.dispVals.get (base + 50), 0.0f);
    EXPECT_EQ (d.numValues, 80);
    EXPECT_NEAR (d.curve.getPath().getBounds().getCentreY(), 0.5f * ((float) d.getHeight() - 2.0f), 1.0f) << "flat at the middle";
    const auto ring = d.circle.getPath().getBounds();
    EXPECT_NEAR (ring.getCentreX(), 0.5f * (float) d.getWidth(), 1.0f);

    f.um().beginNewTransaction();
    const int steps = f.undoSteps();
    const auto left = juce::ModifierKeys::leftButtonModifier;
    d.mouseDown (PanelFixture::event (d, { 0.25f * (float) d.getWidth(), 0.25f * (float) d.getHeight() }, left));
    d.mouseDrag (PanelFixture::event (d, { -50.0f, -50.0f }, left));
    PanelFixture::settle (20);
    d.mouseUp (PanelFixture::event (d, { -50.0f, -50.0f }));
    EXPECT_EQ ((double) f.unit (28100)["b0"], 0.0) << "beyond the left edge";
    EXPECT_EQ ((double) f.unit (28100)["c0"], 1.0) << "beyond the top";
    EXPECT_EQ (engine->getSettings().param ('c').base.load(), 1.0f);
    EXPECT_EQ (f.undoSteps(), steps + 1);
    for (int i = 0; i < 60; ++i)
        f.runAudio (1);
    ASSERT_TRUE (d.refreshCurve());
    // Center 0 and Tilt 1: the high shelf lifts nearly all of the range by 12 dB.
    EXPECT_NEAR (d.curve.getPath().getBounds().getY(), TiltEqDispPanel::levelY (std::pow (10.0, 0.6), (float) d.getHeight() - 2.0f), 2.0f)
        << "the curve follows the sound";
    f.undo();
    EXPECT_EQ ((double) f.unit (28100)["b0"], 0.5);

    // Bad published data draws finite paths.
    for (const auto& bad : { std::vector<double> {}, std::vector<double> { 0.0 }, std::vector<double> (1024, dNaN) })
    {
        data.dispCurves.write (28100, bad.data(), (int) bad.size());
        data.dispVals.set (base + 50, 1.0f);
        data.dispVals.set (base + 51, (float) dNaN);
        data.dispVals.set (base + 52, 9.0f);
        ASSERT_TRUE (d.refreshCurve());
        for (auto* path : { &d.curve, &d.circle })
        {
            const auto r = path->getPath().getBounds();
            EXPECT_TRUE (std::isfinite (r.getX()) && std::isfinite (r.getY()) && std::isfinite (r.getHeight()));
        }
    }

    // Power off hides curve, circle and labels, greys the controls; the grid stays.
    f.um().beginNewTransaction();
    PanelFixture::click (p->titleBar.powerButton);
    EXPECT_FALSE (d.curve.isVisible());
    EXPECT_FALSE (d.circle.isVisible());
    EXPECT_FALSE (p->labelDrawable.isVisible());
    EXPECT_FALSE (p->hpBox.isEnabled());
    EXPECT_TRUE (d.majorGrid.isVisible());
    f.undo();
    EXPECT_TRUE (d.curve.isVisible());
}

TEST (EqPanels, TiltInitializeAndPaint)
{
    PanelFixture f;
    auto* p = dynamic_cast<FX_TiltEqPnl*> (f.restore (28100, { { "a", 0 }, { "b0", 0.9 }, { "e", 0.3 }, { "b2", 3 } }));
    ASSERT_NE (p, nullptr);
    p->setBounds (0, 0, 200, 200);
    EXPECT_EQ (f.undoSteps(), 0);
    EXPECT_EQ ((double) f.unit (28100)["f"], 1.0);
    f.um().beginNewTransaction();
    p->initialize();
    for (const char* k : { "b0", "c0", "d0" })
        EXPECT_EQ ((double) f.unit (28100)[k], 0.5) << k;
    EXPECT_EQ ((double) f.unit (28100)["e"], 0.0);
    EXPECT_EQ ((int) f.unit (28100)["b2"], 0);
    f.undo();
    EXPECT_EQ ((double) f.unit (28100)["b0"], 0.9);
    p->initialize();
    PanelFixture::settle (30);
    p->setBounds (0, 0, 200, 200); // the rack's restore after the undo laid it out at the lane's height
    for (float scale : { 1.0f, 2.0f })
    {
        const auto image = PanelFixture::paint (*p, scale);
        EXPECT_TRUE (PanelFixture::isDrawn (image));
        auto at = [&] (float x, float y) { return image.getPixelAt ((int) (x * scale), (int) (y * scale)); };
        EXPECT_EQ (at (40.5f, 30.5f), juce::Colour (TiltEqDispPanel::backColour)) << "the display's background";
        EXPECT_EQ (at (110.5f, 127.5f), p->colorTheme->colours[7]) << "the strip";
    }
}

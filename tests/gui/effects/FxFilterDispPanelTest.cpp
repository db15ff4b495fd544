#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "core/MasterData.h"
#include "gui/effects/FxFilterDispPanel.h"
#include "gui/rack/PanelFixture.h"

using qxtest::PanelFixture;

namespace
{
constexpr float qnan = std::numeric_limits<float>::quiet_NaN();

/** A panel that holds a display and two knobs, placing its first knob on the axis as it stands. */
struct OwnerPanel : juce::Component, FxFilterDispOwner
{
    juce::Slider* filterDispFirstKnob() override { return &first; }
    juce::Slider* filterDispSecondKnob() override { return &second; }
    juce::Slider first, second;
};

/** A display of unit type `type` (instance 100) in an owner panel, w x h, over a processor's maps. */
struct Display
{
    Display (int type, int w, int h) : disp (type * 1000 + 100, processor.masterData)
    {
        for (auto* s : { &owner.first, &owner.second })
            s->setRange (0.0, 1.0);
        owner.setBounds (0, 0, w + 20, h + 20);
        owner.addAndMakeVisible (disp);
        owner.setVisible (true);
        disp.setBounds (10, 10, w, h);
    }

    MasterData& data() { return processor.masterData; }
    int key (int k) const { return disp.keyBase + k; }
    void publish (std::array<float, 6> c)
    {
        data().fltDispVals.write (disp.unitId, c.data(), 6);
        data().dispVals.set (key (50), 1.0f);
    }

    AudioPluginAudioProcessor processor;
    OwnerPanel owner;
    FxFilterDispPanel disp;
};

bool finite (juce::Rectangle<float> r)
{
    return std::isfinite (r.getX()) && std::isfinite (r.getY()) && std::isfinite (r.getWidth()) && std::isfinite (r.getHeight());
}
} // namespace

// The level scale: at H = 100, 0 dB lies at 50.0016 for the biquad and ladder and at 30 for the
// filter delay; -40 dB at the -24 dB floor (113), +24 dB at the top limit (1.70); a magnitude
// that is not finite draws at the floor.
TEST (FxFilterDispPanel, LevelScale)
{
    struct Case
    {
        double m;
        int type;
        float y;
    };
    for (const auto& c : { Case { 1.0, 24, 50.0016f }, Case { 1.0, 25, 50.0016f }, Case { 1.0, 12, 30.0f }, Case { 0.01, 24, 113.0f },
                           Case { 0.01, 25, 113.0f }, Case { 0.01, 12, 111.0f }, Case { 15.85, 24, 1.70f }, Case { 1000.0, 24, 1.70f },
                           Case { 0.0, 24, 113.0f }, Case { (double) qnan, 24, 113.0f }, Case { (double) INFINITY, 12, 111.0f },
                           Case { -1.0, 24, 113.0f } })
        EXPECT_NEAR (FxFilterDispPanel::curveY (c.m, c.type, 100.0f), c.y, 0.005f) << c.m << " type " << c.type;
}

TEST (FxFilterDispPanel, StrokeAndHandleGeometry)
{
    EXPECT_EQ (FxFilterDispPanel::strokeFor (30.0f), 1.0f);
    EXPECT_EQ (FxFilterDispPanel::strokeFor (60.0f), 1.5f);
    EXPECT_EQ (FxFilterDispPanel::strokeFor (100.0f), 2.0f);
    EXPECT_EQ (FxFilterDispPanel::strokeFor (0.0f), 1.0f);
    EXPECT_EQ (FxFilterDispPanel::handleRect (0.25f, 0.75f, 200.0f, 100.0f), juce::Rectangle<float> (44.0f, 19.0f, 12.0f, 12.0f));
    EXPECT_EQ (FxFilterDispPanel::handleRect (0.0f, 0.0f, 200.0f, 100.0f), juce::Rectangle<float> (-6.0f, 94.0f, 12.0f, 12.0f));
}

// Drag points map to the two values, each held to 0..1: x from the left, the second from the bottom.
TEST (FxFilterDispPanel, DragPointsMapToKnobValues)
{
    using P = juce::Point<float>;
    struct Case
    {
        P at, values;
    };
    for (const auto& c : { Case { P (0, 0), P (0, 1) }, Case { P (50, 25), P (0.25f, 0.75f) }, Case { P (250, 50), P (1, 0.5f) },
                           Case { P (-5, 150), P (0, 0) }, Case { P (100, -10), P (0.5f, 1) }, Case { P (200, 100), P (1, 0) },
                           Case { P (qnan, qnan), P (0, 1) } })
        EXPECT_EQ (FxFilterDispPanel::dragToValues (c.at, 200.0f, 100.0f), c.values) << c.at.toString();
}

// A flat response draws a straight line on the 0 dB line (biquad) or at 0.3 of the height (filter
// delay); the rebuild clears the new-data flag, and without a new flag nothing is rebuilt.
TEST (FxFilterDispPanel, FlatResponseAndTheNewDataFlag)
{
    for (int type : { 24, 12 })
    {
        Display d (type, 202, 102);
        d.publish ({ 1, 0, 0, 1, 0, 0 });
        ASSERT_TRUE (d.disp.createPath());
        EXPECT_EQ (d.data().dispVals.get (d.key (50)), 0.0f);
        const auto bounds = d.disp.curve.getPath().getBounds();
        const float y = type == 24 ? 50.0016f : 30.0f;
        EXPECT_NEAR (bounds.getCentreY(), y, 0.01f) << type;
        EXPECT_NEAR (bounds.getHeight(), 2.0f, 0.01f) << "the stroke at height 102";
        EXPECT_NEAR (bounds.getWidth(), 200.0f, 0.01f);
        for (double m : d.disp.magnitudes)
            EXPECT_NEAR (m, 1.0, 1e-9);
        EXPECT_FALSE (d.disp.createPath()) << "no new data";
        EXPECT_EQ (d.disp.rebuilds, 1);
        EXPECT_EQ (d.disp.zeroLine.getPath().isEmpty(), type == 12);
    }
}

// The response is evaluated at 44.1 kHz, the rate the engines design for: a band-pass designed
// there peaks at its centre on the axis.
TEST (FxFilterDispPanel, EvaluatesAtTheDesignRate)
{
    const double centre = 1000.0, q = 2.0, rate = 44100.0;
    const double c = 1.0 / std::tan (juce::MathConstants<double>::pi * centre / rate), k = 1.0 / q, a = 1.0 / (k * c + 1.0 + c * c);
    const std::array<float, 6> section { (float) (a * c * k), 0.0f, (float) (-a * c * k), 1.0f, (float) (2.0 * a * (1.0 - c * c)),
                                         (float) (a * (1.0 - k * c + c * c)) };
    EXPECT_NEAR (FxFilterDispPanel::magnitudeAt (section, centre, FxFilterDispPanel::evalRate), 1.0, 1e-4);
    Display d (24, 952, 102);
    d.publish (section);
    ASSERT_TRUE (d.disp.createPath());
    int peak = 0;
    for (int i = 1; i < FxFilterDispPanel::numPoints; ++i)
        if (d.disp.magnitudes[(size_t) i] > d.disp.magnitudes[(size_t) peak])
            peak = i;
    const double axis = std::log (centre / 20.0) / std::log (1100.0);
    EXPECT_NEAR ((double) peak / 95.0, axis, 0.6 / 95.0) << "the point nearest the centre peaks";
}

// Bad coefficients (not finite, a0 = 0, all zero, a missing entry) give a finite curve at the
// floor or none; the handle stays inside; only the new-data flag is written.
TEST (FxFilterDispPanel, BadCoefficients)
{
    struct Case
    {
        const char* label;
        std::array<float, 6> c;
        bool publish;
    };
    for (const auto& c : { Case { "nan", { qnan, qnan, qnan, qnan, qnan, qnan }, true }, Case { "nan a1", { 1, 0, 0, 1, qnan, 0 }, true },
                           Case { "a0 zero", { 1, 0.5f, 0.2f, 0, 0.1f, 0.1f }, true }, Case { "zeros", {}, true },
                           Case { "huge", { 1e30f, 1e30f, 1e30f, 1e-30f, 0, 0 }, true }, Case { "missing", {}, false } })
    {
        Display d (25, 200, 100);
        if (c.publish)
            d.data().fltDispVals.write (d.disp.unitId, c.c.data(), 6);
        d.data().dispVals.set (d.key (50), 1.0f);
        d.data().dispVals.set (d.key (51), qnan);
        d.data().dispVals.set (d.key (52), 7.0f);
        ASSERT_TRUE (d.disp.createPath()) << c.label;
        EXPECT_TRUE (finite (d.disp.curve.getPath().getBounds())) << c.label;
        const auto handle = d.disp.handle.getPath().getBounds();
        EXPECT_TRUE (finite (handle)) << c.label;
        EXPECT_TRUE (juce::Rectangle<float> (-1.5f, -1.5f, 203, 103).contains (handle)) << c.label << handle.toString();
        EXPECT_EQ (d.data().dispVals.get (d.key (50)), 0.0f);
        EXPECT_TRUE (std::isnan (d.data().dispVals.get (d.key (51)))) << "the published keys are read, not written";
        EXPECT_EQ (d.data().dispVals.get (d.key (52)), 7.0f);
        EXPECT_FALSE (d.data().dispVals.contains (d.key (60))) << c.label;
        EXPECT_EQ (d.data().fltDispVals.contains (d.disp.unitId), c.publish) << "reading adds no entry";
    }
}

// Keys .25 and .75 on 200 x 100 put the handle at (44, 19, 12, 12); at 0 and 0 its centre is the
// bottom-left corner and the drawn circle stays inside. Idle a ring, hovered a disc.
TEST (FxFilterDispPanel, HandleAndHover)
{
    Display d (24, 200, 100);
    d.data().dispVals.set (d.key (51), 0.25f);
    d.data().dispVals.set (d.key (52), 0.75f);
    d.disp.drawPosCircle();
    EXPECT_EQ (d.disp.handleArea, juce::Rectangle<float> (44, 19, 12, 12));
    EXPECT_FALSE (d.disp.handle.getPath().contains (50.0f, 25.0f)) << "idle: a ring";
    EXPECT_TRUE (d.disp.handle.getPath().contains (44.6f, 25.0f));

    d.disp.mouseMove (PanelFixture::event (d.disp, { 50, 25 }));
    EXPECT_TRUE (d.disp.handle.getPath().contains (50.0f, 25.0f)) << "hovered: a disc";
    d.disp.mouseMove (PanelFixture::event (d.disp, { 56, 25 }));
    EXPECT_FALSE (d.disp.handle.getPath().contains (50.0f, 25.0f)) << "the right edge is outside";
    d.disp.mouseMove (PanelFixture::event (d.disp, { 44, 19 }));
    EXPECT_TRUE (d.disp.handle.getPath().contains (50.0f, 25.0f)) << "the top-left edge is inside";
    d.disp.mouseExit (PanelFixture::event (d.disp, { 0, 0 }));
    EXPECT_FALSE (d.disp.handle.getPath().contains (50.0f, 25.0f));

    d.data().dispVals.set (d.key (51), 0.0f);
    d.data().dispVals.set (d.key (52), 0.0f);
    d.disp.drawPosCircle();
    EXPECT_EQ (d.disp.handleArea.getCentre(), juce::Point<float> (0, 100));
    const auto drawn = d.disp.handle.getPath().getBounds();
    EXPECT_TRUE (juce::Rectangle<float> (-1.5f, -1.5f, 203, 103).contains (drawn)) << "the ring's half stroke at most" << drawn.toString();
    EXPECT_NEAR (drawn.getCentreX(), 6.0f, 0.01f);
    EXPECT_NEAR (drawn.getCentreY(), 94.0f, 0.01f);
}

// A press anywhere sets both knobs (asynchronously; several drags collapse into the last), a
// drag beyond an edge holds them to 0..1, the handle stays a disc while pressed.
TEST (FxFilterDispPanel, PressAndDragSetTheOwnersKnobs)
{
    Display d (24, 200, 100);
    d.disp.mouseDown (PanelFixture::event (d.disp, { 0, 0 }, juce::ModifierKeys::leftButtonModifier));
    EXPECT_TRUE (d.disp.isUpdatePending());
    PanelFixture::settle (20);
    EXPECT_EQ (d.owner.first.getValue(), 0.0);
    EXPECT_EQ (d.owner.second.getValue(), 1.0);

    d.disp.mouseDrag (PanelFixture::event (d.disp, { 120, 80 }, juce::ModifierKeys::leftButtonModifier));
    d.disp.mouseDrag (PanelFixture::event (d.disp, { 300, 130 }, juce::ModifierKeys::leftButtonModifier));
    PanelFixture::settle (20);
    EXPECT_EQ (d.owner.first.getValue(), 1.0);
    EXPECT_EQ (d.owner.second.getValue(), 0.0);
    d.disp.mouseDrag (PanelFixture::event (d.disp, { -40, -3 }, juce::ModifierKeys::leftButtonModifier));
    PanelFixture::settle (20);
    EXPECT_EQ (d.owner.first.getValue(), 0.0);
    EXPECT_EQ (d.owner.second.getValue(), 1.0);
    d.disp.mouseUp (PanelFixture::event (d.disp, { 150, 50 }));

    // No owner: drags are ignored.
    juce::Component lone;
    MasterData& data = d.data();
    FxFilterDispPanel orphan (24101, data);
    lone.addAndMakeVisible (orphan);
    orphan.setBounds (0, 0, 100, 50);
    orphan.mouseDown (PanelFixture::event (orphan, { 10, 10 }, juce::ModifierKeys::leftButtonModifier));
    PanelFixture::settle (20);
    EXPECT_EQ (orphan.findOwner(), nullptr);
}

// Hidden or disabled: the check stops the animator and no rebuild runs; showing and enabled: the
// check starts it and rebuilds at once. Disabling hides curve and handle, the 0 dB line stays.
TEST (FxFilterDispPanel, RefreshOnlyWhileShowingAndEnabled)
{
    Display d (24, 200, 100);
    d.publish ({ 1, 0, 0, 1, 0, 0 });
    d.disp.setEnabled (false);
    EXPECT_FALSE (d.disp.curve.isVisible());
    EXPECT_FALSE (d.disp.handle.isVisible());
    EXPECT_TRUE (d.disp.zeroLine.isVisible());
    d.disp.timerCallback (FxFilterDispPanel::checkTimerId);
    EXPECT_FALSE (d.disp.anim.isRunning());
    EXPECT_FALSE (d.disp.anim.tick (0.016));
    EXPECT_EQ (d.disp.rebuilds, 0);
    EXPECT_EQ (d.data().dispVals.get (d.key (50)), 1.0f);

    d.disp.setEnabled (true);
    d.owner.setVisible (false);
    d.disp.timerCallback (FxFilterDispPanel::checkTimerId);
    EXPECT_FALSE (d.disp.anim.isRunning());
    EXPECT_EQ (d.disp.rebuilds, 0);

    d.owner.setVisible (true);
    d.disp.timerCallback (FxFilterDispPanel::checkTimerId);
    EXPECT_TRUE (d.disp.anim.isRunning());
    EXPECT_EQ (d.disp.rebuilds, 1);
    EXPECT_TRUE (d.disp.curve.isVisible());

    d.publish ({ 1, 0, 0, 1, 0, 0 });
    EXPECT_TRUE (d.disp.anim.tick (0.016));
    EXPECT_EQ (d.disp.rebuilds, 2);
    EXPECT_TRUE (d.disp.anim.tick (0.016));
    EXPECT_EQ (d.disp.rebuilds, 2) << "an idle frame rebuilds nothing";

    d.owner.setVisible (false);
    d.disp.timerCallback (FxFilterDispPanel::checkTimerId);
    EXPECT_FALSE (d.disp.anim.isRunning()) << "completed when hidden";
}

#include <cmath>

#include "RoutingTestSupport.h"
#include "gui/lookandfeel/LookTestSupport.h"
#include "gui/window/MenuTestSupport.h"
#include "platform/QxMath.h"

using qxtest::pumpUntil;
using qxtest::RoutingProcessor;

namespace
{
const juce::Colour background (LevMeter::backgroundColour), over (0xffc76e68), normal (0xff4f7862);

/** A tracker whose last block peaked at a level (dB) on both channels. */
LevTracker trackerAt (float db)
{
    LevTracker t;
    std::vector<float> block (64, std::isfinite (db) ? std::pow (10.0f, db / 20.0f) : 0.0f);
    float* channels[] = { block.data(), block.data() };
    t.trackBlock (juce::dsp::AudioBlock<const float> (channels, 2, block.size()));
    return t;
}

/** A meter the size it has in the strip (29 x 192), after one poll of its tracker. */
struct PolledMeter
{
    explicit PolledMeter (float db) : tracker (trackerAt (db))
    {
        meter.setBounds (0, 0, 29, 192);
        meter.timerCallback();
    }
    float y (float db) const { return LevMeter::levelY (db, 0.0f, 192.0f); }

    qx::delayed::ScopedTimeScale scope { 0.02 };
    LevTracker tracker;
    LevMeter meter { tracker };
};
} // namespace

TEST (LevMeter, NormalColourIsTheMeterColourDarkened)
{
    LevTracker t;
    LevMeter meter (t);
    EXPECT_EQ (meter.normalColour, normal);
    EXPECT_EQ (meter.overColour, over);
}

// +3 dB: the over colour between y(3) and y(0), the normal colour below, nothing above.
TEST (LevMeter, AboveZeroTheOverColourFillsDownToTheZeroLine)
{
    PolledMeter m (3.0f);
    EXPECT_TRUE (qx::approxEqual (m.meter.channels[0].drawnDb, 3.0f) || std::abs (m.meter.channels[0].drawnDb - 3.0f) < 1e-4f);
    const auto image = qxtest::snapshotOf (m.meter);
    // Left bar 0 .. 14, right bar 15 .. 29; y(3) = 10.1, y(0) = 18.8.
    for (int x : { 7, 22 })
    {
        EXPECT_EQ (image.getPixelAt (x, 5), background) << x;
        EXPECT_EQ (image.getPixelAt (x, 14), over) << x;
        EXPECT_EQ (image.getPixelAt (x, 25), normal) << x;
        EXPECT_EQ (image.getPixelAt (x, 190), normal) << x;
    }
    EXPECT_EQ (image.getPixelAt (14, 100), background); // between the bars

    const auto ops = qxtest::record ([&] (juce::Graphics& g) { m.meter.paint (g); });
    const auto overFills = qxtest::fillsOf (ops, over);
    ASSERT_EQ (overFills.size(), 2u);
    EXPECT_NEAR (overFills[0].bounds.getY(), m.y (3.0f), 1e-3f);
    EXPECT_NEAR (overFills[0].bounds.getBottom(), m.y (0.0f), 1e-3f);
}

// -30 dB fills the lower 30 / 66.5 of the height; -60 and -100 (the floor) draw nothing.
TEST (LevMeter, LevelsMapLinearlyInDecibels)
{
    {
        PolledMeter m (-30.0f);
        const auto fills = qxtest::fillsOf (qxtest::record ([&] (juce::Graphics& g) { m.meter.paint (g); }), normal);
        ASSERT_EQ (fills.size(), 2u);
        for (const auto& f : fills)
        {
            EXPECT_NEAR (f.bounds.getHeight(), 192.0f * 30.0f / 66.5f, 1e-2f);
            EXPECT_NEAR (f.bounds.getBottom(), 192.0f, 1e-3f);
        }
        EXPECT_NEAR (fills[0].bounds.getWidth(), 14.0f, 1e-4f);
        EXPECT_NEAR (fills[1].bounds.getX(), 15.0f, 1e-4f);
    }
    for (float db : { -60.0f, -100.0f, -140.0f })
    {
        PolledMeter m (db);
        const auto ops = qxtest::record ([&] (juce::Graphics& g) { m.meter.paint (g); });
        ASSERT_EQ (ops.size(), 1u) << db; // the background only
        EXPECT_EQ (ops[0].colour, background);
    }
}

// +26 dB reaches the top and no further; every drawn edge is finite.
TEST (LevMeter, VeryLoudLevelsStopAtTheTop)
{
    PolledMeter m (26.0f);
    const auto ops = qxtest::record ([&] (juce::Graphics& g) { m.meter.paint (g); });
    for (const auto& op : ops)
    {
        EXPECT_TRUE (op.finite);
        EXPECT_GE (op.bounds.getY(), 0.0f);
        EXPECT_LE (op.bounds.getBottom(), 192.0f + 1e-3f);
    }
    const auto overFills = qxtest::fillsOf (ops, over);
    ASSERT_EQ (overFills.size(), 2u);
    EXPECT_NEAR (overFills[0].bounds.getY(), 0.0f, 1e-4f);
}

// Unchanged levels repaint nothing; a changed level repaints once. Counted as real paints of a
// window on the screen.
TEST (LevMeter, UnchangedLevelsCauseNoRepaint)
{
    if (! qxtest::displayAvailable())
        GTEST_SKIP() << "needs a display";
    qx::delayed::ScopedTimeScale scope (0.02);
    LevTracker tracker = trackerAt (-12.0f);
    LevMeter meter (tracker);
    juce::Component window;
    window.setBounds (100, 100, 40, 200);
    window.addAndMakeVisible (meter);
    meter.setBounds (4, 4, 29, 192);
    window.addToDesktop (0);
    window.setVisible (true);

    ASSERT_TRUE (pumpUntil ([&] { return meter.numPaints > 0 && meter.isTimerRunning(); }));
    ASSERT_TRUE (pumpUntil ([&] { return qx::approxEqual (meter.channels[0].lastDb, -12.0f) || std::abs (meter.channels[0].lastDb + 12.0f) < 1e-4f; }));
    qxtest::pump (100);
    const int settled = meter.numPaints;
    qxtest::pump (300); // some 18 polls of the same level
    EXPECT_EQ (meter.numPaints, settled);

    std::vector<float> block (64, 0.9f);
    const float* channels[] = { block.data(), block.data() };
    tracker.trackBlock (juce::dsp::AudioBlock<const float> (channels, 2, block.size()));
    EXPECT_TRUE (pumpUntil ([&] { return meter.numPaints > settled; }));
    window.removeFromDesktop();
}

//==============================================================================
// At its place in the strip (146 x 224): meters, sliders, the mix row 24 high with its control
// 15 high, and the scale between the meters.
TEST (MeterPanel, LayoutAtTheStripsSize)
{
    RoutingProcessor rp;
    MeterPanel panel (rp.apvts(), rp.processor.inLevTracker, rp.processor.outLevTracker);
    panel.setBounds (1110, 8, 146, 224);
    EXPECT_EQ (panel.rowHeight, 24);
    EXPECT_EQ (panel.inSlider.getBounds(), juce::Rectangle<int> (1, 1, 21, 183));
    EXPECT_EQ (panel.inMeter.getBounds(), juce::Rectangle<int> (29, 4, 29, 192));
    EXPECT_EQ (panel.outMeter.getBounds(), juce::Rectangle<int> (88, 4, 29, 192));
    EXPECT_EQ (panel.outSlider.getBounds(), juce::Rectangle<int> (124, 1, 21, 183));
    EXPECT_EQ (panel.mixSlider.getBounds(), juce::Rectangle<int> (4, 207, 107, 15));
    EXPECT_EQ (panel.scaleArea, juce::Rectangle<float> (58.0f, 4.0f, 30.0f, 192.0f));

    // Labels under the sliders and beside the mix control; the numbers between the meters.
    const auto labels = panel.labelPath.getPath().getBounds();
    EXPECT_GE (labels.getY(), 184.0f);
    EXPECT_LE (labels.getBottom(), 222.0f);
    const auto numbers = panel.scalePath.getPath().getBounds();
    EXPECT_GE (numbers.getX(), 58.0f);
    EXPECT_LE (numbers.getRight(), 88.0f);
    EXPECT_LT (numbers.getY(), 4.0f);
    EXPECT_GT (numbers.getBottom(), 180.0f);
    EXPECT_EQ (panel.scalePath.getFill().colour, juce::Colour (0xffa0a0a0));
}

// The controls are bound to "Z_i", "Z_j" and "Z_p" both ways; showing them writes nothing.
TEST (MeterPanel, ControlsFollowAndSetTheirParameters)
{
    RoutingProcessor rp;
    const auto before = rp.fingerprint();
    MeterPanel panel (rp.apvts(), rp.processor.inLevTracker, rp.processor.outLevTracker);
    panel.setBounds (0, 0, 146, 224);
    juce::Image image (juce::Image::ARGB, 146, 224, true);
    juce::Graphics g (image);
    panel.paintEntireComponent (g, false);
    EXPECT_EQ (rp.fingerprint(), before);

    rp.param ("Z_i").setValueNotifyingHost (rp.param ("Z_i").convertTo0to1 (-12.0f));
    EXPECT_DOUBLE_EQ (panel.inSlider.getValue(), -12.0);
    panel.outSlider.setValue (3.0, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (rp.param ("Z_j").convertFrom0to1 (rp.param ("Z_j").getValue()), 3.0f);
    panel.mixSlider.setValue (0.25, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (rp.param ("Z_p").getValue(), 0.25f);
    EXPECT_EQ (panel.inSlider.getTextFromValue (-12.0), "-12.0dB");
    EXPECT_EQ (panel.inSlider.getLookAndFeel().getSliderPopupPlacement (panel.inSlider), juce::BubbleComponent::below);
}

// A master block narrower than its margins lays everything out at zero or more.
TEST (MeterPanel, ZeroSizesLayOutAtZero)
{
    RoutingProcessor rp;
    MeterPanel panel (rp.apvts(), rp.processor.inLevTracker, rp.processor.outLevTracker);
    for (const auto size : { juce::Rectangle<int> (0, 0, 0, 0), juce::Rectangle<int> (0, 0, 7, 5), juce::Rectangle<int> (0, 0, 30, 9) })
    {
        panel.setBounds (size);
        for (auto* c : panel.getChildren())
        {
            EXPECT_GE (c->getWidth(), 0);
            EXPECT_GE (c->getHeight(), 0);
        }
        EXPECT_TRUE (panel.scaleArea.getWidth() >= 0.0f && panel.scaleArea.getHeight() >= 0.0f);
    }
}

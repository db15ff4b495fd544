#include <cmath>

#include "RoutingTestSupport.h"
#include "platform/QxMath.h"
#include "qxsnap/QxSnapshot.h"

using qxtest::EditorFixture;
using qxtest::pumpUntil;

namespace
{
/** Where the spectrum outline peaks: the bin point highest up (the closing points left out). */
juce::Point<float> peakOf (const juce::Path& shape)
{
    std::vector<juce::Point<float>> points;
    for (juce::Path::Iterator it (shape); it.next();)
        if (it.elementType != juce::Path::Iterator::closePath)
            points.push_back ({ it.x1, it.y1 });
    juce::Point<float> best { 0.0f, std::numeric_limits<float>::max() };
    for (size_t i = 0; i + 3 < points.size(); ++i)
        if (points[i].y < best.y)
            best = points[i];
    return best;
}
} // namespace

// A sine played through processBlock on its own thread, as a host plays it: the spectrum peaks
// at the sine's frequency and both meters show its level.
TEST (RoutingStripWithSignal, ASineShowsAtItsFrequencyAndLevel)
{
    EditorFixture fx;
    auto& routing = fx.waitForMainPanel (true).routingPanel;
    auto& display = routing.analyzPanel.display;
    auto& meters = routing.meterPanel;
    ASSERT_TRUE (pumpUntil ([&] { return display.isTimerRunning() && meters.inMeter.isTimerRunning() && meters.outMeter.isTimerRunning(); }));

    const double hz = 1000.0;
    const float amplitude = 0.5f, levelDb = 20.0f * std::log10 (amplitude);
    qx::snap::SignalThread signal (*fx.processor, 48000.0, 512, qx::snap::SignalThread::sine (hz, amplitude, 48000.0));
    signal.startThread();

    const float W = (float) display.getWidth();
    const float expectedX = (float) (std::log2 (hz / 20.0) * W / 10.0);
    const bool peakArrived = pumpUntil (
        [&] {
            const auto peak = peakOf (display.spectrumFill.getPath());
            return std::abs (peak.x - expectedX) < 2.0f;
        },
        8000);
    const bool levelsArrived = pumpUntil (
        [&] {
            return std::abs (meters.inMeter.channels[0].drawnDb - levelDb) < 0.1f
                   && std::abs (meters.outMeter.channels[1].drawnDb - levelDb) < 1.0f;
        },
        4000);
    signal.stopThread (2000);
    EXPECT_GE (signal.getBlocksProcessed(), 8); // at least one analysis frame of 4096 samples (8 blocks of 512)

    EXPECT_TRUE (peakArrived) << peakOf (display.spectrumFill.getPath()).toString() << " for x " << expectedX;
    EXPECT_TRUE (levelsArrived) << meters.inMeter.channels[0].drawnDb << " " << meters.outMeter.channels[1].drawnDb;
    // The peak stands well above the floor: a 0.5 sine averages to about -6 dB of the scale.
    EXPECT_LT (peakOf (display.spectrumFill.getPath()).y, 0.25f * (float) display.getHeight());

    // On screen: the input meter's bar reaches y(-6 dB) and no higher.
    const auto image = qxtest::snapshotOf (meters.inMeter);
    const float top = LevMeter::levelY (levelDb, 0.0f, (float) meters.inMeter.getHeight());
    EXPECT_EQ (image.getPixelAt (7, (int) top + 3), meters.inMeter.normalColour);
    EXPECT_EQ (image.getPixelAt (7, (int) top - 3), juce::Colour (LevMeter::backgroundColour));
}

// The snapshot command with its test signal: the meters and the spectrum are drawn in the
// picture (faster startup delays, the signal at real-time pace).
TEST (RoutingStripWithSignal, TheSnapshotShowsMetersAndSpectrum)
{
    qx::delayed::ScopedTimeScale fast (0.2);
    qx::snap::Options options;
    ASSERT_TRUE (qx::snap::parseArguments ({ "--signal", "--ms", "1500", "--out", "/tmp/unused.png" }, options).wasOk());
    EXPECT_TRUE (options.signal);
    qx::snap::Snapshot shot;
    ASSERT_TRUE (qx::snap::takeSnapshot (options, shot).wasOk());
    ASSERT_EQ (shot.image.getWidth(), 1276);

    // The input meter, in editor pixels: the strip at (6, 32), the master block at (1110, 8) in
    // it and the meter at (29, 4) in that; its left bar's lowest rows are lit.
    juce::SharedResourcePointer<QxZELMAR_ColorTheme> theme;
    const auto bar = theme->colours[4].darker (0.2f);
    EXPECT_EQ (shot.image.getPixelAt (6 + 1110 + 29 + 7, 32 + 8 + 4 + 185), bar);

    // The analyser (at (311, 11), 734 x 150 in the strip) shows green spectrum pixels.
    int green = 0;
    for (int y = 32 + 11; y < 32 + 11 + 150; y += 2)
        for (int x = 6 + 311; x < 6 + 311 + 734; x += 2)
        {
            const auto c = shot.image.getPixelAt (x, y);
            green += c.getGreen() > c.getRed() + 25 ? 1 : 0;
        }
    EXPECT_GT (green, 200);
}

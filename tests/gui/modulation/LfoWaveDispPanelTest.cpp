#include <gtest/gtest.h>

#include "ModRackFixture.h"
#include "gui/modulation/Mod_LfoPanel.h"

namespace
{
using qxtest::ModRackFixture;

/** An LFO panel whose display is 100 x 40. */
struct DisplayFixture
{
    DisplayFixture()
    {
        panel = &dynamic_cast<Mod_LfoPanel&> (*f.restore (10100));
        display().setBounds (0, 0, 100, 40);
    }
    LfoWaveDispPanel& display() { return panel->display; }
    void publish (float phase, float output)
    {
        f.data().srcDispVals.set (10100 * 100 + 50, phase);
        f.data().srcDispVals.set (10100 * 100 + 51, output);
    }

    ModRackFixture f;
    Mod_LfoPanel* panel = nullptr;
};
} // namespace

// At 100 x 40: plot (1.96, 4.8, 94.08, 30.4), marker radius 3.04.
TEST (LfoWaveDisp, PlotAndRadius)
{
    DisplayFixture d;
    const auto plot = d.display().plotArea;
    EXPECT_FLOAT_EQ (plot.getX(), 1.96f);
    EXPECT_FLOAT_EQ (plot.getY(), 4.8f);
    EXPECT_FLOAT_EQ (plot.getWidth(), 94.08f);
    EXPECT_FLOAT_EQ (plot.getHeight(), 30.4f);
    EXPECT_FLOAT_EQ (d.display().markerRadius, 3.04f);

    // The wave runs across the whole plot, 128 points from its left to its right edge.
    const auto b = d.display().wavePath.getPath().getBounds();
    EXPECT_NEAR (b.getX(), plot.getX(), 1.0f);
    EXPECT_NEAR (b.getRight(), plot.getX() + 127 * 0.007874f * plot.getWidth(), 1.0f);
}


// Morph 0 draws wave 1, 1 wave 2 and 0.5 their average; level 0 is flat at the bottom
// (unipolar) or the middle (bipolar); the phase wraps, so the first and last points agree.
TEST (LfoWaveDisp, WaveValues)
{
    juce::SharedResourcePointer<WaveTables> tables;
    for (float t : { 0.0f, 0.13f, 0.5f, 0.77f })
    {
        const float a = tables->shape (3).processSample (t), b = tables->shape (9).processSample (t);
        EXPECT_FLOAT_EQ (LfoWaveDispPanel::waveValue (*tables, 3, 9, 0.0f, 0, 0, 1, false, t), a);
        EXPECT_FLOAT_EQ (LfoWaveDispPanel::waveValue (*tables, 3, 9, 1.0f, 0, 0, 1, false, t), b);
        EXPECT_FLOAT_EQ (LfoWaveDispPanel::waveValue (*tables, 3, 9, 0.5f, 0, 0, 1, false, t), 0.5f * (a + b));
        EXPECT_FLOAT_EQ (LfoWaveDispPanel::waveValue (*tables, 3, 9, 0.3f, 0, 0, 0.0f, false, t), 0.0f);
        EXPECT_FLOAT_EQ (LfoWaveDispPanel::waveValue (*tables, 3, 9, 0.3f, 0, 0, 0.0f, true, t), 0.5f);
        // A phase of 0.25 shifts the drawing a quarter cycle to the left.
        EXPECT_FLOAT_EQ (LfoWaveDispPanel::waveValue (*tables, 3, 3, 0.0f, 0.25f, 0.25f, 1, false, t),
                         tables->shape (3).processSample (std::fmod (t + 0.25f, 1.0f)));
    }
}

// Level 0: a flat line along the bottom of the plot, or through its middle when bipolar.
TEST (LfoWaveDisp, LevelZero)
{
    DisplayFixture d;
    d.panel->levelKnob.knob.setValue (0.0, juce::sendNotificationSync);
    const auto plot = d.display().plotArea;
    auto b = d.display().wavePath.getPath().getBounds();
    EXPECT_NEAR (b.getCentreY(), plot.getBottom(), 0.01f);
    EXPECT_LE (b.getHeight(), 1.6f);
    d.panel->biBtn.setToggleState (true, juce::sendNotificationSync);
    d.panel->biBtn.onClick();
    b = d.display().wavePath.getPath().getBounds();
    EXPECT_NEAR (b.getCentreY(), plot.getCentreY(), 0.01f);
}

// Morph 0.5 with the same wave twice draws that wave; the stored wave is drawn, also one the
// selector does not offer (25..40), and a missing one as wave 1.
TEST (LfoWaveDisp, StoredWaves)
{
    DisplayFixture d;
    auto unit = d.f.unit (10100);
    unit.setProperty ("d", 30, nullptr);
    unit.setProperty ("e", 30, nullptr);
    d.panel->morphKnob.knob.setValue (0.5, juce::sendNotificationSync);
    const auto withThirty = d.display().wavePath.getPath().toString();
    EXPECT_EQ (d.panel->wave1.comboBox.getSelectedId(), 0) << "not offered by the selector";
    unit.setProperty ("d", 2, nullptr);
    unit.setProperty ("e", 2, nullptr);
    d.display().updatePath();
    EXPECT_NE (d.display().wavePath.getPath().toString(), withThirty);
    unit.removeProperty ("d", nullptr);
    unit.removeProperty ("e", nullptr);
    d.display().updatePath();
    const auto missing = d.display().wavePath.getPath().toString();
    unit.setProperty ("d", 1, nullptr);
    unit.setProperty ("e", 1, nullptr);
    d.display().updatePath();
    EXPECT_EQ (d.display().wavePath.getPath().toString(), missing);
}

// The marker sits at the published phase and output; a negative phase removes it; an unchanged
// phase leaves it, even when the output moved.
TEST (LfoWaveDisp, Marker)
{
    DisplayFixture d;
    auto& disp = d.display();
    const auto plot = disp.plotArea;
    d.publish (0.5f, 0.25f);
    disp.refreshMarker();
    auto b = disp.markerPath.getPath().getBounds();
    EXPECT_NEAR (b.getCentreX(), plot.getX() + 0.5f * plot.getWidth(), 0.05f);
    EXPECT_NEAR (b.getCentreY(), plot.getY() + 0.75f * plot.getHeight(), 0.05f);
    EXPECT_NEAR (b.getWidth(), 2 * disp.markerRadius, 0.05f);

    d.publish (0.5f, 0.9f);
    disp.refreshMarker();
    EXPECT_EQ (disp.markerPath.getPath().getBounds(), b) << "unchanged phase";

    d.publish (-1.0f, 0.9f);
    disp.refreshMarker();
    EXPECT_TRUE (disp.markerPath.getPath().isEmpty());

    d.publish (std::numeric_limits<float>::quiet_NaN(), 0.5f);
    disp.refreshMarker();
    EXPECT_TRUE (disp.markerPath.getPath().isEmpty());

    d.publish (0.2f, 0.5f);
    disp.refreshMarker();
    EXPECT_FALSE (disp.markerPath.getPath().isEmpty());
    EXPECT_EQ (d.f.data().srcDispVals.get (10100 * 100 + 60), 0.0f);
}

// Reading the map never adds a key.
TEST (LfoWaveDisp, ReadingAddsNoKey)
{
    DisplayFixture d;
    const int key = 10100 * 100 + 50;
    ASSERT_FALSE (d.f.data().srcDispVals.contains (key));
    d.display().refreshMarker();
    EXPECT_FALSE (d.f.data().srcDispVals.contains (key));
}

// Shown and enabled, the animator runs and the marker shows; hidden or disabled, it stops; the
// watchdog picks the change up.
TEST (LfoWaveDisp, AnimatorFollowsVisibility)
{
    DisplayFixture d;
    auto& disp = d.display();
    {
        qx::modkit::ScopedShowing showing (true);
        disp.timerCallback (LfoWaveDispPanel::watchdogTimerId);
        EXPECT_TRUE (disp.animator.isRunning());
        EXPECT_TRUE (disp.markerPath.isVisible());
    }
    {
        qx::modkit::ScopedShowing hidden (false);
        disp.timerCallback (LfoWaveDispPanel::watchdogTimerId);
        EXPECT_FALSE (disp.animator.isRunning());
        EXPECT_FALSE (disp.markerPath.isVisible());
    }
    {
        qx::modkit::ScopedShowing showing (true);
        disp.applyVisibility();
        ASSERT_TRUE (disp.animator.isRunning());
        d.panel->titleBar.powerButton.setToggleState (false, juce::sendNotificationSync);
        EXPECT_TRUE (disp.isTimerRunning (LfoWaveDispPanel::watchdogTimerId));
        EXPECT_EQ (disp.getTimerInterval (LfoWaveDispPanel::watchdogTimerId), LfoWaveDispPanel::watchdogFastMs);
        disp.timerCallback (LfoWaveDispPanel::watchdogTimerId);
        EXPECT_FALSE (disp.animator.isRunning()) << "a disabled display";
    }
}

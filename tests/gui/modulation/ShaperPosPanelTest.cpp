#include <gtest/gtest.h>

#include <limits>

#include "../rack/PanelFixture.h"
#include "core/MasterData.h"
#include "gui/modulation/ModPanelKit.h"
#include "gui/modulation/ShaperPosPanel.h"

namespace
{
struct PosRig
{
    explicit PosRig (int width = 222, int height = 5)
    {
        parent.setBounds (0, 0, 300, 100);
        parent.addAndMakeVisible (bar);
        bar.setBounds (0, 0, width, height);
    }

    void publish (float p)
    {
        data.srcDispVals.set (key, p);
        bar.updatePath();
    }

    juce::Rectangle<float> barBounds() const { return bar.bar.getPath().getBounds(); }

    static constexpr int key = 19100 * 100 + 50;
    juce::UndoManager um;
    MasterData data { um };
    juce::Component parent;
    ShaperPosPanel bar { 19100, data };
};
} // namespace

// The bar fills the share of its area that equals the position: 0.5 the left half, 1 all of it;
// not a number or below 0 nothing, above 1 all of it.
TEST (ShaperPosPanel, FillsThePositionsShare)
{
    PosRig r (222, 5);
    EXPECT_EQ (r.bar.barArea, juce::Rectangle<float> (1.0f, 1.0f, 220.0f, 3.0f));
    struct Case
    {
        float p, width;
    };
    for (auto c : { Case { 0.5f, 110.0f }, Case { 1.0f, 220.0f }, Case { 0.25f, 55.0f }, Case { -0.3f, 0.0f }, Case { 7.0f, 220.0f },
                    Case { std::numeric_limits<float>::quiet_NaN(), 0.0f }, Case { std::numeric_limits<float>::infinity(), 0.0f } })
    {
        r.publish (c.p);
        EXPECT_FLOAT_EQ (r.barBounds().getWidth(), c.width) << c.p;
        if (c.width > 0.0f)
            EXPECT_EQ (r.barBounds().getX(), 1.0f) << c.p;
    }

    // Painted: grey inside the filled share, nothing right of it.
    r.publish (0.5f);
    auto image = qxtest::PanelFixture::paint (r.bar, 1.0f);
    EXPECT_EQ (image.getPixelAt (50, 2).getARGB(), ShaperPosPanel::barColour);
    EXPECT_EQ (image.getPixelAt (170, 2).getAlpha(), 0);
}

// A position equal to the last one (to the float tolerance) does not rebuild the bar.
TEST (ShaperPosPanel, RebuildsOnlyOnChange)
{
    PosRig r;
    r.publish (0.5f);
    const auto before = r.barBounds();
    r.bar.bar.setPath (juce::Path()); // a rebuild would bring the bar back
    r.publish (0.5f + 1.0e-9f);
    EXPECT_TRUE (r.bar.bar.getPath().isEmpty());
    r.publish (0.6f);
    EXPECT_GT (r.barBounds().getWidth(), before.getWidth());
}

// A bar 2 px wide or narrower has an empty area and stays empty.
TEST (ShaperPosPanel, TooNarrow)
{
    for (int w : { 0, 1, 2 })
    {
        PosRig r (w, 5);
        r.publish (1.0f);
        EXPECT_EQ (r.barBounds().getWidth(), 0.0f) << w;
    }
}

// Disabling the owner stops the polling at once; the bar hides at the next watchdog tick and
// comes back when enabled again.
TEST (ShaperPosPanel, PollsOnlyWhileShowingAndEnabled)
{
    PosRig r;
    qx::modkit::ScopedShowing shown (true);
    r.bar.checkActivity();
    EXPECT_TRUE (r.bar.active);
    EXPECT_TRUE (r.bar.animator.isRunning());

    r.parent.setEnabled (false);
    EXPECT_FALSE (r.bar.animator.isRunning());
    EXPECT_TRUE (r.bar.bar.isVisible()) << "hidden only by the watchdog";
    r.bar.timerCallback (ShaperPosPanel::watchdogTimerId);
    EXPECT_FALSE (r.bar.bar.isVisible());

    r.parent.setEnabled (true);
    EXPECT_TRUE (r.bar.animator.isRunning());
    r.bar.timerCallback (ShaperPosPanel::watchdogTimerId);
    EXPECT_TRUE (r.bar.bar.isVisible());

    // A frame polls the map: the published position reaches the bar.
    r.data.srcDispVals.set (PosRig::key, 0.5f);
    QxFrameAnimator::ScopedActivity may (true);
    EXPECT_TRUE (r.bar.animator.tick (0.016));
    EXPECT_FLOAT_EQ (r.barBounds().getWidth(), 110.0f);

    qx::modkit::ScopedShowing hidden (false);
    r.bar.checkActivity();
    EXPECT_FALSE (r.bar.animator.isRunning());
}

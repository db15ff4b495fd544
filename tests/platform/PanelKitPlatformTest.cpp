#include <array>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "gui/EditorTestSupport.h"
#include "platform/QxFrameAnimator.h"
#include "platform/QxMousePosition.h"
#include "platform/QxText.h"

namespace
{
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

struct GeneralCase
{
    double x;
    const char* text;
};

class QxTextGeneral : public ::testing::TestWithParam<GeneralCase>
{
};

// At most six significant digits, no trailing zeros or point, and the same text as the
// framework's default conversion of a double.
TEST_P (QxTextGeneral, PrintsSixSignificantDigits)
{
    const auto& c = GetParam();
    EXPECT_EQ (qx::text::general (c.x), c.text) << c.x;
    if (std::isfinite (c.x))
        EXPECT_EQ (qx::text::general (c.x), juce::String (c.x)) << c.x;
}

INSTANTIATE_TEST_SUITE_P (QxText, QxTextGeneral,
                          ::testing::Values (GeneralCase { 20.0, "20" }, GeneralCase { 141.9, "141.9" }, GeneralCase { 0.1, "0.1" },
                                             GeneralCase { 44.1, "44.1" }, GeneralCase { 123456.0, "123456" },
                                             GeneralCase { 1234567.0, "1.23457e+06" }, GeneralCase { 0.00001, "1e-05" },
                                             GeneralCase { 0.0001, "0.0001" }, GeneralCase { -0.5, "-0.5" },
                                             GeneralCase { (double) 0.35f, "0.35" }, GeneralCase { 999999.5, "1e+06" },
                                             GeneralCase { 0.0, "0" }, GeneralCase { 1.0 / 3.0, "0.333333" },
                                             GeneralCase { nan, "0" }, GeneralCase { inf, "0" }, GeneralCase { -inf, "0" }));

struct FixedCase
{
    double x;
    int decimals;
    const char* text;
};

class QxTextFixed : public ::testing::TestWithParam<FixedCase>
{
};

// Halves round away from zero; every negative value keeps its minus sign.
TEST_P (QxTextFixed, RoundsHalvesAwayFromZero)
{
    const auto& c = GetParam();
    EXPECT_EQ (qx::text::fixed (c.x, c.decimals), c.text) << c.x << " with " << c.decimals;
}

INSTANTIATE_TEST_SUITE_P (
    QxText, QxTextFixed,
    ::testing::Values (FixedCase { 0.25, 1, "0.3" }, FixedCase { -0.25, 1, "-0.3" }, FixedCase { -0.04, 1, "-0.0" },
                       FixedCase { 2.5, 0, "3" }, FixedCase { -2.5, 0, "-3" }, FixedCase { 12.0, 1, "12.0" },
                       FixedCase { -12.0, 1, "-12.0" }, FixedCase { 0.05, 1, "0.1" }, FixedCase { 20.0, 2, "20.00" },
                       FixedCase { 0.005, 2, "0.01" }, FixedCase { 3.14159, 3, "3.142" }, FixedCase { 7.0, 0, "7" },
                       FixedCase { 0.5, -3, "1" }, FixedCase { 1.0, 12, "1.000000000" }, FixedCase { nan, 1, "0.0" },
                       FixedCase { inf, 2, "0.00" }, FixedCase { 1.0e30, 2, "1e+30" }));

// Halves go to the even neighbour; out-of-range and non-finite values stay defined.
TEST (QxText, NearestRoundsHalvesToEven)
{
    const std::pair<double, int> cases[] = { { 2.5, 2 },   { 3.5, 4 }, { -0.5, 0 },         { -1.5, -2 },     { 0.49999, 0 },
                                             { 99.5, 100 }, { 98.5, 98 }, { 1.0e12, INT_MAX }, { -1.0e12, INT_MIN }, { nan, 0 } };
    for (const auto& [x, n] : cases)
    {
        EXPECT_EQ (qx::text::nearestInt (x), n) << x;
        EXPECT_EQ (qx::text::nearest (x), juce::String (n)) << x;
    }
}

//==============================================================================
// The pretended pointer wins while it lives; nested ones restore the previous setting.
TEST (QxMousePosition, TestsPutThePointerWhereTheyNeedIt)
{
    const auto real = juce::Desktop::getInstance().getMainMouseSource().getScreenPosition();
    EXPECT_EQ (qx::mouse::screenPosition(), real);
    {
        qx::mouse::ScopedScreenPosition outer ({ 10.0f, 20.0f });
        EXPECT_EQ (qx::mouse::screenPosition(), juce::Point<float> (10.0f, 20.0f));
        {
            qx::mouse::ScopedScreenPosition inner ({ -5.0f, 7.5f });
            EXPECT_EQ (qx::mouse::screenPosition(), juce::Point<float> (-5.0f, 7.5f));
            inner.moveTo ({ 1.0f, 2.0f });
            EXPECT_EQ (qx::mouse::screenPosition(), juce::Point<float> (1.0f, 2.0f));
        }
        EXPECT_EQ (qx::mouse::screenPosition(), juce::Point<float> (10.0f, 20.0f));
    }
    EXPECT_EQ (qx::mouse::screenPosition(), juce::Desktop::getInstance().getMainMouseSource().getScreenPosition());
}

//==============================================================================
// Frames run only while the owner and its ancestors are visible and it is enabled; a test can
// decide the answer for all animators.
TEST (QxFrameAnimator, RunsOnlyForAVisibleEnabledOwner)
{
    juce::Component parent, owner;
    parent.addChildComponent (owner);
    int frames = 0;
    QxFrameAnimator animator (owner, [&frames] (double) { ++frames; return true; });

    EXPECT_FALSE (animator.ownerMayAnimate()); // both hidden
    EXPECT_FALSE (animator.tick (0.016));
    owner.setVisible (true);
    EXPECT_FALSE (animator.ownerMayAnimate()) << "a hidden parent hides the owner";
    parent.setVisible (true);
    EXPECT_TRUE (animator.ownerMayAnimate());
    EXPECT_TRUE (animator.tick (0.016));
    EXPECT_EQ (frames, 1);

    parent.setEnabled (false);
    EXPECT_FALSE (animator.tick (0.016)) << "a disabled ancestor disables the owner";
    parent.setEnabled (true);
    EXPECT_TRUE (animator.tick (0.016));
    EXPECT_EQ (frames, 2);

    {
        QxFrameAnimator::ScopedActivity forced (false);
        EXPECT_FALSE (animator.tick (0.016));
    }
    parent.setVisible (false);
    {
        QxFrameAnimator::ScopedActivity forced (true);
        EXPECT_TRUE (animator.tick (0.016));
    }
    EXPECT_FALSE (animator.ownerMayAnimate());
    EXPECT_EQ (frames, 3);
    EXPECT_EQ (animator.numFramesRun(), 3);
}

// Started, it runs frames on its own while the owner may animate, pauses while it may not and
// picks up again by itself; a frame that returns false stops it.
TEST (QxFrameAnimator, TimerFramesPauseAndStop)
{
    juce::Component owner;
    owner.setVisible (true);
    int frames = 0, stopAt = 1000000;
    QxFrameAnimator animator (owner, [&] (double seconds) {
        EXPECT_GE (seconds, 0.0);
        EXPECT_LE (seconds, 1.0);
        return ++frames < stopAt;
    });
    animator.start();
    EXPECT_TRUE (animator.isRunning());
    ASSERT_TRUE (qxtest::pumpUntil ([&] { return frames >= 3; }));

    owner.setVisible (false);
    qxtest::pump (40);
    const int paused = frames;
    qxtest::pump (100);
    EXPECT_EQ (frames, paused) << "no frames for a hidden owner";
    EXPECT_TRUE (animator.isRunning());

    owner.setVisible (true);
    stopAt = frames + 2;
    ASSERT_TRUE (qxtest::pumpUntil ([&] { return ! animator.isRunning(); }));
    EXPECT_EQ (frames, stopAt);
    qxtest::pump (50);
    EXPECT_EQ (frames, stopAt) << "stopped for good";

    animator.start();
    animator.stop();
    EXPECT_FALSE (animator.isRunning());
}

// In a window on the desktop, the window system is asked whether the window is minimised once
// for all the displays in it, not by each display on each frame; a second window is asked for
// itself. A window hidden and shown again stops and resumes its displays' frames.
TEST (QxFrameAnimator, TheWindowIsAskedOnceForAllItsDisplays)
{
    struct Window
    {
        Window()
        {
            top.setBounds (20, 20, 300, 200);
            top.addToDesktop (juce::ComponentPeer::windowIsTemporary);
            top.setVisible (true);
            for (auto& d : displays)
            {
                d = std::make_unique<juce::Component>();
                top.addAndMakeVisible (*d);
                d->setBounds (0, 0, 10, 10);
                animators.push_back (std::make_unique<QxFrameAnimator> (*d, [this] (double) {
                    ++frames;
                    return true;
                }));
            }
        }
        ~Window() { animators.clear(); }
        juce::Component top;
        std::array<std::unique_ptr<juce::Component>, 24> displays;
        std::vector<std::unique_ptr<QxFrameAnimator>> animators;
        int frames = 0;
    };

    auto askAll = [] (Window& w, int rounds) {
        const int queries = qx::numWindowQueries();
        const double start = juce::Time::getMillisecondCounterHiRes();
        for (int r = 0; r < rounds; ++r)
            for (auto& a : w.animators)
                EXPECT_TRUE (a->ownerMayAnimate());
        const double elapsed = juce::Time::getMillisecondCounterHiRes() - start;
        return std::pair<int, int> { qx::numWindowQueries() - queries, 1 + (int) (elapsed / QxFrameAnimator::idleCheckIntervalMs) };
    };

    Window first;
    const auto [asked, periods] = askAll (first, 10);
    EXPECT_GE (asked, 1) << "the window system was asked";
    EXPECT_LE (asked, periods) << "once per check for 240 questions, whatever the number of displays";

    Window second;
    const auto [askedSecond, periodsSecond] = askAll (second, 1);
    EXPECT_GE (askedSecond, 1) << "a second window is asked for itself";
    EXPECT_LE (askedSecond, periodsSecond);

    // Hidden and shown again: the frames stop and resume by themselves.
    for (auto& a : first.animators)
        a->start();
    ASSERT_TRUE (qxtest::pumpUntil ([&] { return first.frames >= 48; }));
    first.top.setVisible (false);
    EXPECT_FALSE (first.animators[0]->ownerMayAnimate());
    qxtest::pump (40);
    const int hidden = first.frames;
    qxtest::pump (100);
    EXPECT_EQ (first.frames, hidden) << "no frames while the window is hidden";
    first.top.setVisible (true);
    EXPECT_TRUE (qxtest::pumpUntil ([&] { return first.frames >= hidden + 48; })) << "frames resume once it shows again";
}
} // namespace

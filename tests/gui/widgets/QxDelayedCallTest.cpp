#include <memory>

#include <gtest/gtest.h>

#include "gui/EditorTestSupport.h"
#include "gui/widgets/QxDelayedCall.h"

using qxtest::pumpUntil;

namespace
{
struct Counter
{
    int runs = 0;
};
} // namespace

// A call runs once, after its delay, while its target lives; a nested call scheduled from inside
// a running call runs as well.
TEST (QxDelayedCall, RunsOnceWhileTheTargetLives)
{
    ASSERT_TRUE (pumpUntil ([] { return qx::delayed::numPending() == 0; })); // calls left by earlier tests
    juce::Component target;
    Counter c;
    qx::delayed::call (target, 5, [&] {
        ++c.runs;
        qx::delayed::call (target, 0, [&] { c.runs += 10; });
    });
    EXPECT_EQ (qx::delayed::numPending(), 1);
    EXPECT_EQ (c.runs, 0) << "never synchronously";
    ASSERT_TRUE (pumpUntil ([&] { return c.runs == 11; }, 2000));
    qxtest::pump (30);
    EXPECT_EQ (c.runs, 11);
    EXPECT_EQ (qx::delayed::numPending(), 0);
}

// Deleting the target drops its calls at once: nothing is left pending (so nothing outlives the
// editor when a host closes it within the delay), the callables and what they captured are freed,
// and the calls never run.
TEST (QxDelayedCall, DeletingTheTargetDropsAndFreesItsCalls)
{
    ASSERT_TRUE (pumpUntil ([] { return qx::delayed::numPending() == 0; }));
    const int droppedBefore = qx::delayed::numDropped();
    auto target = std::make_unique<juce::Component>();
    juce::Component other;
    auto token = std::make_shared<int> (0);
    std::weak_ptr<int> watch = token;
    Counter c;
    qx::delayed::call (*target, 20, [&c, token] { ++c.runs; });
    qx::delayed::call (*target, 0, [&c] { ++c.runs; });
    qx::delayed::call (other, 20, [&c] { c.runs += 100; });
    token.reset();
    EXPECT_EQ (qx::delayed::numPending(), 3);

    target.reset();
    EXPECT_EQ (qx::delayed::numPending(), 1) << "the deleted target's calls are gone without a message-loop turn";
    EXPECT_EQ (qx::delayed::numDropped(), droppedBefore + 2);
    EXPECT_TRUE (watch.expired()) << "the dropped callable was freed";

    ASSERT_TRUE (pumpUntil ([] { return qx::delayed::numPending() == 0; }, 2000));
    EXPECT_EQ (c.runs, 100) << "only the other target's call ran";
}

// A call whose callable deletes its own target is safe, as is a target deleted by another call.
TEST (QxDelayedCall, ACallMayDeleteItsTarget)
{
    ASSERT_TRUE (pumpUntil ([] { return qx::delayed::numPending() == 0; }));
    auto target = std::make_unique<juce::Component>();
    Counter c;
    qx::delayed::call (*target, 0, [&] { ++c.runs; target.reset(); });
    ASSERT_TRUE (pumpUntil ([&] { return target == nullptr; }, 2000));
    EXPECT_EQ (c.runs, 1);
    EXPECT_EQ (qx::delayed::numPending(), 0);
}

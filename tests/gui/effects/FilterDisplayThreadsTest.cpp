#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "core/MasterData.h"
#include "gui/effects/FX_FltDlPnl.h"
#include "gui/rack/PanelFixture.h"

using qxtest::PanelFixture;

// The Filter Delay runs on an audio thread while its panel asks for publications, rebuilds its
// curve and handle and moves the filter knobs on the message thread: the display reads the maps
// lock-free, the two threads share nothing else (built with ThreadSanitizer by scripts/tsan.sh).
TEST (FilterDisplayThreads, PanelRefreshesWhileTheUnitPlays)
{
    PanelFixture f;
    auto* p = dynamic_cast<FX_FltDlPnl*> (f.add (12));
    ASSERT_NE (p, nullptr);
    p->setBounds (0, 0, p->getPnlW(), 200);
    f.runAudio (8); // the lane builds the unit

    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };
    std::thread audio ([&] {
        while (! stop.load())
        {
            f.runAudio (1);
            blocks.fetch_add (1);
        }
    });

    auto& data = f.data();
    const int base = p->unitId * 100;
    int rebuilt = 0;
    for (int i = 0; i < 300; ++i)
    {
        data.dispVals.set (base + 60, 0.0f);
        if (p->filterDisp.createPath())
            ++rebuilt;
        p->filterDisp.drawPosCircle();
        if (i % 10 == 0)
            p->freqKnob.knob.setValue ((i % 100) / 100.0, juce::sendNotificationSync);
        PanelFixture::settle (1);
    }
    stop = true;
    audio.join();

    EXPECT_GT (blocks.load(), 0);
    EXPECT_GT (rebuilt, 0);
    EXPECT_TRUE (p->filterDisp.curve.getPath().getBounds().getWidth() > 0.0f);
}

#include <vector>

#include <gtest/gtest.h>

#include "gui/lookandfeel/QxZELMAR_ColorTheme.h"
#include "gui/widgets/QxBgComp.h"

namespace
{
juce::Colour pixel (const juce::Image& image, float x, float y) { return image.getPixelAt ((int) x, (int) y); }

struct LaneCase
{
    int focus;
    std::array<int, 3> ys, heights;
};

class BackgroundLanes : public ::testing::TestWithParam<LaneCase>
{
};

// The focused lane gets the 200 px frame, the others 58 px, stacked with 2 px between them;
// the column of lane controls and its separators stay where they are.
TEST_P (BackgroundLanes, FramesFollowTheFocusedLane)
{
    const auto& c = GetParam();
    juce::SharedResourcePointer<QxZELMAR_ColorTheme> theme;
    QxBgComp bg;
    bg.curFocusedBandIdx = c.focus;
    bg.setBounds (0, 0, 1276, 836);

    for (size_t lane = 0; lane < 3; ++lane)
        EXPECT_EQ (bg.laneFrames[lane], juce::Rectangle<float> (126.0f, (float) c.ys[lane], 1144.0f, (float) c.heights[lane])) << lane;

    const auto image = bg.createComponentSnapshot (bg.getLocalBounds(), true, 1.0f);
    const auto frame = theme->colours[2], back = theme->colours[1];
    for (size_t lane = 0; lane < 3; ++lane)
    {
        const auto& r = bg.laneFrames[lane];
        EXPECT_EQ (pixel (image, r.getCentreX(), r.getY() + 1.0f), frame) << lane;
        EXPECT_EQ (pixel (image, r.getCentreX(), r.getBottom() - 1.0f), frame) << lane;
        if (lane < 2) // the 2 px gap under every lane but the last shows the background
            EXPECT_EQ (pixel (image, r.getCentreX(), r.getBottom() + 0.5f), back) << lane;
    }
    // Lane-control column with separators at 594 and 701, whatever the focus.
    EXPECT_EQ (pixel (image, 84.0f, 550.0f), frame);
    EXPECT_EQ (pixel (image, 84.0f, 594.0f), back);
    EXPECT_EQ (pixel (image, 84.0f, 701.0f), back);
    EXPECT_EQ (pixel (image, 84.0f, 650.0f), frame);
    // Between the column and the lanes.
    EXPECT_EQ (pixel (image, 125.0f, 600.0f), back);
}

INSTANTIATE_TEST_SUITE_P (QxBgComp, BackgroundLanes,
                          ::testing::Values (LaneCase { 0, { 488, 690, 750 }, { 200, 58, 58 } },
                                             LaneCase { 1, { 488, 548, 750 }, { 58, 200, 58 } },
                                             LaneCase { 2, { 488, 548, 608 }, { 58, 58, 200 } }));

TEST (QxBgComp, SectionFramesAtTheBaseSize)
{
    QxBgComp bg;
    bg.setBounds (0, 0, 1276, 836);
    EXPECT_EQ (bg.sectionFrames[0], juce::Rectangle<float> (6, 32, 1056, 240));  // routing: strip (6, 32, 36, 240) + content (44, 32, 1018)
    EXPECT_EQ (bg.sectionFrames[1], juce::Rectangle<float> (1070, 32, 200, 240)); // master: strip at 1070, content (1108, 32, 162)
    EXPECT_EQ (bg.sectionFrames[2], juce::Rectangle<float> (6, 280, 1264, 200));
    EXPECT_EQ (bg.sectionFrames[3], juce::Rectangle<float> (6, 488, 1264, 320));

    juce::SharedResourcePointer<QxZELMAR_ColorTheme> theme;
    const auto image = bg.createComponentSnapshot (bg.getLocalBounds(), true, 1.0f);
    const auto frame = theme->colours[2], back = theme->colours[1];
    EXPECT_EQ (image.getPixelAt (43, 100), back);   // between a title strip and its content
    EXPECT_EQ (image.getPixelAt (500, 100), frame);  // routing content
    EXPECT_EQ (image.getPixelAt (1066, 100), back);  // the gap before the master area
    EXPECT_EQ (image.getPixelAt (1200, 100), frame); // master content
    EXPECT_EQ (image.getPixelAt (600, 276), back);   // the free 8 px under the routing band
    EXPECT_EQ (image.getPixelAt (600, 380), frame);  // modulation content
    EXPECT_EQ (image.getPixelAt (600, 820), back);   // tooltip bar area
    const auto edge = image.getPixelAt (600, 0); // the half-pixel edge line darkens the top row
    EXPECT_LT (edge.getRed(), back.getRed() - 10);
    EXPECT_GT (edge.getRed(), 5);
    EXPECT_EQ (image.getPixelAt (3, 100), back);     // outer margin
    EXPECT_EQ (image.getPixelAt (8, 40), frame);     // inside the routing title strip, clear of its rounded corner and title
}

TEST (QxBgComp, FocusOutsideTheLanesDrawsNoLaneFrames)
{
    juce::SharedResourcePointer<QxZELMAR_ColorTheme> theme;
    for (int focus : { -1, 3, 7 })
    {
        QxBgComp bg;
        bg.curFocusedBandIdx = focus;
        bg.setBounds (0, 0, 1276, 836);
        const auto image = bg.createComponentSnapshot (bg.getLocalBounds(), true, 1.0f);
        EXPECT_EQ (image.getPixelAt (600, 600), theme->colours[1]) << focus;
        EXPECT_EQ (image.getPixelAt (84, 550), theme->colours[2]) << focus; // the column stays
    }
}

// A component shorter than the bands gives the later bands zero height, never a negative one.
TEST (QxBgComp, ShortComponentCollapsesTheLaterBands)
{
    for (auto size : { juce::Point<int> (1276, 300), juce::Point<int> (1276, 40), juce::Point<int> (10, 10), juce::Point<int> (0, 0) })
    {
        QxBgComp bg;
        bg.setBounds (0, 0, size.x, size.y);
        for (auto& r : bg.sectionFrames)
            EXPECT_TRUE (r.getWidth() >= 0.0f && r.getHeight() >= 0.0f) << size.toString();
        for (auto& r : bg.laneFrames)
            EXPECT_TRUE (r.getWidth() >= 0.0f && r.getHeight() >= 0.0f) << size.toString();
        EXPECT_TRUE (bg.getSeparatorsPath().isEmpty()) << size.toString();
        const auto bounds = bg.getFramesPath().getBounds();
        EXPECT_LE (bounds.getBottom(), (float) size.y + 0.001f) << size.toString();
    }

    QxBgComp bg;
    bg.setBounds (0, 0, 1276, 300); // 32 + 28 taken; routing gets 240 of 248, nothing is left after it
    EXPECT_EQ (bg.sectionFrames[0].getHeight(), 232.0f);
    EXPECT_EQ (bg.sectionFrames[2].getHeight(), 0.0f);
    EXPECT_EQ (bg.sectionFrames[3].getHeight(), 0.0f);
}

// The titles are fitted after turning: each is 12 px across, 12 px inside its strip, centred on
// the strip's height, whatever the font.
TEST (QxBgComp, TitlesAreTwelvePixelsAcrossInsideTheirStrips)
{
    QxBgComp bg;
    bg.setBounds (0, 0, 1276, 836);
    const float strips[][3] = { { 6.0f, 32.0f, 240.0f }, { 1070.0f, 32.0f, 240.0f }, { 6.0f, 280.0f, 200.0f }, { 6.0f, 488.0f, 320.0f } };

    for (const auto& s : strips)
    {
        float left = 1.0e9f, right = -1.0e9f, top = 1.0e9f, bottom = -1.0e9f;
        bool any = false;
        juce::Path::Iterator it (bg.getTitlesPath());
        while (it.next())
        {
            if (it.elementType == juce::Path::Iterator::closePath)
                continue;
            std::vector<juce::Point<float>> points { { it.x1, it.y1 } };
            if (it.elementType == juce::Path::Iterator::quadraticTo || it.elementType == juce::Path::Iterator::cubicTo)
                points.push_back ({ it.x2, it.y2 });
            if (it.elementType == juce::Path::Iterator::cubicTo)
                points.push_back ({ it.x3, it.y3 });
            for (auto p : points)
            {
                if (p.x < s[0] || p.x > s[0] + 36.0f || p.y < s[1] || p.y > s[1] + s[2])
                    continue;
                left = juce::jmin (left, p.x);
                right = juce::jmax (right, p.x);
                top = juce::jmin (top, p.y);
                bottom = juce::jmax (bottom, p.y);
                any = true;
            }
        }
        ASSERT_TRUE (any) << s[0] << "," << s[1];
        EXPECT_NEAR (left, s[0] + 12.0f, 0.3f);
        EXPECT_NEAR (right, s[0] + 24.0f, 0.3f);
        EXPECT_NEAR ((top + bottom) * 0.5f, s[1] + s[2] * 0.5f, 1.0f);
        EXPECT_GT (bottom - top, 40.0f); // reads along the strip
    }
}
} // namespace

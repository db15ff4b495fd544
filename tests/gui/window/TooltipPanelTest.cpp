#include <gtest/gtest.h>

#include "MenuTestSupport.h"
#include "gui/EditorTestSupport.h"
#include "gui/lookandfeel/QxIcons.h"

namespace
{
using qxtest::pumpUntil;

const juce::Colour theme0 (0xffc0c0c0);

struct LayoutCase
{
    int w, h;
    juce::Rectangle<int> info, corner, tooltip;
};

class TooltipPanelLayout : public ::testing::TestWithParam<LayoutCase>
{
};

TEST_P (TooltipPanelLayout, PlacesItsThreeLabels)
{
    const auto& c = GetParam();
    TooltipPanel bar;
    bar.setBounds (0, 0, c.w, c.h);
    bar.resized(); // a bar left at no size is laid out too
    EXPECT_EQ (bar.infoLabel.getBounds(), c.info) << c.w << "x" << c.h;
    EXPECT_EQ (bar.cornerLabel.getBounds(), c.corner) << c.w << "x" << c.h;
    EXPECT_EQ (bar.tooltipLabel.getBounds(), c.tooltip) << c.w << "x" << c.h;
    EXPECT_EQ (bar.infoArea, c.info);
    EXPECT_EQ (bar.tooltipArea, c.tooltip);
}

// The base size; a doubled one; a bar narrower than its height (all to the info square); none.
INSTANTIATE_TEST_SUITE_P (TooltipPanel, TooltipPanelLayout,
                          ::testing::Values (LayoutCase { 1274, 21, { 2, 2, 17, 17 }, { 1253, 0, 19, 19 }, { 25, 0, 1208, 21 } },
                                             LayoutCase { 2548, 42, { 5, 5, 32, 32 }, { 2506, 0, 40, 40 }, { 46, 0, 2436, 42 } },
                                             LayoutCase { 10, 21, { 2, 2, 6, 17 }, { 10, 0, 0, 19 }, { 14, 0, 0, 21 } },
                                             LayoutCase { 50, 21, { 2, 2, 17, 17 }, { 29, 0, 19, 19 }, { 25, 0, 0, 21 } },
                                             LayoutCase { 0, 0, { 0, 0, 0, 0 }, { 0, 0, 0, 0 }, { 4, 0, 0, 0 } }));

// The three labels as the bar sets them up; the line polls every 123 ms from the start.
TEST (TooltipPanel, Setup)
{
    juce::SharedResourcePointer<QxCLAF_InfoSvgLabel> info;
    juce::SharedResourcePointer<QxCLAF_TooltipLabel> tip;
    juce::SharedResourcePointer<QxCLAF_CornerLabel> corner;
    TooltipPanel bar;
    EXPECT_EQ (&bar.infoLabel.getLookAndFeel(), &info.getObject());
    EXPECT_EQ (&bar.tooltipLabel.getLookAndFeel(), &tip.getObject());
    EXPECT_EQ (&bar.cornerLabel.getLookAndFeel(), &corner.getObject());
    for (juce::Label* l : { &bar.infoLabel, (juce::Label*) &bar.tooltipLabel, &bar.cornerLabel })
    {
        EXPECT_EQ (l->getParentComponent(), &bar);
        EXPECT_TRUE (l->isVisible());
        EXPECT_EQ (l->findColour (juce::Label::textColourId), theme0);
        EXPECT_FALSE (l->isEditableOnSingleClick());
        EXPECT_FALSE (l->isEditableOnDoubleClick());
        EXPECT_TRUE (l->getText().isEmpty());
    }
    EXPECT_EQ (bar.tooltipLabel.getJustificationType(), juce::Justification::centredLeft);
    EXPECT_EQ (bar.tooltipLabel.getName(), "tooltip");
    EXPECT_TRUE (bar.tooltipLabel.isTimerRunning());
    EXPECT_EQ (bar.tooltipLabel.getTimerInterval(), 123);
}

// Only the component itself is asked; no tooltip, no client, no component or a modal block
// give an empty text.
TEST (TooltipComponent, GetTipFor)
{
    TooltipComponent line;
    juce::TextButton withTip, childWithoutTip;
    withTip.setTooltip ("Click to remove this device.");
    withTip.addAndMakeVisible (childWithoutTip);
    juce::Component notAClient;

    EXPECT_EQ (line.getTipFor (&withTip), "Click to remove this device.");
    EXPECT_EQ (line.getTipFor (&childWithoutTip), "");
    EXPECT_EQ (line.getTipFor (&notAClient), "");
    EXPECT_EQ (line.getTipFor (nullptr), "");

    juce::Component modal;
    modal.enterModalState (false);
    EXPECT_EQ (line.getTipFor (&withTip), "");
    modal.exitModalState (0);
    EXPECT_EQ (line.getTipFor (&withTip), "Click to remove this device.");
}

// A poll copies the tip of the component under the mouse, without a change notification, and
// empties the line when there is nothing (or nothing with a tip) under the mouse.
TEST (TooltipComponent, PollFollowsTheMouse)
{
    struct Counter : juce::Label::Listener
    {
        void labelTextChanged (juce::Label*) override { ++changes; }
        int changes = 0;
    } counter;

    TooltipComponent line;
    line.addListener (&counter);
    juce::TextButton a, b;
    a.setTooltip ("Opens plugin menu");
    juce::Component* under = &a;
    line.componentUnderMouse = [&under] { return under; };

    line.timerCallback();
    EXPECT_EQ (line.getText(), "Opens plugin menu");
    under = &b;
    line.timerCallback();
    EXPECT_EQ (line.getText(), "");
    under = &a;
    line.timerCallback();
    line.timerCallback();
    EXPECT_EQ (line.getText(), "Opens plugin menu");
    under = nullptr;
    line.timerCallback();
    EXPECT_EQ (line.getText(), "");
    EXPECT_EQ (counter.changes, 0);
    line.removeListener (&counter);
}

// Pixels: the information icon in theme colour 0 at alpha 0xe6, the grip only in the lower-right
// half of its fitted box, the rest of the bar untouched; the tooltip line draws nothing when empty.
TEST (TooltipPanel, IconsPaintedInTheirPlaces)
{
    TooltipPanel bar;
    bar.setBounds (0, 0, 1274, 21);
    const auto image = qxtest::snapshotOf (bar);

    int infoPixels = 0, strongest = 0;
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 1274; ++x)
        {
            const auto p = image.getPixelAt (x, y);
            if (p.getAlpha() == 0)
                continue;
            const bool inInfo = bar.infoLabel.getBounds().contains (x, y), inCorner = bar.cornerLabel.getBounds().contains (x, y);
            EXPECT_TRUE (inInfo || inCorner) << x << "," << y;
            if (inInfo)
            {
                ++infoPixels;
                strongest = juce::jmax (strongest, (int) p.getAlpha());
                if (p.getAlpha() == 0xe6)
                {
                    // Stored premultiplied: the colour comes back within a few steps.
                    EXPECT_NEAR (p.getRed(), 0xc0, 3) << x << "," << y;
                    EXPECT_NEAR (p.getGreen(), 0xc0, 3);
                    EXPECT_NEAR (p.getBlue(), 0xc0, 3);
                }
            }
        }
    EXPECT_GT (infoPixels, 40);
    EXPECT_EQ (strongest, 0xe6);

    // The grip: fitted into the label below its top 21 %; every painted pixel lies in the lower
    // right half of that box (allowing the anti-aliased rim), and its far corner is painted.
    const auto corner = bar.cornerLabel.getBounds().toFloat();
    const float h = corner.getHeight();
    auto grip = qx::icons::loadIcon (qx::icons::cornerSvgData);
    const auto box = grip.getBounds().transformedBy (
        qx::icons::fitTransform (grip, { corner.getX(), corner.getY() + 0.21f * h, corner.getWidth(), 0.79f * h }));
    int gripPixels = 0;
    for (int y = 0; y < 21; ++y)
        for (int x = (int) corner.getX(); x < (int) corner.getRight(); ++x)
        {
            if (image.getPixelAt (x, y).getAlpha() == 0)
                continue;
            ++gripPixels;
            const float u = ((float) x + 0.5f - box.getX()) / box.getWidth(), v = ((float) y + 0.5f - box.getY()) / box.getHeight();
            EXPECT_GT (u + v, 0.8f) << x << "," << y;
        }
    EXPECT_GT (gripPixels, 10);
}

// In the editor the bar stays enabled with master power off and shows the tip of the widget
// under the mouse.
TEST (TooltipPanel, ShowsTipsInTheEditor)
{
    qxtest::EditorFixture fx;
    auto& main = fx.waitForMainPanel();
    auto& line = main.tooltipPanel.tooltipLabel;
    line.componentUnderMouse = [&main] { return (juce::Component*) &main.menuPanel.saveButton; };
    fx.processor->apvts.getParameter ("Z_q")->setValueNotifyingHost (0.0f);
    ASSERT_TRUE (pumpUntil ([&] { return line.getText() == "Overwrites the existing preset"; }));
    EXPECT_TRUE (main.tooltipPanel.isEnabled());
}

// With a real pointer: moving over a widget with a tip shows it, moving over one without, or
// leaving the window, empties the line.
TEST (TooltipPanel, RealPointer)
{
    if (! qxtest::displayAvailable())
        GTEST_SKIP() << "needs a display (run under xvfb-run)";
    qxtest::EditorFixture fx (0.02, 1.0f);
    auto& main = fx.waitForMainPanel();
    auto& editor = *fx.editor;
    editor.addToDesktop (0);
    editor.setVisible (true);
    auto* peer = editor.getPeer();
    ASSERT_NE (peer, nullptr);
    auto& line = main.tooltipPanel.tooltipLabel;
    // The line follows the display server's pointer, which a loaded machine may take seconds to
    // report: each wait is long, and ends as soon as the line shows what it should.
    constexpr int waitMs = 20000;
    // The pointer itself is moved: the framework follows the real pointer's position.
    auto moveTo = [&] (juce::Point<float> p) {
        juce::Desktop::setMousePosition (editor.localPointToGlobal (p).roundToInt());
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p, juce::ModifierKeys(),
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                juce::Time::currentTimeMillis());
    };

    auto& save = main.menuPanel.saveButton;
    moveTo (editor.getLocalArea (&save, save.getLocalBounds()).getCentre().toFloat());
    ASSERT_TRUE (pumpUntil ([&] { return line.getText() == "Overwrites the existing preset"; }, waitMs));

    // The empty modulation section.
    moveTo (editor.getLocalArea (&main.modMainPanel, main.modMainPanel.getLocalBounds()).getCentre().toFloat());
    ASSERT_TRUE (pumpUntil ([&] { return line.getText().isEmpty(); }, waitMs));

    moveTo (editor.getLocalArea (&save, save.getLocalBounds()).getCentre().toFloat());
    ASSERT_TRUE (pumpUntil ([&] { return line.getText().isNotEmpty(); }, waitMs));
    // Outside the window: the corner of the screen farthest from it.
    const auto screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->totalArea;
    const auto outside = editor.getLocalPoint (nullptr, screen.getBottomRight() - juce::Point<int> (1, 1)).toFloat();
    if (! editor.getLocalBounds().toFloat().contains (outside))
    {
        moveTo (outside);
        EXPECT_TRUE (pumpUntil ([&] { return line.getText().isEmpty(); }, waitMs));
    }
    editor.removeFromDesktop();
}
} // namespace

#include <limits>

#include <gtest/gtest.h>

#include "core/MasterData.h"
#include "gui/EditorTestSupport.h"
#include "gui/widgets/MidiValPanel.h"
#include "gui/window/MenuTestSupport.h"

namespace
{
constexpr int midiId = 21100;
constexpr int valueKey = midiId * 100 + 50;

/** A monitor of 22 x 62 (area 1, 1, 20, 60) on a data model of its own. */
struct Monitor
{
    Monitor() { panel.setSize (22, 62); }

    void publish (float v) { data.srcDispVals.set (valueKey, v); }
    void setPolarity (int p) { data.srcFlags.set (midiId, p); }
    void tick() { panel.timerCallback (MidiValPanel::pollTimer); }

    juce::Rectangle<float> bar() const { return panel.bar.getPath().getBounds(); }
    juce::Rectangle<float> line() const { return panel.levelLine.getPath().getBounds(); }

    juce::UndoManager um;
    MasterData data { um };
    MidiValPanel panel { midiId, data };
};

const float nan = std::numeric_limits<float>::quiet_NaN();
const float inf = std::numeric_limits<float>::infinity();

struct Case
{
    const char* label;
    int polarity; // the polarity entry, or -99: none
    float value;
    juce::Rectangle<float> bar, line; // empty bar: none drawn
};

// Area (1, 1, 20, 60): half height 30.
const Case cases[] = {
    { "unipolar 1 fills the area, line on its top row", -99, 1.0f, { 1, 1, 20, 60 }, { 1, 1, 20, 1 } },
    { "unipolar 0 leaves no bar, line on the bottom edge", 0, 0.0f, {}, { 1, 61, 20, 1 } },
    { "unipolar 0.25", 0, 0.25f, { 1, 46, 20, 15 }, { 1, 46, 20, 1 } },
    { "bipolar 0.5 fills the upper half", 1, 0.5f, { 1, 1, 20, 30 }, { 1, 1, 20, 1 } },
    { "bipolar -0.5 fills the lower half, line on its last row", 1, -0.5f, { 1, 31, 20, 30 }, { 1, 60, 20, 1 } },
    { "bipolar 0 shows the middle line only", 1, 0.0f, {}, { 1, 30.5f, 20, 1 } },
    { "bipolar 0.25", 3, 0.25f, { 1, 16, 20, 15 }, { 1, 16, 20, 1 } },
    { "bipolar -0.25", 1, -0.25f, { 1, 31, 20, 15 }, { 1, 45, 20, 1 } },
    { "not a number draws as 0", 0, nan, {}, { 1, 61, 20, 1 } },
    { "huge draws full", 0, 1e9f, { 1, 1, 20, 60 }, { 1, 1, 20, 1 } },
    { "infinite below draws as 0", 0, -inf, {}, { 1, 61, 20, 1 } },
    { "bipolar huge draws the upper half", 1, 1e9f, { 1, 1, 20, 30 }, { 1, 1, 20, 1 } },
    { "bipolar not a number shows the middle line", 1, nan, {}, { 1, 30.5f, 20, 1 } },
    { "a negative polarity entry is unipolar", -5, 1.0f, { 1, 1, 20, 60 }, { 1, 1, 20, 1 } },
    { "the lowest int is unipolar", std::numeric_limits<int>::min(), 0.5f, { 1, 31, 20, 30 }, { 1, 31, 20, 1 } },
    { "the highest int is bipolar", std::numeric_limits<int>::max(), -0.5f, { 1, 31, 20, 30 }, { 1, 60, 20, 1 } },
};

class MidiValPanelDrawing : public ::testing::TestWithParam<Case>
{
};
} // namespace

// Each value is drawn as a bar and a one-pixel level line in the area (1, 1, w - 2, h - 2).
TEST_P (MidiValPanelDrawing, BarAndLevelLine)
{
    const auto& c = GetParam();
    Monitor m;
    if (c.polarity != -99)
        m.setPolarity (c.polarity);
    m.publish (c.value);
    m.tick();
    EXPECT_EQ (m.bar(), c.bar);
    EXPECT_EQ (m.line(), c.line);
}

INSTANTIATE_TEST_SUITE_P (MidiValPanel, MidiValPanelDrawing, ::testing::ValuesIn (cases),
                          [] (const ::testing::TestParamInfo<Case>& info) { return "case" + std::to_string (info.index); });

// Reading never inserts a key: without a published value nothing is drawn and the maps stay
// empty; with one, the polarity entry is still not created.
TEST (MidiValPanel, ReadsWithoutInsertingAndSkipsAMissingValue)
{
    Monitor m;
    m.tick();
    EXPECT_TRUE (m.panel.bar.getPath().isEmpty());
    EXPECT_TRUE (m.panel.levelLine.getPath().isEmpty());
    EXPECT_FALSE (m.data.srcDispVals.contains (valueKey));
    EXPECT_FALSE (m.data.srcFlags.contains (midiId));

    m.publish (0.0f); // a first value of 0 is drawn too
    m.tick();
    EXPECT_EQ (m.line(), juce::Rectangle<float> (1, 61, 20, 1));
    EXPECT_FALSE (m.data.srcFlags.contains (midiId));
}

// The same value again does not redraw; a new value, a new polarity or a new size does.
TEST (MidiValPanel, ARepeatedValueDoesNotRedraw)
{
    Monitor m;
    m.publish (0.5f);
    m.tick();
    const auto drawn = m.bar();
    ASSERT_FALSE (drawn.isEmpty());

    // Blank the drawables: only a redraw would fill them again.
    const auto blank = [&m] {
        m.panel.bar.setPath (juce::Path());
        m.panel.levelLine.setPath (juce::Path());
    };
    blank();
    m.publish (0.5f);
    m.tick();
    m.tick();
    EXPECT_TRUE (m.panel.bar.getPath().isEmpty());
    EXPECT_TRUE (m.panel.levelLine.getPath().isEmpty());

    m.publish (0.75f);
    m.tick();
    EXPECT_EQ (m.bar(), juce::Rectangle<float> (1, 16, 20, 45));

    blank();
    m.setPolarity (1);
    m.tick();
    EXPECT_EQ (m.bar(), juce::Rectangle<float> (1, 1, 20, 30)); // 0.75 bipolar: held to 0.5

    blank();
    m.panel.setSize (12, 32);
    m.tick();
    EXPECT_EQ (m.bar(), juce::Rectangle<float> (1, 1, 10, 15));

    // Values that draw the same (held to the range) count as repeats.
    blank();
    m.publish (9.0f);
    m.tick();
    EXPECT_TRUE (m.panel.bar.getPath().isEmpty());
}

// Zero and tiny sizes draw a defined, empty-area picture.
TEST (MidiValPanel, ZeroSizes)
{
    Monitor m;
    m.publish (0.6f);
    for (auto size : { juce::Point<int> (0, 0), juce::Point<int> (1, 1), juce::Point<int> (2, 40) })
    {
        m.panel.setSize (size.x, size.y);
        m.tick();
        EXPECT_EQ (m.line().getWidth(), 0.0f);
        EXPECT_LE (m.bar().getHeight(), (float) juce::jmax (0, size.y - 2));
        juce::Image image (juce::Image::ARGB, 4, 4, true);
        juce::Graphics g (image);
        m.panel.paintEntireComponent (g, false);
    }
}

// Off screen it never polls: only the once-a-second check runs, and it leaves the bar hidden.
TEST (MidiValPanel, OffScreenItDoesNotPoll)
{
    Monitor m;
    EXPECT_TRUE (m.panel.isTimerRunning (MidiValPanel::activityTimer));
    EXPECT_FALSE (m.panel.isTimerRunning (MidiValPanel::pollTimer));
    m.panel.timerCallback (MidiValPanel::activityTimer);
    EXPECT_FALSE (m.panel.isActive());
    EXPECT_FALSE (m.panel.isTimerRunning (MidiValPanel::pollTimer));
    EXPECT_FALSE (m.panel.bar.isVisible());
    EXPECT_TRUE (m.panel.levelLine.isVisible());
}

// On a real display: it polls only while showing and enabled with all its parents; the bar
// shows only once the second's check has found it so. Painted, the bar is theme colour 27 at
// alpha 0x40 and the line theme colour 27 brightened by 0.3.
TEST (MidiValPanel, PollsOnlyWhileShowingAndEnabled)
{
    if (! qxtest::displayAvailable())
        GTEST_SKIP() << "needs a display (run under xvfb-run)";
    Monitor m;
    juce::Component window, parent;
    window.setSize (100, 100);
    window.addAndMakeVisible (parent);
    parent.setBounds (0, 0, 100, 100);
    parent.addAndMakeVisible (m.panel);
    m.panel.setBounds (10, 10, 22, 62);
    EXPECT_FALSE (m.panel.isTimerRunning (MidiValPanel::pollTimer));

    window.addToDesktop (0);
    window.setVisible (true);
    m.panel.setVisible (false);
    m.panel.setVisible (true);
    EXPECT_TRUE (m.panel.isActive());
    EXPECT_TRUE (m.panel.isTimerRunning (MidiValPanel::pollTimer));
    EXPECT_FALSE (m.panel.bar.isVisible());
    m.panel.timerCallback (MidiValPanel::activityTimer);
    EXPECT_TRUE (m.panel.bar.isVisible());

    parent.setEnabled (false);
    EXPECT_FALSE (m.panel.isTimerRunning (MidiValPanel::pollTimer));
    parent.setEnabled (true);
    EXPECT_TRUE (m.panel.isTimerRunning (MidiValPanel::pollTimer));

    m.panel.setVisible (false);
    EXPECT_FALSE (m.panel.isTimerRunning (MidiValPanel::pollTimer));
    m.panel.setVisible (true);
    EXPECT_TRUE (m.panel.isTimerRunning (MidiValPanel::pollTimer));

    // A hidden parent tells the panel nothing: the second's check stops the polling.
    parent.setVisible (false);
    m.panel.timerCallback (MidiValPanel::activityTimer);
    EXPECT_FALSE (m.panel.isTimerRunning (MidiValPanel::pollTimer));
    EXPECT_FALSE (m.panel.bar.isVisible());
    parent.setVisible (true);
    m.panel.timerCallback (MidiValPanel::activityTimer);
    EXPECT_TRUE (m.panel.isTimerRunning (MidiValPanel::pollTimer));

    // The real poll draws the published value: unipolar 0.5, the lower half.
    m.publish (0.5f);
    ASSERT_TRUE (qxtest::pumpUntil ([&] { return ! m.bar().isEmpty(); }));
    const juce::SharedResourcePointer<QxZELMAR_ColorTheme> theme;
    const auto accent = theme->colours[27];
    const auto image = qxtest::snapshotOf (m.panel);
    const auto barPixel = image.getPixelAt (11, 50);
    EXPECT_EQ (barPixel.getAlpha(), 0x40);
    EXPECT_NEAR (barPixel.getRed(), accent.getRed(), 2);
    EXPECT_EQ (image.getPixelAt (11, 31), accent.brighter (0.3f));
    EXPECT_EQ (image.getPixelAt (11, 20).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (0, 50).getAlpha(), 0); // outside the area

    window.removeFromDesktop();
    parent.removeChildComponent (&m.panel);
}

#include <cmath>

#include "RoutingTestSupport.h"
#include "TestSignals.h"

using qxtest::pumpUntil;
using qxtest::RoutingProcessor;

namespace
{
/** The analyser area at its place in the strip: 734 x 150, handles 51 wide. */
struct AnalyserArea : public ::testing::Test
{
    AnalyserArea() { panel.setBounds (311, 11, 734, 150); }

    BandDivider& handle (int i) { return *panel.handles[(size_t) i]; }
    juce::Point<float> centreOf (int i) { return handle (i).getBounds().getCentre().toFloat(); }

    /** Drags handle i sideways by dx pixels (in several moves). */
    void dragBy (int i, float dx) { qxtest::dragAlong (handle (i), panel, centreOf (i), centreOf (i) + juce::Point<float> (dx, 0.0f)); }

    RoutingProcessor rp;
    AnalyzMainPanel panel { rp.apvts() };
};

// Every point of a path, in order.
std::vector<juce::Point<float>> pointsOf (const juce::Path& p)
{
    std::vector<juce::Point<float>> points;
    for (juce::Path::Iterator it (p); it.next();)
        if (it.elementType != juce::Path::Iterator::closePath)
            points.push_back ({ it.x1, it.y1 });
    return points;
}
} // namespace

//==============================================================================
TEST (BandDividerReadout, ShowsTwentyTimesAThousandToThePositionRoundedDown)
{
    struct Row
    {
        float position;
        const char* text;
    };
    for (const auto& row : { Row { 0.0f, "20" }, Row { 1.0f, "19999" }, Row { 0.3333f, "199" }, Row { 0.6666f, "1999" }, Row { 0.5f, "632" },
                             Row { -1.0f, "20" }, Row { 7.0f, "19999" }, Row { std::nanf (""), "20" },
                             Row { std::numeric_limits<float>::infinity(), "20" } })
        EXPECT_EQ (BandDivider::readoutText (row.position), row.text) << row.position;
}

TEST_F (AnalyserArea, HandlesSitOnTheirParametersWithTheirReadouts)
{
    EXPECT_EQ (handle (0).getBounds(), juce::Rectangle<int> (244 - 25, 0, 51, 150)); // int (0.3333 x 734) - 51 / 2
    EXPECT_EQ (handle (1).getBounds(), juce::Rectangle<int> (489 - 25, 0, 51, 150));
    EXPECT_EQ (handle (0).readoutString, "199");
    EXPECT_EQ (handle (1).readoutString, "1999");
    EXPECT_EQ (handle (2).readoutString, "20");
    EXPECT_EQ (panel.display.getBounds(), juce::Rectangle<int> (0, 0, 734, 150));

    // The knob is 12 % of the height, centred; the digits fit inside it, black on white.
    const auto knob = handle (0).knobArea;
    EXPECT_NEAR (knob.getY(), 66.0f, 1e-4f);
    EXPECT_NEAR (knob.getHeight(), 18.0f, 1e-4f);
    EXPECT_EQ (knob.getWidth(), 51.0f);
    const auto digits = handle (0).readout.getPath().getBounds();
    EXPECT_TRUE (juce::Rectangle<float> (0.0f, 70.6f, 51.0f, 8.8f).expanded (0.01f).contains (digits)) << digits.toString();
    EXPECT_GT (digits.getHeight(), 8.0f);
    const auto image = qxtest::snapshotOf (handle (0));
    EXPECT_EQ (image.getPixelAt (25, 20), juce::Colour (BandDivider::handleColour)); // the line
    EXPECT_EQ (image.getPixelAt (3, 75), juce::Colour (BandDivider::handleColour));  // the knob, left of the digits
    EXPECT_EQ (image.getPixelAt (10, 20).getAlpha(), 0);                              // beside the line
}

// The handles follow their parameters: automation moves the handle and its readout at once,
// without a load, and a value set from another thread arrives on the next message.
TEST_F (AnalyserArea, AutomationMovesTheHandleAndItsReadout)
{
    const auto before = rp.fingerprint();
    rp.param ("Z_d").setValueNotifyingHost (0.5f);
    EXPECT_FLOAT_EQ (handle (0).position, 0.5f);
    EXPECT_EQ (handle (0).getX(), 367 - 25);
    EXPECT_EQ (handle (0).readoutString, "632");
    EXPECT_NE (rp.fingerprint(), before);

    juce::Thread::launch ([&] { rp.param ("Z_e").setValueNotifyingHost (0.9f); });
    ASSERT_TRUE (pumpUntil ([&] { return handle (1).readoutString == BandDivider::readoutText (0.9f); }));
    EXPECT_EQ (handle (1).getX(), (int) (0.9f * 734.0f) - 25);

    // The editor's refresh after a load or an undo puts them where they already are.
    const auto x0 = handle (0).getBounds(), x1 = handle (1).getBounds();
    panel.updateHandlesFromParameters();
    EXPECT_EQ (handle (0).getBounds(), x0);
    EXPECT_EQ (handle (1).getBounds(), x1);
}

// A press and release without movement writes nothing: the host's value stays bit for bit and
// no gesture reaches the host.
TEST_F (AnalyserArea, AClickWritesNothing)
{
    rp.param ("Z_d").setValueNotifyingHost (0.41234567f);
    const auto bits = qxtest::bitsOf (rp.param ("Z_d").getValue());
    const auto before = rp.fingerprint();
    qxtest::GestureCounter gestures (rp.param ("Z_d"));

    const auto at = centreOf (0);
    handle (0).mouseDown (qxtest::pointerEvent (handle (0), panel, at, at));
    handle (0).mouseUp (qxtest::pointerEvent (handle (0), panel, at, at));
    // A drag event that does not move the handle writes nothing either.
    handle (0).mouseDown (qxtest::pointerEvent (handle (0), panel, at, at));
    handle (0).mouseDrag (qxtest::pointerEvent (handle (0), panel, at + juce::Point<float> (0.0f, 30.0f), at));
    handle (0).mouseUp (qxtest::pointerEvent (handle (0), panel, at + juce::Point<float> (0.0f, 30.0f), at));

    EXPECT_EQ (qxtest::bitsOf (rp.param ("Z_d").getValue()), bits);
    EXPECT_EQ (gestures.begins + gestures.ends + gestures.changes, 0);
    EXPECT_EQ (rp.fingerprint(), before);
    EXPECT_EQ (handle (0).getX(), (int) (0.41234567f * 734.0f) - 25);
}

// A drag is one gesture and one undo step; the parameter follows the handle's centre.
TEST_F (AnalyserArea, ADragIsOneGestureAndOneUndoStep)
{
    auto& um = rp.processor.undoManager;
    // Let the parameter tree settle before counting its undo steps.
    pumpUntil ([&] { return false; }, 100);
    um.clearUndoHistory();
    qxtest::GestureCounter gestures (rp.param ("Z_e"));
    const float before = rp.param ("Z_e").getValue();

    dragBy (1, 60.0f);
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (gestures.ends, 1);
    EXPECT_GT (gestures.changes, 1);
    EXPECT_EQ (handle (1).getX(), 464 + 60);
    const float expected = (float) (464 + 60 + 25) / 734.0f;
    EXPECT_FLOAT_EQ (rp.param ("Z_e").getValue(), expected);
    EXPECT_FLOAT_EQ (handle (1).position, expected);
    EXPECT_EQ (handle (1).readoutString, BandDivider::readoutText (expected));

    // The host parameters reach their tree on the state's own timer, inside the one step.
    ASSERT_TRUE (pumpUntil ([&] {
        const auto p = rp.apvts().state.getChildWithProperty ("id", "Z_e");
        return p.isValid() && std::abs ((float) p["value"] - expected) < 1e-6f;
    }));
    EXPECT_EQ (um.getUndoDescriptions().size(), 1);

    um.undo();
    EXPECT_FLOAT_EQ (rp.param ("Z_e").getValue(), before);
    EXPECT_EQ (handle (1).getX(), 464); // the handle follows the undo
}

// Handle 0 stops 4 px before handle 1, handle 1 4 px after handle 0 and at the right edge;
// dragging on the display between them changes nothing.
TEST_F (AnalyserArea, HandlesKeepTheirOrderAndStayInside)
{
    dragBy (0, 600.0f);
    EXPECT_EQ (handle (0).getRight() + AnalyzMainPanel::minHandleGap, handle (1).getX());
    EXPECT_FLOAT_EQ (rp.param ("Z_d").getValue(), (float) (handle (0).getX() + 25) / 734.0f);

    dragBy (1, -600.0f);
    EXPECT_EQ (handle (1).getX(), handle (0).getRight() + AnalyzMainPanel::minHandleGap);

    dragBy (1, 2000.0f);
    EXPECT_EQ (handle (1).getX(), 734 - 51);
    EXPECT_FLOAT_EQ (rp.param ("Z_e").getValue(), (float) (734 - 51 + 25) / 734.0f);

    dragBy (0, -2000.0f);
    EXPECT_EQ (handle (0).getX(), 0);

    const auto before = rp.fingerprint();
    const juce::Point<float> between ((float) handle (0).getRight() + 40.0f, 75.0f);
    qxtest::dragAlong (panel.display, panel, between, between + juce::Point<float> (100.0f, 0.0f));
    qxtest::dragAlong (panel, panel, between, between + juce::Point<float> (100.0f, 0.0f));
    EXPECT_EQ (rp.fingerprint(), before);
}

// Handle 2 has no parameter and stays hidden; even pressed and dragged, it writes nothing.
TEST_F (AnalyserArea, TheHiddenThirdHandleNeverWrites)
{
    panel.showHandles();
    EXPECT_TRUE (handle (0).isVisible());
    EXPECT_TRUE (handle (1).isVisible());
    EXPECT_FALSE (handle (2).isVisible());
    EXPECT_EQ (handle (2).getParameter(), nullptr);

    const auto before = rp.fingerprint();
    handle (2).setVisible (true);
    dragBy (2, 300.0f);
    handle (2).position = 0.7f;
    handle (2).writePosition();
    EXPECT_EQ (rp.fingerprint(), before);
}

// Disabling the panel, or a parent of it, hides both handles; enabling shows them again.
TEST_F (AnalyserArea, DisablingHidesBothHandles)
{
    juce::Component parent;
    parent.addAndMakeVisible (panel);
    panel.showHandles();

    panel.setEnabled (false);
    EXPECT_FALSE (handle (0).isVisible());
    EXPECT_FALSE (handle (1).isVisible());
    panel.setEnabled (true);
    EXPECT_TRUE (handle (0).isVisible());
    EXPECT_TRUE (handle (1).isVisible());

    parent.setEnabled (false);
    EXPECT_FALSE (handle (0).isVisible());
    EXPECT_FALSE (handle (1).isVisible());
    panel.showHandles(); // the delayed call of a strip that is off keeps them hidden
    EXPECT_FALSE (handle (0).isVisible());
    parent.setEnabled (true);
    EXPECT_TRUE (handle (0).isVisible());
    EXPECT_FALSE (handle (2).isVisible());
}

// Narrower than the handles: every bound stays at or above zero and positions stay in 0..1.
TEST_F (AnalyserArea, ZeroSizesLayOutAtZero)
{
    for (const auto size : { juce::Rectangle<int> (0, 0, 0, 0), juce::Rectangle<int> (0, 0, 5, 3) })
    {
        panel.setBounds (size);
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_GE (handle (i).getWidth(), 0);
            EXPECT_GE (handle (i).getHeight(), 0);
            EXPECT_TRUE (handle (i).knobArea.isFinite());
        }
        dragBy (0, 3.0f);
        EXPECT_GE (handle (0).position, 0.0f);
        EXPECT_LE (handle (0).position, 1.0f);
    }
}

//==============================================================================
namespace
{
constexpr int gridW = 734, gridH = 150;
}

// Magnitude 1 lies at the top and 1e-4 (-80 dB) at the bottom; 20 x 2^k Hz lies at k W / 10.
TEST (AnalyzDispPanelSpectrum, LevelsAndOctavesMapToTheArea)
{
    // 10 Hz per bin: bin 2^(k+1) is 20 x 2^k Hz.
    const double rate = 40960.0;
    const int fftSize = 4096, n = 2048;
    std::vector<float> mags ((size_t) n, 1.0e-4f);
    for (int k = 0; k < 10; ++k)
        mags[(size_t) (2 << k)] = k % 2 == 0 ? 1.0f : 0.01f;

    const juce::Rectangle<float> area (0.0f, 0.0f, (float) gridW, (float) gridH);
    const auto points = pointsOf (AnalyzDispPanel::spectrumShape (mags.data(), n, rate, fftSize, area));
    // The highest point drawn at x (bin 0 shares the left edge with 20 Hz).
    const auto pointAt = [&points] (float x) {
        juce::Point<float> best (-1.0f, 1.0e9f);
        for (auto& p : points)
            if (std::abs (p.x - x) < 1e-3f && p.y < best.y)
                best = p;
        return best;
    };
    for (int k = 0; k < 10; ++k)
    {
        const auto p = pointAt ((float) k * gridW / 10.0f);
        EXPECT_NEAR (p.x, (float) k * gridW / 10.0f, 1e-3f) << k;
        EXPECT_NEAR (p.y, k % 2 == 0 ? 0.0f : 0.5f * gridH, 1e-3f) << k; // -40 dB halfway
    }
    EXPECT_NEAR (pointAt ((float) (std::log2 (1.5) * gridW / 10.0)).y, (float) gridH, 1e-3f); // 30 Hz at -80 dB
    // Bin 0 (no frequency) starts the curve at the left edge; the shape closes along the bottom.
    EXPECT_NEAR (points[0].x, 0.0f, 1e-6f);
    ASSERT_GE (points.size(), 4u);
    EXPECT_EQ (points[points.size() - 3], juce::Point<float> ((float) gridW, (float) gridH));
    EXPECT_EQ (points[points.size() - 2], juce::Point<float> (0.0f, (float) gridH));

    // Where bins crowd into one pixel column, only the column's highest and lowest points stay:
    // far fewer points, the same extremes.
    EXPECT_LT (points.size(), (size_t) n / 2);
    for (int column = 500; column < 700; column += 37)
    {
        float top = 1.0e9f, bottom = -1.0e9f;
        for (auto& p : points)
            if ((int) std::floor (p.x) == column)
            {
                top = juce::jmin (top, p.y);
                bottom = juce::jmax (bottom, p.y);
            }
        EXPECT_NEAR (bottom, (float) gridH, 1e-3f) << column; // every column holds -80 dB bins
    }
}

// Bins that are not positive finite numbers lie at the bottom; louder than 0 dB at the top; a
// rate or size that is not usable, or no bins, draws nothing.
TEST (AnalyzDispPanelSpectrum, BadInputDrawsDefined)
{
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<float> bad { std::nanf (""), inf, -inf, -0.5f, 0.0f, 1.0e-30f, 1.0e30f, 4.0f };
    const juce::Rectangle<float> area (0.0f, 0.0f, 100.0f, 80.0f);
    const auto points = pointsOf (AnalyzDispPanel::spectrumShape (bad.data(), (int) bad.size(), 48000.0, 4096, area));
    ASSERT_EQ (points.size(), bad.size() + 3);
    for (size_t i = 0; i < bad.size(); ++i)
    {
        EXPECT_TRUE (std::isfinite (points[i].x) && std::isfinite (points[i].y)) << i;
        EXPECT_FLOAT_EQ (points[i].y, i < 6 ? 80.0f : 0.0f) << i;
    }

    for (double rate : { 0.0, -48000.0, (double) std::nanf (""), (double) inf })
        EXPECT_TRUE (AnalyzDispPanel::spectrumShape (bad.data(), (int) bad.size(), rate, 4096, area).isEmpty()) << rate;
    EXPECT_TRUE (AnalyzDispPanel::spectrumShape (bad.data(), 0, 48000.0, 4096, area).isEmpty());
    EXPECT_TRUE (AnalyzDispPanel::spectrumShape (nullptr, 8, 48000.0, 4096, area).isEmpty());
    EXPECT_TRUE (AnalyzDispPanel::spectrumShape (bad.data(), 8, 48000.0, 0, area).isEmpty());
    EXPECT_TRUE (AnalyzDispPanel::spectrumShape (bad.data(), 8, 48000.0, 4096, {}).isEmpty());

    // The display with such input paints without fault, its paths empty or finite.
    RoutingProcessor rp;
    AnalyzDispPanel display (rp.apvts());
    display.setBounds (0, 0, 100, 80);
    display.setSpectrum (bad.data(), (int) bad.size(), 0.0, 4096);
    EXPECT_TRUE (display.spectrumFill.getPath().isEmpty());
    display.setSpectrum (bad.data(), (int) bad.size(), 48000.0, 4096);
    EXPECT_TRUE (display.spectrumOutline.getPath().getBounds().isFinite());
    EXPECT_TRUE (qxtest::snapshotOf (display).isValid());
}

// The grid: the frame colour, a one-pixel border, lines at the decades, and its size follows
// the pixel scale it is made for.
TEST (AnalyzDispPanelGrid, IsDrawnOncePerSizeAtItsScale)
{
    juce::SharedResourcePointer<QxZELMAR_ColorTheme> theme;
    const auto image = AnalyzDispPanel::makeGridImage (gridW, gridH, 1.0f, theme->colours[2]);
    EXPECT_EQ (image.getWidth(), gridW);
    EXPECT_EQ (image.getHeight(), gridH);
    EXPECT_EQ (image.getPixelAt (0, 40), juce::Colour (0xff353535));
    EXPECT_EQ (image.getPixelAt (gridW - 1, 40), juce::Colour (0xff353535));
    // Between the 200 and 300 Hz lines, off every horizontal line: the frame colour.
    const int xq = (int) std::round (AnalyzDispPanel::gridX (245.0f, (float) gridW));
    EXPECT_EQ (image.getPixelAt (xq, 30), theme->colours[2]);
    // The 1 kHz line is lighter than the frame.
    const int x1k = (int) std::floor (AnalyzDispPanel::gridX (1000.0f, (float) gridW));
    EXPECT_GT (image.getPixelAt (x1k, 30).getBrightness(), theme->colours[2].getBrightness());

    const auto big = AnalyzDispPanel::makeGridImage (gridW, gridH, 4.0f, theme->colours[2]);
    EXPECT_EQ (big.getWidth(), 4 * gridW);
    EXPECT_EQ (big.getHeight(), 4 * gridH);
    EXPECT_EQ (AnalyzDispPanel::makeGridImage (0, 0, 1.0f, theme->colours[2]).getWidth(), 1);
    EXPECT_EQ (AnalyzDispPanel::makeGridImage (10, 10, std::nanf (""), theme->colours[2]).getWidth(), 10);

    // Headless there is no screen to ask: the display builds its grid at scale 1.
    RoutingProcessor rp;
    AnalyzDispPanel display (rp.apvts());
    display.setBounds (0, 0, gridW, gridH);
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        EXPECT_FLOAT_EQ (display.backgroundScale, 1.0f);
    EXPECT_EQ (display.background.getWidth(), juce::roundToInt (gridW * display.backgroundScale));
}

// Each spectrum the analyser publishes is drawn once, however often the display polls.
TEST (AnalyzDispPanelSpectrum, EachPublishedSpectrumIsDrawnOnce)
{
    qxtest::EditorFixture fx;
    auto& display = fx.waitForMainPanel (true).routingPanel.analyzPanel.display;
    ASSERT_TRUE (pumpUntil ([&] { return display.isTimerRunning(); }));

    auto& analyser = fx.processor->analyser;
    analyser.setupAnalyser (48000.0, false); // no thread: frames are analysed here, one by one
    pumpUntil ([] { return false; }, 100);
    const int start = display.numSpectraDrawn;

    const auto tone = qxtest::sine (1000.0, 48000.0, Analyser<float>::fftLen, 0.5f);
    const float* channels[] = { tone.data() };
    analyser.addAudioData (channels, 1, (int) tone.size());
    ASSERT_EQ (analyser.analysePending(), 1);
    pumpUntil ([] { return false; }, 200); // six polls and more
    EXPECT_EQ (display.numSpectraDrawn, start + 1);
    EXPECT_FALSE (display.spectrumFill.getPath().isEmpty());

    analyser.addAudioData (channels, 1, Analyser<float>::fftLen / 2);
    ASSERT_EQ (analyser.analysePending(), 1);
    pumpUntil ([] { return false; }, 200);
    EXPECT_EQ (display.numSpectraDrawn, start + 2);
}

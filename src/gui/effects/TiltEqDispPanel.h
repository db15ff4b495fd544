#pragma once

#include <array>
#include <optional>

#include "platform/QxFrameAnimator.h"
#include "gui/widgets/QxPathLayers.h"

class MasterData;

/** What the tilt EQ display needs of its panel: the "Center" and "Tilt" knobs a click or drag
    sets, and the start of a gesture (one undo step per drag). */
class TiltEqDispOwner
{
public:
    virtual ~TiltEqDispOwner() = default;
    virtual juce::Slider* tiltDispCentreKnob() = 0;
    virtual juce::Slider* tiltDispTiltKnob() = 0;
    virtual void tiltDispGestureStarted() {}
};

/** The response display of the tilt EQ: a frequency/level grid, the response the unit publishes
    (80 values over 20 Hz x 1050^(i/79), +-12.9 dB over 0.9 of the height), and a position circle
    at the centre (x) and tilt (y) the unit reports, a ring that turns into a disc under the mouse.
    A click or drag anywhere sets "Center" and "Tilt".

    It reads the published data on the message thread into its own buffer and writes only the
    new-curve flag (unit id x 100 + 50, back to 0). Message thread only. */
class TiltEqDispPanel : public juce::Component,
                        private juce::Timer,
                        public juce::AsyncUpdater
{
public:
    TiltEqDispPanel (int unitId, MasterData& masterData);
    ~TiltEqDispPanel() override;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void enablementChanged() override;
    void resized() override;
    void handleAsyncUpdate() override;

    /** Takes a new curve when the unit flagged one, while the display may show live data;
        returns whether it redrew. */
    bool refreshCurve();

    /** Rebuilds the circle at the published centre and tilt. */
    void drawPosCircle();

    /** The curve's y of a linear magnitude on a plot of height H: +12.9 dB at 0.05 H, 0 dB at
        0.5 H, -12.9 dB at 0.95 H; 0, negative and not finite at -100 dB. */
    static float levelY (double magnitude, float plotHeight) noexcept;

    /** The curve through n values on a plot of W x H, 0.013 W apart, continued 0.1 W past the
        last point (the segment (0, 0) to (0.1 W, 0) for none). Not stroked. */
    static juce::Path curvePath (const double* values, int n, float plotWidth, float plotHeight);

    /** A mouse point as (centre, tilt) values on a display of w x h, held to 0..1 (none for an
        empty display). */
    static std::optional<juce::Point<float>> pointToValues (juce::Point<float> p, float w, float h) noexcept;

    static constexpr int maxPoints = 80, checkIntervalMs = 800;
    static constexpr juce::uint32 backColour = 0xff161616, minorColour = 0xff3a3a3a, majorColour = 0xff3c3c3c, outlineColour = 0xff000000,
                                  curveColour = 0xffa0a0a0, circleColour = 0xfffaca55;

    const int unitId, keyBase;
    MasterData& masterData;

    QxStaticPath background, minorGrid, majorGrid, outline;
    QxLivePath curve, circle;
    juce::Path curveScratch, circleScratch, ellipseScratch; // reused: a frame allocates nothing of ours
    QxFrameAnimator anim;

    float circleSize = 0.0f, thickness = 1.0f;
    juce::Point<float> circleCorner, lastMouse;
    bool hover = false, pressed = false;
    std::array<double, maxPoints> values {};
    int numValues = 0;
    int rebuilds = 0;

private:
    void timerCallback() override;
    void rebuildCurve();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TiltEqDispPanel)
};

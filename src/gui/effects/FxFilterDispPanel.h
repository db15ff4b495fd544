#pragma once

#include <array>

#include "gui/widgets/QxGuiBase.h"
#include "platform/QxFrameAnimator.h"
#include "gui/widgets/QxPathLayers.h"

class MasterData;

/** What a filter response display needs of the panel that holds it: the two knobs its handle
    stands for, and how the first knob's value maps to a position on the display's frequency
    axis (20 Hz .. 22 kHz, logarithmic, 0 .. 1). The biquad and ladder panels place their cutoff
    on the axis as it stands; the filter delay panel maps its centre through the frequency the
    unit plays. */
class FxFilterDispOwner
{
public:
    virtual ~FxFilterDispOwner() = default;

    /** The knob the handle's x sets (cutoff or centre frequency). */
    virtual juce::Slider* filterDispFirstKnob() = 0;
    /** The knob the handle's y sets (Q or width). */
    virtual juce::Slider* filterDispSecondKnob() = 0;

    /** Axis position 0..1 of a first-knob value. */
    virtual float firstKnobToAxis (float value) const { return value; }
    /** The first-knob value at an axis position (the inverse, held to 0..1). */
    virtual float axisToFirstKnob (float axis) const { return juce::jlimit (0.0f, 1.0f, axis); }
};

/** The small response display of the filter delay, biquad and ladder panels: the magnitude
    response of the biquad section the unit's engine publishes, over 20 Hz .. 22 kHz, a handle at
    the two unmodulated knob values the engine publishes, and a click or drag anywhere that sets
    both knobs.

    It reads the published coefficients and flags through MasterData's lock-free maps and writes
    only the new-data flag (unit id x 100 + 50, back to 0 after drawing). While it is showing and
    enabled, a check every 600 ms keeps a frame animator running that rebuilds the curve when the
    engine flagged new data; otherwise the animator is stopped. Message thread only. */
class FxFilterDispPanel : public QxGuiBase,
                          public juce::MultiTimer,
                          public juce::AsyncUpdater
{
public:
    FxFilterDispPanel (int unitId, MasterData& masterData);
    ~FxFilterDispPanel() override;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override {}
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void enablementChanged() override;
    void resized() override;
    void timerCallback (int timerId) override;
    void handleAsyncUpdate() override;

    /** Rebuilds the curve from the published coefficients when the engine flagged new data
        (and clears the flag); returns whether it rebuilt. */
    bool createPath();

    /** Rebuilds the handle at the published knob values. */
    void drawPosCircle();

    /** The panel whose knobs the display sets, nullptr outside one. */
    FxFilterDispOwner* findOwner() const;

    //==============================================================================
    // The geometry, as pure functions.

    /** The curve's y for a linear magnitude m on a plot of height H (the display's height less
        2): the level in dB floored at -24 (also for m not finite), limited to about +18.4 dB,
        scaled by 0.75 for the filter delay (type 12) and 0.58332 otherwise. */
    static float curveY (double magnitude, int unitType, float plotHeight) noexcept;

    /** Stroke thickness at a display height: 1 below 40 pixels, else 0.025 h up to 2. */
    static float strokeFor (float height) noexcept;

    /** The handle's hit rectangle for axis position x (0..1) and second value v (0..1) on a
        display of w x h: a square of 0.12 h around (x w, (1 - v) h). */
    static juce::Rectangle<float> handleRect (float axisX, float value2, float w, float h) noexcept;

    /** A drag point on a display of w x h as axis position and second value, each held to 0..1
        (x from the left, the second value from the bottom). */
    static juce::Point<float> dragToValues (juce::Point<float> p, float w, float h) noexcept;

    /** |H| of the section b0 b1 b2 / a0 a1 a2 (divided by a0; a0 = 0 gives silence) at f Hz for
        a sample rate; 0 for anything not finite. */
    static double magnitudeAt (const std::array<float, 6>& c, double hz, double sampleRate) noexcept;

    /** Frequency of axis position x: 20 Hz x 1100^x. */
    static double axisHz (double x) noexcept;

    static constexpr int numPoints = 96;
    static constexpr double evalRate = 44100.0; // the rate the engines design the section for
    static constexpr int checkTimerId = 2, checkIntervalMs = 600;
    static constexpr juce::uint32 zeroLineColour = 0xff555555, curveColour = 0xffc0c0c0, handleColour = 0xfffaca55;

    const int unitType, unitId, keyBase;
    MasterData& masterData;

    QxStaticPath zeroLine;
    QxLivePath curve, handle; // the handle sits on the curve: live too, painted over it
    juce::Path lineScratch, curveScratch; // reused: a frame allocates nothing of ours
    QxFrameAnimator anim;

    std::array<double, numPoints> frequencies {}, magnitudes {};
    std::array<float, 6> coefficients {};
    float stroke = 1.0f;
    juce::Rectangle<float> handleArea, plotArea;
    juce::Point<float> dragPoint;
    bool hover = false, pressed = false;
    int rebuilds = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FxFilterDispPanel)
};

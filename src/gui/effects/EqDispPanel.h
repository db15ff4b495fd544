#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "EqPosComp.h"
#include "platform/QxFrameAnimator.h"
#include "gui/widgets/QxPathLayers.h"

class MasterData;

/** What the three-band EQ display needs of its panel: the gain and frequency knob of each band,
    which a handle drag sets, and the start of a drag gesture (one undo step per drag). */
class EqDispOwner
{
public:
    virtual ~EqDispOwner() = default;
    virtual juce::Slider* bandGainKnob (int band) = 0;
    virtual juce::Slider* bandFreqKnob (int band) = 0;
    virtual void eqDragStarted() {}
};

/** The response display of the three-band EQ: a fixed frequency/level grid, the combined
    magnitude response the unit publishes (80 values over 20 Hz x 1100^(i/80), +-12 dB over the
    height), and the three band handles "L", "M", "H", each held to its band's region.

    It reads the published curve on the message thread into its own buffer and writes only the
    new-curve flag (unit id x 100 + 50, back to 0). A drag step reaches the knobs 10 ms after the
    last movement or the release; a press and release without a move writes nothing, and a
    region no larger than the handle writes nothing. Message thread only. */
class EqDispPanel : public juce::Component,
                    public juce::MultiTimer,
                    public juce::AsyncUpdater
{
public:
    EqDispPanel (int unitId, MasterData& masterData);
    ~EqDispPanel() override;

    void mouseDown (const juce::MouseEvent&) override { draggedBand = -1; }
    void enablementChanged() override;
    void resized() override;
    void timerCallback (int timerId) override;
    void handleAsyncUpdate() override;

    /** Redraws the curve when the unit flagged a new one or a redraw was requested, while the
        display may show live data; returns whether it redrew. */
    bool createPath();

    // The drag, called by the handles.
    void beginHandleDrag (EqPosComp& handle, const juce::MouseEvent& e);
    void dragHandle (EqPosComp& handle, const juce::MouseEvent& e);
    void endHandleDrag (EqPosComp& handle);

    /** Places the handle of a band from its gain and frequency values (0..1). */
    void placeHandle (int band, double gain, double freq);

    //==============================================================================
    // The geometry, as pure functions.

    /** The curve's y of a linear magnitude: H (1 - (d + 12) / 24), d the level in dB floored at
        -100 (also for 0, negative or not finite). */
    static float levelY (double magnitude, float plotHeight) noexcept;

    /** The curve through n values on a plot of W x H, continued 0.1 W past the last point (the
        segment (0, 0) to (0.1 W, 0) for none). Not stroked. */
    static juce::Path curvePath (const double* values, int n, float plotWidth, float plotHeight);

    /** The regions of the bands L, M, H on a display of w x h. */
    static std::array<juce::Rectangle<int>, 3> regionsFor (int w, int h) noexcept;

    /** Where the handle of values g (gain) and f (frequency) stands in a region. */
    static juce::Rectangle<int> handleBounds (juce::Rectangle<int> region, double gain, double freq) noexcept;

    /** The gain and frequency values (x gain, y frequency) of a handle's top-left corner in a
        region; none when the region is no larger than the handle. */
    static std::optional<juce::Point<float>> dragValues (juce::Point<int> topLeft, juce::Rectangle<int> region, int size) noexcept;

    /** The grid's column fractions (20 Hz .. 20 kHz, logarithmic) and which are major. */
    static const std::array<float, 25> gridFractions;
    static bool isMajorColumn (size_t index) noexcept { return index == 6 || index == 15 || index == 24; }

    static constexpr int maxPoints = 80;
    static constexpr int checkTimerId = 1, checkIntervalMs = 800, dragTimerId = 2, dragDelayMs = 10, startDelayMs = 1000;
    static constexpr juce::uint32 frameColour = 0x3bffffff, minorColour = 0x33ffffff, majorColour = 0x42ffffff, centreColour = 0x59ffffff,
                                  curveColour = 0xe6f7f6fb;

    const int unitId, keyBase;
    MasterData& masterData;

    QxStaticPath frame, minorColumns, majorColumns, centreLine;
    QxLivePath curve;
    juce::Path curveScratch; // reused: a new curve allocates nothing of ours
    std::array<std::unique_ptr<EqPosComp>, 3> bandHandles;
    std::array<juce::Rectangle<int>, 3> bandRegions;
    EqPosComp* draggedHandle = nullptr;
    int draggedBand = 0;
    bool redrawRequested = false;
    bool movedSinceDown = false;
    QxFrameAnimator anim;

    std::array<double, maxPoints> values {};
    int numValues = 0;
    int rebuilds = 0;

private:
    juce::ComponentDragger dragger;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EqDispPanel)
};

#pragma once

#include <optional>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "platform/QxFrameAnimator.h"
#include "gui/widgets/QxPathLayers.h"

class MasterData;
class RackPanelBase;

/** What the compressor and gate displays share: on a grid, the static transfer curve for the
    threshold and ratio the panel pushes in, a dashed crosshair through the curve's knee, a dot
    riding on the curve at the unit's current level and a bar, hanging from the top of its frame,
    for the current gain reduction.

    The level comes from the history the unit's engine publishes under its unit id in
    MasterData::dispCurves, the reduction from unit id x 100 + 50 in dispVals. The display reads
    both into its own preallocated buffer on the message thread and writes nothing to the maps.
    Values that are not finite, negative or out of range are held to a finite, clamped drawing.

    Everything shown is held in five drawable children (grid, curve, bar, crosshair, dot) whose
    paths are replaced; the display has no paint() of its own. Message thread only. */
class DynDispPanel : public juce::Component,
                     public juce::MultiTimer
{
public:
    /** The rectangles of a display of a given size. */
    struct Geometry
    {
        juce::Rectangle<float> plot, dot, barFrame, barArea;
        float thickness = 1.0f, margin = 0.0f;
    };

    /** How the twins differ in their reading of the engine and in their layout. */
    struct Kind
    {
        float barFactor;     // share of the plot's width taken by the bar
        float dbSpan;        // dB from -60 dB to the right end of the level axis
        int historyCapacity; // doubles read from the published history
        bool takeLargest;    // largest entry (and a smooth fall) or smallest entry
    };

    DynDispPanel (int unitId, RackPanelBase* owner, MasterData& masterData, const Kind& kind);
    ~DynDispPanel() override;

    /** Stores the threshold and ratio (0..1 each, held to it; not finite counts as 0) and
        rebuilds the transfer curve and the crosshair with the rectangles of the last layout. */
    void setThreshAndRatio (float threshold, float ratio);

    /** Reads the published history and reduction; when the level or the reduction moved,
        stores them and returns true (the dot and bar need a redraw). */
    bool readEngine();

    /** Rebuilds the level dot and the reduction bar from the cached level and reduction. */
    void redrawDotAndBar();

    /** Sets the cached level and reduction to 0 and empties the dot and the bar. */
    void clearLevel();

    /** Whether the display may refresh now: showing, enabled up its parents and its panel not
        folded (the showing-and-enabled part can be decided by tests, see QxFrameAnimator). */
    bool mayRun() const;

    void resized() override;

    //==============================================================================
    // The geometry and the level mapping, as pure functions.

    /** The rectangles at width w and height h with a bar factor k. */
    static Geometry geometryFor (float w, float h, float barFactor) noexcept;

    /** Position 0..1 of a linear level on an axis from -60 dB to -60 + dbSpan dB (-100 dB floor,
        a level not finite or not positive at 0, clamped to 1 at the right). */
    static float levelPosition (float level, float dbSpan) noexcept;

    /** The smooth fall of the compressor's level: a lower value moves a tenth of the way down,
        a higher one is taken at once. */
    static float fall (float picked, float cached) noexcept;

    /** The next reduction: the mean of the published value (held to 0..1, 0 when not finite)
        and the cached one. */
    static float nextReduction (float published, float cached) noexcept;

    /** The level read from a history: its largest (or smallest) finite entry, clamped to
        0..1000; nothing for a history without a finite entry. */
    static std::optional<float> pickLevel (const double* values, int n, bool largest) noexcept;

    //==============================================================================
    /** Slope of the curve's second segment for a ratio control 0..1. */
    virtual float slopeFor (float ratio) const = 0;

    /** The two segment end points after the knee, for the stored threshold and slope: the
        curve's start and the second segment's end. */
    virtual std::pair<juce::Point<float>, juce::Point<float>> curveEnds (juce::Point<float> knee) const = 0;

    /** The dot's centre for an axis position x0 > 0 of the level. */
    virtual juce::Point<float> dotCentre (float x0) const = 0;

    /** One frame of the animator (the compressor's refresh); returns whether to go on. */
    virtual bool onFrame() { return false; }

    /** The knee: the threshold on the plot (half a stroke to the left). */
    juce::Point<float> kneePoint() const noexcept;

    const Kind kind;
    const int unitId, keyBase;
    RackPanelBase* const owner;
    MasterData& masterData;

    QxStaticPath grid, curve;
    QxLivePath bar;
    QxStaticPath cross;
    QxLivePath dot;
    juce::Path dotScratch, barScratch; // reused: a frame allocates nothing
    Geometry geo;
    float threshold = 0.0f, slope = 1.0f;
    float cachedLevel = 0.0f, cachedReduction = 0.0f;
    std::vector<double> history; // sized once; historyLength entries are valid
    int historyLength = 0;
    bool redrawFlag = false, hasCurve = false;
    int numReads = 0, numRedraws = 0, numCurveBuilds = 0;

    /** Frames of the compressor display; the gate display uses only its showing check. */
    QxFrameAnimator anim;

    static constexpr juce::uint32 gridColour = 0xff505050, curveColour = 0xffd0d0d0, barColour = 0xffa0a0a0,
                                  crossColour = 0xffcccccc, dotColour = 0xffffffff;
    static constexpr int layoutTimer = 0, checkTimer = 4, checkIntervalMs = 1000;

protected:
    void buildGrid();
    void buildCurve();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DynDispPanel)
};

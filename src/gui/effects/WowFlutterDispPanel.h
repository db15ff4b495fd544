#pragma once

#include <array>

#include "gui/widgets/QxGuiBase.h"
#include "platform/QxFrameAnimator.h"
#include "gui/widgets/QxPathLayers.h"

class MasterData;

/** What a wow/flutter display reads of the panel that holds it: the current positions (0..1)
    of its "Wow Dep", "Fltr Spd" and "Fltr Dep" knobs. The wow speed does not change the picture. */
class WowFlutterDispOwner
{
public:
    virtual ~WowFlutterDispOwner() = default;

    struct Shape
    {
        float wowDepth = 0.0f, flutterSpeed = 0.0f, flutterDepth = 0.0f;
    };
    virtual Shape wowFlutterShape() const = 0;
};

/** What wow and flutter do to the tape speed: one period of the slow wow wave across the width,
    bent by the faster flutter wave, and a white dot riding the curve at the live wow phase that
    the unit's engine publishes (unit id x 100 + 50, 0..1, every block).

    The curve is rebuilt when the owner asks (a knob, undo, redo) and on resize; while the display
    is disabled or has no width it is empty and retried every 200 ms. The dot is refreshed once
    per display frame by a frame animator that runs only while the display is showing and
    enabled (checked every 500 ms, from 300 ms after construction, and at once when its
    visibility or parents change); it is rebuilt only when the phase changed. Message thread
    only: the phase is read from MasterData's lock-free map, the circle computed in place. */
class WowFlutterDispPanel : public QxGuiBase,
                            public juce::MultiTimer
{
public:
    /** The colour argument is not used: the display draws in its own grey. */
    WowFlutterDispPanel (MasterData& masterData, int unitId, juce::Colour unused = {});
    ~WowFlutterDispPanel() override;

    void visibilityChanged() override;
    void parentHierarchyChanged() override;
    void enablementChanged() override;
    void resized() override;
    void timerCallback (int timerId) override;

    /** Rebuilds the curve from the owner's knobs; returns whether it drew one (false: emptied,
        and retried in 200 ms). */
    bool updatePath();

    /** Moves the dot to the published phase; returns whether it rebuilt the dot. */
    bool updatePosPath();

    /** Starts the frame animator while the display may animate, stops it otherwise. */
    void checkAnimation();

    /** The owning panel, nullptr outside one. */
    WowFlutterDispOwner* findOwner() const;

    //==============================================================================
    // The geometry, as pure functions.
    static constexpr int tableSize = 128;
    using Table = std::array<float, tableSize>;

    /** The curve's area on a display of w x h (the width less 2, margins of 2 % and 12 %, at
        least 1 pixel each) and the dot's radius (a tenth of the area's height, held to 1..20). */
    struct Geometry
    {
        juce::Rectangle<float> area;
        float dotRadius = 1.0f;
    };
    static Geometry geometryFor (float width, float height) noexcept;

    /** The rational approximation of e^x the curve uses (Pade 4/4). */
    static float padeExp (float x) noexcept;

    /** Flutter cycles across the width at a flutter speed s (0..1): 6.3333 .. about 33.3. */
    static float flutterCycles (float flutterSpeed) noexcept;

    /** The curve's height (0..1) at each of the 128 steps, for wow depth a, flutter speed s and
        flutter depth d; the polyline through them over an area when `line` is given. Values
        that are not finite read 0. */
    static void buildCurve (float wowDepth, float flutterSpeed, float flutterDepth, Table& table, juce::Rectangle<float> area = {},
                            juce::Path* line = nullptr);

    /** The table step for a phase: int (128 p) held to 0..127 (not finite: 0). */
    static int tableIndex (float phase) noexcept;

    /** The dot's outline: a circle of radius r around (cx, cy), as points every 0.05 radians
        from the top, closed. */
    static juce::Path dotPath (float cx, float cy, float radius);

    /** The same into a path given (its storage kept). */
    static void dotPath (float cx, float cy, float radius, juce::Path& out);

    static constexpr int checkTimerId = 2, retryTimerId = 3;
    static constexpr int checkIntervalMs = 500, retryDelayMs = 200, startDelayMs = 300;
    static constexpr juce::uint32 displayColour = 0xffb0b0b0, dotColour = 0xffffffff;
    static constexpr float strokeWidth = 1.5f, cornerRadius = 256.0f;

    const int unitId, phaseKey;
    MasterData& masterData;

    QxStaticPath curve;
    QxLivePath dot;
    juce::Path dotScratch; // reused: a frame allocates nothing
    QxFrameAnimator anim;

    Geometry geometry;
    Table table {};
    float lastPhase = 0.0f;
    int curveBuilds = 0, dotBuilds = 0;

private:
    /** The dot at a phase on the present curve (empty for a phase below 0). */
    void placeDot (float phase);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WowFlutterDispPanel)
};

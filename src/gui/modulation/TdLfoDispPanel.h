#pragma once

#include <array>

#include "gui/widgets/QxGuiBase.h"
#include "platform/QxFrameAnimator.h"
#include "gui/widgets/QxPathLayers.h"

class Mod_TdLfoPanel;
class MasterData;

/** The square display of a 2-D LFO: the closed figure its point travels, as the figure selector,
    Shape and Size make it, and a dot at the point's place, which the engine publishes under
    unit id x 100 + 50 (X) and + 51 (Y), each -1..1.

    The figure comes from the engine's own formula (QxTwodLfoEngine::figurePoint) at 101 phases
    with the knobs' base values, so the dot runs on the line while nothing modulates Shape and
    Size; it is rebuilt on setting, size and enablement changes. The dot is moved once per frame
    while the display is on screen and enabled (a per-frame animator, checked on visibility,
    hierarchy and enablement changes and by a watchdog). Values outside -1..1 are drawn at the
    edge; a frame whose values are no numbers leaves the dot where it was. Message thread only. */
class TdLfoDispPanel : public QxGuiBase,
                       public juce::MultiTimer
{
public:
    TdLfoDispPanel (int unitId, MasterData& masterData, Mod_TdLfoPanel& owner);
    ~TdLfoDispPanel() override;

    /** Rebuilds the figure from the unit's figure and the Shape and Size knobs. */
    void updateBaseShapePath();

    /** Moves the dot to the published X and Y. */
    void updateCirclePath();

    /** Runs the animator exactly while the display can be seen. */
    void handleDispTimer();

    void resized() override;
    void visibilityChanged() override { handleDispTimer(); }
    void parentHierarchyChanged() override { handleDispTimer(); }
    void enablementChanged() override;
    void timerCallback (int timerId) override;

    /** The figure the engine plays for a stored "c": truncated and held to 0..6, 0 (and a value
        that is no number) playing figure 1. */
    static int figureToPlay (const juce::var& stored);

    /** Where a figure point (x, y, each -1..1, y upwards) lies in the plot. */
    juce::Point<float> toPlot (float x, float y) const noexcept;

    /** The figure's points in the display, as last built (the line runs through them). */
    std::array<juce::Point<float>, 101> points {};

    juce::Rectangle<float> plotArea;
    float margin = 1.0f, dotSize = 2.0f;
    const int unitId, keyBase;
    QxStaticPath figurePath;
    QxLivePath dotPath;
    juce::Path dotScratch; // reused: a frame allocates nothing
    const juce::Colour figureColour;
    QxFrameAnimator animator;

    static constexpr int watchdogTimerId = 1;
    static constexpr int watchdogSlowMs = 1000, watchdogFastMs = 50;
    static constexpr int numSegments = 100;

private:
    MasterData& masterData;
    Mod_TdLfoPanel& owner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TdLfoDispPanel)
};

#pragma once

#include "gui/widgets/QxGuiBase.h"
#include "modulation/WaveTables.h"
#include "platform/QxFrameAnimator.h"
#include "gui/widgets/QxPathLayers.h"

class Mod_LfoPanel;
class MasterData;

/** The display strip of an LFO panel: one cycle of the LFO's output as its settings make it
    (two waves, each with its phase offset, morphed, scaled by the level, unipolar or bipolar),
    and a round marker at the running LFO's phase and output, which its engine publishes under
    unit id x 100 + 50 and + 51.

    The wave is rebuilt on the message thread when a setting changes (updatePath), never per
    frame, and kept as a picture at the window's resolution. While the display is on screen and
    enabled, a per-frame animator moves the marker, only when the published phase has changed,
    repainting only where it was and where it is; otherwise the animator is stopped. A watchdog
    timer repeats that test every second (every 50 ms after the first change of enablement).
    Draws through its two path children only. Message thread only. */
class LfoWaveDispPanel : public QxGuiBase,
                         public juce::MultiTimer
{
public:
    LfoWaveDispPanel (Mod_LfoPanel& owner, MasterData& masterData, int unitId, juce::Colour colour);
    ~LfoWaveDispPanel() override;

    /** Rebuilds the wave from the owner's current settings (empty when the plot has no width
        or the display or a parent is disabled). */
    void updatePath();

    void resized() override;
    void visibilityChanged() override;
    void parentHierarchyChanged() override;
    void enablementChanged() override;

    /** Timer 2: the visibility watchdog. */
    void timerCallback (int timerId) override;

    /** One marker frame: reads phase and output and moves the marker when the phase changed. */
    void refreshMarker();

    /** Starts or stops the animator and shows or hides the marker by isShowingAndEnabled. */
    void applyVisibility();

    /** The wave's value at a point t (0..1) of the cycle for given settings. */
    static float waveValue (const WaveTables& tables, int wave1, int wave2, float morph, float phase1, float phase2, float level,
                            bool bipolar, float t) noexcept;

    juce::SharedResourcePointer<WaveTables> waveTables;
    const juce::Colour colour;
    QxStaticPath wavePath;
    QxLivePath markerPath;
    juce::Rectangle<float> plotArea;
    float markerRadius = 1.0f;
    float lastPhase = 0.0f;
    juce::Path markerScratch; // reused: a frame allocates nothing
    const int unitId, keyBase;
    QxFrameAnimator animator;

    static constexpr int watchdogTimerId = 2;
    static constexpr int watchdogSlowMs = 1000, watchdogFastMs = 50;
    static constexpr int numPoints = 128;
    static constexpr float pointStep = 0.007874f;

private:
    Mod_LfoPanel& owner;
    MasterData& masterData;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LfoWaveDispPanel)
};

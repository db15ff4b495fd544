#pragma once

#include "DynDispPanel.h"

/** The gate's display: level axis -60 to 0 dB, the curve from the top-right corner to the knee
    and from there down to the bottom edge, R = 9 x + 1 times steeper (a vertical line above
    R = 9.9), the dot at the level's height on the curve, the level from the smallest entry of
    the published history, a bar 10 % of the plot's width. Disabled, it shows only its grid.

    It refreshes on timers: timer 1 reads the engine and timer 2 redraws when timer 1 (or a
    layout, an enablement change or the start-up timer 3) raised the redraw flag; a check every
    second (timer 4) runs timers 1 and 2 at 60 ms while the display is showing, enabled and its
    panel unfolded, and stops them otherwise. Message thread only. */
class GateDispPanel final : public DynDispPanel
{
public:
    GateDispPanel (int unitId, RackPanelBase* owner, MasterData& masterData);
    ~GateDispPanel() override;

    void enablementChanged() override;
    void timerCallback (int timerId) override;

    /** The ratio the curve draws for a ratio control 0..1: 9 x + 1, at least 1. */
    static float ratioValue (float ratio) noexcept;

    float slopeFor (float ratio) const override;
    std::pair<juce::Point<float>, juce::Point<float>> curveEnds (juce::Point<float> knee) const override;
    juce::Point<float> dotCentre (float x0) const override;

    static constexpr Kind gateKind { 0.10f, 60.0f, 64, false };
    static constexpr int readTimer = 1, redrawTimer = 2, startTimerId = 3, runIntervalMs = 60;
};

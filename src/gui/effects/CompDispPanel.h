#pragma once

#include "DynDispPanel.h"

/** The compressor's display: level axis -60 to +6 dB, the curve from the bottom-left corner to
    the knee and on to the right edge with slope 1 / R, the dot at the level's output on the
    curve, the level from the largest entry of the published history (rising at once, falling a
    tenth of the way per read), a bar 14 % of the plot's width.

    It refreshes on a frame animator while it runs: a check every second starts the animator
    while the display is showing, enabled and its panel unfolded, and stops it otherwise. Each
    frame reads the engine once and redraws the dot and bar only when something moved. Message
    thread only. */
class CompDispPanel final : public DynDispPanel
{
public:
    CompDispPanel (int unitId, RackPanelBase* owner, MasterData& masterData);
    ~CompDispPanel() override;

    void enablementChanged() override {}
    void timerCallback (int timerId) override;
    bool onFrame() override;

    /** e^v by the [4/4] Pade ratio. */
    static double padeExp (double v) noexcept;

    /** The ratio the curve draws for a ratio control 0..1: 1 + 9 (20^x - 1) / 19, 20^x by padeExp
        (1 at 0, 9.9906 at 1). */
    static double ratioValue (float ratio) noexcept;

    float slopeFor (float ratio) const override;
    std::pair<juce::Point<float>, juce::Point<float>> curveEnds (juce::Point<float> knee) const override;
    juce::Point<float> dotCentre (float x0) const override;

    static constexpr Kind compKind { 0.14f, 66.0f, 512, true };
};

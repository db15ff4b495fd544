#pragma once

#include <juce_dsp/juce_dsp.h>

#include "gui/widgets/QxGuiBase.h"
#include "gui/widgets/QxPathLayers.h"

class FX_LofiPnl;
class MasterData;

/** The lo-fi panel's display: one period of a test wave drawn as the unit reduces it, held in
    steps whose length follows the rate the unit targets and quantised into the levels its bit
    depth gives, over a grid.

    It reads what the unit publishes (unit id x 100 + 50 new-block marker, + 51 the target rate
    in Hz, + 52 the number of levels) and writes only the marker back to 0. It polls only while
    it is showing, enabled and its panel unfolded (a watchdog every second starts and stops the
    poll), and redraws only when the whole rate or level changed, after a layout, after an
    enablement change and once 1.8 s after it was built. Message thread only. */
class LofiDispPanel final : public QxGuiBase,
                            public juce::MultiTimer
{
public:
    LofiDispPanel (int unitId, FX_LofiPnl& owner, MasterData& masterData);
    ~LofiDispPanel() override;

    void enablementChanged() override;
    void resized() override;
    void timerCallback (int timerId) override;

    /** Timer 0: when the marker is set (or a refresh is forced), clears it and takes the
        published rate and level; a redraw is due when they differ from the last ones. Returns
        whether it took new values. */
    bool poll();

    /** Timer 1: builds the staircase when a redraw is due and the display is enabled; returns
        whether it built one. */
    bool redraw();

    /** Whether the display may poll: visible below the top level, enabled, panel unfolded. */
    bool mayPoll() const;

    //==============================================================================
    /** Points held per new value out of 128: int ((rate / 44100)^2 x 127 + 1), the rate held to
        0 .. 44100 (not finite: 0). */
    static int holdStep (float rateHz) noexcept;

    /** Quantiser steps per unit: max (levels, 2) / 2, the levels held to 2 .. 65536 (not finite:
        2). */
    static double levelsPerUnit (float levels) noexcept;

    /** The staircase on a display of w0 x h0 for a hold step and quantiser steps per unit,
        stroked at a thickness (empty without area). */
    static juce::Path staircase (float w0, float h0, int step, double levels, float thickness, const juce::dsp::LookupTableTransform<float>& wave);

    static constexpr int pollTimerId = 0, redrawTimerId = 1, firstDrawTimerId = 2, watchdogTimerId = 3;
    static constexpr int numPoints = 512;
    static constexpr juce::uint32 waveColour = 0xffb0b0b0;

    FX_LofiPnl& owner;
    MasterData& masterData;
    const int keyBase;
    bool forceRefresh = false, needsRedraw = false;
    int lastRate = 44100;
    float lastLevel = 65535.0f;
    float strokeThickness = 1.0f;
    int redraws = 0;

    QxStaticPath grid;
    QxLivePath waveform;
    juce::dsp::LookupTableTransform<float> testWave;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LofiDispPanel)
};

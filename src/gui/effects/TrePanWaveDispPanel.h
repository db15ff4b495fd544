#pragma once

#include <array>

#include <juce_dsp/juce_dsp.h>
#include <juce_gui_basics/juce_gui_basics.h>

class MasterData;
class FX_UnitPanelBase;

/** The tremolo/pan display: two cycles of the unit's modulation wave, shaped and scaled as its
    knobs set it, once for each channel: the base curve (start phase) in light grey over the
    offset curve (start phase plus the left/right offset) in grey. It has no background of its
    own.

    It draws what the unit plays, from the values the unit's engine publishes (unit id x 100 +):
    50 a flag the engine raises after every block and the display lowers when it has seen it; 51
    the wave; 52 the left/right offset, 53 the start phase, 54 the shape, 55 the depth, the
    knobs' own values without modulation.

    Refresh: timer 0 (60 ms) looks at the flag and asks for a repaint 50 ms later (timer 2);
    timer 1 (60 ms) marks the curves for a rebuild and repaints; the paint rebuilds them only
    when one of the five values changed. Timers 0 and 1 run only while the display is showing,
    enabled and its panel unfolded; timer 3 (1 s) checks that for the display's whole life.

    Published values are outside input: the wave is held to 0..3, the shape and the depth to
    0..1, and a value that is not finite is drawn at the floor (wave 0, offset, start and shape
    0, depth 1 %). Message thread only: it reads and lowers the flag through MasterData's
    lock-free map. */
class TrePanWaveDispPanel : public juce::Component,
                            public juce::MultiTimer
{
public:
    TrePanWaveDispPanel (int unitId, FX_UnitPanelBase& owner, MasterData& masterData);
    ~TrePanWaveDispPanel() override;

    void visibilityChanged() override;
    void parentHierarchyChanged() override;
    void enablementChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback (int timerId) override;

    /** What the curves are drawn from, as the unit publishes them. */
    struct Values
    {
        int wave = 0;
        float offset = 0.0f, start = 0.0f, shape = 0.0f, depth = 0.0f;
        bool operator== (const Values& o) const noexcept
        {
            return wave == o.wave && offset == o.offset && start == o.start && shape == o.shape && depth == o.depth;
        }
        bool operator!= (const Values& o) const noexcept { return ! (*this == o); }
    };

    /** Published values made safe to draw: wave truncated and held to 0..3, shape and depth held
        to 0..1, offset and start as they are; anything not finite at its floor (depth 0). */
    static Values sanitised (float wave, float offset, float start, float shape, float depth) noexcept;

    /** The shaping of a table value u for a squareness K (0..0.99) and a height Hc:
        -(u (1 + K)) / (1 - K + 2 K |u|) x Hc. */
    static float shaped (float u, float K, float height) noexcept;

    /** The box the curves fill in an inner area for a depth (held to at least 1 %), centred. */
    static juce::Rectangle<float> curveBox (juce::Rectangle<float> inner, float depth) noexcept;

    /** Rebuilds the two curves when the values changed and the area has width; returns whether
        it rebuilt them. */
    bool rebuildCurves (const Values& values);

    /** Whether timers 0 and 1 should run: showing, enabled and the panel unfolded. */
    bool mayRefresh() const;

    /** The wave tables, 128 points over one cycle (0..1): sine, triangle, falling and rising ramp. */
    const juce::dsp::LookupTableTransform<float>& table (int wave) const noexcept { return tables[(size_t) juce::jlimit (0, 3, wave)]; }

    static constexpr int numPoints = 128;
    static constexpr int flagTimerId = 0, rebuildTimerId = 1, repaintTimerId = 2, watchTimerId = 3;
    static constexpr int refreshMs = 60, repaintDelayMs = 50, watchMs = 1000;
    static constexpr juce::uint32 offsetColour = 0xff909090, baseColour = 0xffe0e0e0;

    const int unitId, keyBase;

    juce::Path offsetCurve, baseCurve;
    juce::Rectangle<float> drawArea;
    bool refreshPending = false, pathDirty = true, repaintPending = false;
    Values lastDrawn { -1, -1.0f, -1.0f, -1.0f, -1.0f };
    int rebuilds = 0;

private:
    void checkTimers();
    void buildCurve (juce::Path& path, const Values& v, float phaseOffset, juce::Rectangle<float> inner, juce::Rectangle<float> box) const;

    FX_UnitPanelBase& owner;
    MasterData& masterData;
    std::array<juce::dsp::LookupTableTransform<float>, 4> tables;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TrePanWaveDispPanel)
};

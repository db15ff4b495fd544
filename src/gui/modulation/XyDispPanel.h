#pragma once

#include <optional>

#include "gui/widgets/QxGuiBase.h"
#include "gui/widgets/QxPathLayers.h"

class Mod_XyPanel;
class MasterData;

/** The pad of an XY source: a handle at the X and Y knobs' values (a ring, or a disc while the
    pointer is over it or a button is down on the pad) that the mouse drags, and a darker point
    where the engine's modulated output is (unit id x 100 + 50 and + 51, 0..1, polled every
    60 ms while the pad is on screen and enabled).

    A press or drag sets X to the pointer's horizontal place and Y to its height (the top edge is
    1), clamped to the pad, through the knobs, so one drag is one undo step. The handle follows
    the knobs, so the pad answers the mouse while no audio runs. Values outside 0..1 are drawn at
    the edge; a value that is no number draws nothing new. Message thread only. */
class XyDispPanel : public QxGuiBase,
                    public juce::MultiTimer,
                    public juce::AsyncUpdater
{
public:
    XyDispPanel (Mod_XyPanel& owner, MasterData& masterData, int unitId, juce::Colour colour);
    ~XyDispPanel() override;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override {}
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void visibilityChanged() override { handleDispTimer (false); }
    void parentHierarchyChanged() override { handleDispTimer (false); }
    void enablementChanged() override;
    void resized() override;
    void timerCallback (int timerId) override;
    void handleAsyncUpdate() override;

    /** Moves the output point to the engine's published output when it changed. */
    void updatePath();

    /** Redraws the handle at the knobs' values. */
    void drawPosCircle();

    /** Shows the output point and runs its poll exactly while the pad can be seen. */
    void handleDispTimer (bool fromWatchdog);

    /** The circle of size d whose centre is at (u, v) of the area (v = 1 at the top), moved and if
        need be shrunk to lie inside the area. */
    static juce::Rectangle<float> circleAt (float u, float v, float d, juce::Rectangle<float> area) noexcept;

    const int unitId, keyBase;
    const juce::Colour colour;
    QxLivePath outputPoint, handle; // the handle lies over the output point: live too
    juce::Path pointScratch; // reused: a frame allocates nothing
    juce::Rectangle<float> area;
    float circleSize = 0.0f;
    juce::Rectangle<float> handleRect;
    std::optional<std::pair<float, float>> lastOutput;
    juce::Point<float> lastMouse;
    bool hovered = false;
    bool held = false; // a button is down on the pad
    bool visibleFlag = false;

    static constexpr int pollTimerId = 0, watchdogTimerId = 1;
    static constexpr int pollMs = 60, watchdogMs = 1000;

private:
    Mod_XyPanel& owner;
    MasterData& masterData;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XyDispPanel)
};

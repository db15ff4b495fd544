#pragma once

#include <array>
#include <memory>

#include "AnalyzDispPanel.h"
#include "BandDivider.h"

/** The analyser area of the routing strip: the spectrum display with the crossover handles over
    it. Handles 0 and 1 set the lower and upper crossover points; handle 2 has no parameter and
    stays hidden. Dragging keeps the handles in order, at least 4 pixels apart, inside the
    display. Handles 0 and 1 show only while the panel and its parents are enabled. Message
    thread only. */
class AnalyzMainPanel : public QxGuiBase
{
public:
    explicit AnalyzMainPanel (juce::AudioProcessorValueTreeState& apvts);
    ~AnalyzMainPanel() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void enablementChanged() override;
    void resized() override;

    /** Shows handles 0 and 1 (while enabled) and hides handle 2. */
    void showHandles();

    /** Puts each handle at its parameter's current value and lays the area out again (after a
        state load or an undo; the handles follow their parameters anyway). */
    void updateHandlesFromParameters();

    /** Places one handle over the display for its position. */
    void placeHandle (BandDivider& handle);

    /** Whether this handle is being dragged now. */
    bool isDragging (const BandDivider& handle) const noexcept { return dragged == &handle; }

    /** Where a handle's position puts its left edge, for this panel's width. */
    int handleXFor (float position) const noexcept;

    AnalyzDispPanel display;
    std::array<std::unique_ptr<BandDivider>, 3> handles;

    static constexpr int handlesDelayMs = 2000;
    static constexpr int minHandleGap = 4;

private:
    /** The position a handle's bounds stand for. */
    float positionOf (const BandDivider& handle) const noexcept;

    juce::ComponentDragger dragger;
    int originX = 0, originY = 0, panelW = 0, panelH = 0, handleW = 0;
    BandDivider* dragged = nullptr;
    int pressX = 0;
    bool moved = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AnalyzMainPanel)
};

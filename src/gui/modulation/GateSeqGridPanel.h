#pragma once

#include <array>
#include <functional>

#include "gui/lookandfeel/QxCLAF_GridButton.h"
#include "gui/widgets/QxGuiBase.h"
#include "gui/widgets/QxPathLayers.h"

class MasterData;

/** The 4 x 4 grid of a gate sequencer: sixteen toggle cells (cell i bound by its panel to
    "g" + (i + 10)) and a marker on the cell the engine is playing.

    The cells take no mouse events: the grid finds the cell under the mouse itself, so that a
    press toggles the cell under it and a drag paints every further cell it crosses with the
    state the press produced (the start cell is never toggled again within one drag).

    The marker follows the step the engine publishes under unit id x 100 + 50: polled every
    55 ms (timer 0) only while the grid is showing and enabled, which timer 2 checks once a
    second. A step below 0 (before the first step, while off, or not published) hides the
    marker; one above 15 sits in the last cell. Message thread only. */
class GateSeqGridPanel : public QxGuiBase,
                         public juce::MultiTimer
{
public:
    GateSeqGridPanel (int unitId, MasterData& masterData);
    ~GateSeqGridPanel() override;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void enablementChanged() override;
    void resized() override;
    void timerCallback (int timerID) override;

    enum TimerIds
    {
        pollTimer = 0,
        activityTimer = 2
    };

    static constexpr int numCells = 16;
    static constexpr int cellSize = 21, cellOrigin = 4;
    static constexpr int pollIntervalMs = 55, activityIntervalMs = 1000;

    /** Where cell i sits in the grid: (4 + 21 (i mod 4), 4 + 21 (i div 4)), 21 x 21. */
    static juce::Rectangle<int> cellBounds (int index) noexcept;

    /** The first cell whose bounds hold p (left and top inclusive) and that takes input
        (visible, enabled with its parents); -1 for none. */
    int cellAt (juce::Point<int> p) const;

    /** Turns every cell on with probability 0.45 (a draw above 0.55), notifying, so that each
        cell writes its property. Draws from `draw` when a test set it, else from the grid's
        generator reseeded from the system. */
    void dice();

    /** Reads the published step and moves or hides the marker (one tick of timer 0). */
    void updateMarker();

    /** The cell the marker stands on, -1 while hidden. */
    int markerCell() const noexcept { return shownCell; }

    /** Starts or stops the poll by whether the grid is showing and enabled (timer 2's tick). */
    void updateActivity();

    /** Called when a press starts a gesture on a cell, before the cell changes (the panel
        begins an undo step there, so that one press-and-drag is one step). */
    std::function<void()> onGestureStart;

    /** Draws in [0, 1) for the dice; tests put their own. */
    std::function<float()> draw;

    juce::SharedResourcePointer<QxCLAF_GridButton> gridLook;
    std::array<juce::TextButton, numCells> cells;
    QxLivePath marker;
    juce::Path markerScratch; // reused: a step allocates nothing

    const int unitId;
    const int keyBase;

private:
    void setOver (int index, bool over);

    MasterData& masterData;
    juce::Random random;
    int lastStep = -1;    // the step value last read
    int shownCell = -1;   // the cell the marker stands on
    int currentCell = -1; // the cell under the mouse
    bool paintState = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GateSeqGridPanel)
};

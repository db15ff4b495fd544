#pragma once

#include <array>
#include <vector>

#include "gui/lookandfeel/QxCLAF_MSlider.h"
#include "gui/widgets/QxGuiBase.h"

class MasterData;

/** The sixteen steps of a step sequencer as a row of vertical bars: each bar's height is its
    step's level ("h10" .. "h25" of the unit's child), and inside it the step's shape is drawn,
    narrowed by the gate and filled up to the output level, unipolar or bipolar. Steps joined to
    the step before them ("j" + n set: step n - 9 joined to step n - 10) belong to that step's bar,
    which grows one cell for every joined step; a bar always edits its first step's level.

    Cells are 14 px wide while the multi-slider is narrower than 301 px, 52 px from 301 px on;
    the bars are placed by cell, not stretched to the width. The multi-slider routes every
    pointer gesture itself: a press edits the bar under it, a sweep draws the levels bar by bar
    (a drag off the row keeps editing the bar under the x held to the row), a double-click or an
    alt-click puts a bar back to 0, the wheel steps it; a drag with ctrl or the right button held
    changes nothing. Every edit goes through the undo manager.

    While it is on screen and enabled, a 60 ms poll reads the playing step (unit id x 100 + 50 of
    the source monitor map) and paints that step's bar light grey; a watchdog every second and the
    visibility, hierarchy and enablement changes start and stop the poll.

    The owner binds it (setAttaches) and pushes the shapes, joins, gate, output level and polarity
    into it. Message thread only. */
class Mslider : public QxGuiBase,
                public juce::MultiTimer
{
public:
    Mslider (int unitId, MasterData& masterData);
    ~Mslider() override;

    /** Binds step s's bar to "h" + (s + 10) (0..1, default 0), its hidden shape holder to
        "i" + (s + 10) (0..6 in whole steps, default 0) and, for s < 15, its hidden join holder to
        "j" + (s + 10) (default off), with undo; each bar then draws its holder's shape. Values
        outside the ranges are shown held to them (not finite: the default); binding never
        writes an existing property. */
    void setAttaches (juce::ValueTree& unitTree, juce::UndoManager& undoManager);

    /** Gate length (0..1) of every bar's shape: the shape is (0.5 + 0.5 g) of the bar wide. */
    void setGateFactor (float gate);

    /** Output level (0..1): the share of every bar's shape that is filled. */
    void setOutputFactor (float output);

    /** Bipolar drawing: bars grow up or hang down from the middle (level 0.5). */
    void setBiFlag (bool bipolar);

    /** The shape of every step (0..6; others are drawn held to it). */
    void setStepShapeList (std::array<int, 16>& shapes);

    /** The shape of one step; a step outside 0..15 changes nothing. */
    void setStepShape (int step, int shape);

    /** Remembers the joins, gives every bar the number of steps joined after it ("numconnect")
        and lays the bars out again. */
    void setStepConnectStates (std::array<bool, 15> flags);

    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseMove (const juce::MouseEvent&) override {}
    void mouseEnter (const juce::MouseEvent&) override {}
    void visibilityChanged() override;
    void parentHierarchyChanged() override;
    void enablementChanged() override;

    /** Timer 0: the playing-step poll; timer 2: the watchdog that starts and stops it. */
    void timerCallback (int timerId) override;

    /** The cell width of a multi-slider w px wide: 52 from 301 px on, else 14. */
    static int cellWidthFor (int width) noexcept { return width >= 301 ? 52 : 14; }

    /** The bar whose hit area holds a point, nullptr when none does (or its bar is hidden). */
    juce::Slider* sliderAt (juce::Point<int> point);

    /** Index (0..15) of a step bar, -1 for anything else. */
    int stepOf (const juce::Slider* slider) const noexcept;

    /** One poll: reads the playing step and moves the highlight when it changed. */
    void refreshHighlight();

    /** Starts the poll when on screen and enabled, stops it otherwise. */
    void applyActivity();

    /** The normal thumb colour of step s (light on every fourth step from the first). */
    juce::Colour normalColourOf (int step) const noexcept;

    static constexpr int numSteps = 16;
    static constexpr int numJoins = 15;
    static constexpr int highlightTimerId = 0, watchdogTimerId = 2;
    static constexpr int highlightMs = 60, watchdogMs = 1000;
    static constexpr juce::uint32 highlightColour = 0xffb5b5b5;

    const int unitId, keyBase;

    /** The shared bar look; declared first so that it outlives the bars. */
    juce::SharedResourcePointer<QxCLAF_MSlider> look;

    std::array<juce::Slider, numSteps> stepSliders;
    std::array<juce::Slider, numSteps> shapeHolders;
    std::array<juce::TextButton, numJoins> joinHolders;

    /** The visible bars' hit areas in step order, and the step of each. */
    std::vector<juce::Rectangle<int>> hitAreas;
    std::vector<int> hitSteps;

    /** The bar that receives the current gesture, or nullptr. */
    juce::Slider* activeSlider = nullptr;

    /** The row a drag is tested in: its y and the x range a drag is held to. */
    int dragY = 2, dragMinX = 1, dragMaxX = -1;

    juce::Colour stepColour, lightColour, darkColour;
    int lastHighlighted = -1;
    std::array<bool, numJoins> joinFlags {};

private:
    void sendToSlider (juce::Slider& slider, void (juce::Component::*handler) (const juce::MouseEvent&), const juce::MouseEvent& e);
    void releaseActive (const juce::MouseEvent& e);

    MasterData& masterData;
    bool forwardingWheel = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Mslider)
};

#pragma once

#include "FX_CenterContent.h"
#include "gui/lookandfeel/QxCLAF_Base.h"
#include "gui/widgets/MyViewport.h"
#include "gui/widgets/QxPathLayers.h"

/** The expanded view of one effect lane: a horizontally scrolling viewport around the lane's
    rack content. It lays the content's insert slots and unit panels out in one row with gaps
    that follow its height, keeps the lane's scroll position in the state tree ("z_m", "z_n",
    "z_o": the view position over the content width, written without undo by a 1 s timer and
    restored on every layout), carries the drop highlight the content shows while a unit from
    another lane hovers it, and rebuilds every panel of the lane after a state or preset load.
    Message thread only. */
class FX_BandMainPanel : public QxGuiBase,
                         public juce::MultiTimer,
                         public juce::ScrollBar::Listener
{
public:
    FX_BandMainPanel (int lane, juce::AudioProcessorValueTreeState& apvts, juce::ValueTree& stateTree, juce::UndoManager& undoManager,
                      MasterData& masterData);
    ~FX_BandMainPanel() override;

    /** Wheel turns stop here; the viewport and its bar handle their own. */
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}
    void visibilityChanged() override;

    /** Lays the slots and panels out in a row (a folded panel as wide as a title bar), sizes
        the content and restores the stored scroll position. */
    void resized() override;
    void scrollBarMoved (juce::ScrollBar* bar, double newRangeStart) override;

    /** Timer 0: saves the scroll position when the view moved away from what the stored value
        stands for. */
    void timerCallback (int timerId) override;

    /** Stores the view position over the content width (without undo) when the user moved the
        view since the last layout or save; the stored value otherwise stands, also a hostile one
        that the layout limited. Runs on the 1 s timer and before each layout, so that a scroll
        is not undone by the restore. */
    void saveScrollPosition();

    /** Rebuilds every panel of the lane from its rack-order string (all new objects), then tells
        each panel that a preset was loaded. */
    void presetChanged();

    /** The stored scroll ratio as the layout uses it: a missing, non-finite or negative value
        counts as 0, and a value above 1 as 1 (the view cannot pass the content's end). */
    double storedScrollRatio() const;

    /** The view position a ratio gives for the present content width (before the viewport
        limits it to the scrollable range). */
    int viewPositionFor (double ratio) const;

    juce::SharedResourcePointer<QxCLAF_Base> scrollBarLook;
    const int lane;
    juce::Rectangle<int> viewArea;
    QxStaticPath dropHighlight;
    MyViewport viewport;
    FX_CenterContent content;
    juce::ValueTree stateTree;
    const juce::Identifier scrollProperty;

    static constexpr int saveTimerId = 0;
    static constexpr int saveStartDelayMs = 2000;
    static constexpr int saveIntervalMs = 1000;

    /** The scroll property of a lane: "z_m", "z_n" or "z_o". */
    static juce::Identifier scrollPropertyOf (int lane);

private:
    /** The view position the last layout or save left (-1 before the first). */
    int lastViewX = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FX_BandMainPanel)
};

#pragma once

#include "Mod_CenterContent.h"
#include "gui/lookandfeel/QxCLAF_Base.h"
#include "gui/widgets/MyViewport.h"

/** The modulation section: a horizontally scrolling view over the rack content, whose scroll
    bar always shows. It lays the rack out (add slots and entries side by side), restores the
    view position from "Z_l" (a fraction of the content width, held to 0..1) on every layout, and
    from two seconds after it is built stores the view position there once a second when it
    changed, without undo. Wheel turns over the rack do not scroll it; the scroll bar does.
    Message thread only. */
class Mod_MainPanel : public QxGuiBase,
                      public juce::MultiTimer,
                      public juce::ScrollBar::Listener
{
public:
    Mod_MainPanel (juce::ValueTree& stateTree, juce::UndoManager& undoManager, MasterData& masterData);
    ~Mod_MainPanel() override;

    /** Lays out the view and the rack: slots and entries, the content size, the view position. */
    void resized() override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}
    void scrollBarMoved (juce::ScrollBar*, double) override {}

    /** Timer 0 (every second): stores the view position in "Z_l" when it changed. */
    void timerCallback (int timerId) override;

    /** The view position as a fraction of the content width (0 for an empty content). */
    double viewFraction() const;

    /** "Z_l" as stored, held to 0..1 (missing, not a number or not finite: 0). */
    double storedFraction() const;

    /** The layout of the rack for a view size (exposed for tests and qxsnap): slot and entry
        rectangles alternating, inside the content. */
    struct Layout
    {
        juce::Rectangle<int> view;
        std::vector<juce::Rectangle<int>> rects;
        int slotWidth = 0, contentWidth = 0, contentHeight = 0;
    };
    Layout computeLayout() const;

    juce::SharedResourcePointer<QxCLAF_Base> baseLook; // outlives the scroll bars that draw with it
    MyViewport viewport;
    Mod_CenterContent content;

    static constexpr int storeTimerId = 0;
    static constexpr int storeStartDelayMs = 2000, storeIntervalMs = 1000;

private:
    juce::ValueTree stateTree;
    const juce::Identifier viewPositionProperty { "Z_l" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Mod_MainPanel)
};

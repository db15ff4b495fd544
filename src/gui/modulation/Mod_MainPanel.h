#pragma once

#include "Mod_CenterContent.h"

/** Stand-in of the modulation section: a horizontally scrolling viewport over the rack content.
    It reads its view position from "Z_l" (a fraction of the content width) when laid out and
    writes nothing. Draws nothing. */
class Mod_MainPanel : public QxGuiBase
{
public:
    Mod_MainPanel (juce::ValueTree& stateTree, juce::UndoManager& undoManager, MasterData& masterData);
    ~Mod_MainPanel() override;

    void resized() override;
    void parentHierarchyChanged() override;

    juce::Viewport viewport;
    Mod_CenterContent content;

private:
    juce::ValueTree stateTree;
    const juce::Identifier viewPositionProperty { "Z_l" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Mod_MainPanel)
};

#pragma once

#include "FX_UnFocusBndPnl.h"

/** Stand-in of the holder of a collapsed lane list. */
class FX_UnFocusBndPnlView : public QxGuiBase
{
public:
    FX_UnFocusBndPnlView (int lane, juce::ValueTree& stateTree, juce::UndoManager& undoManager);
    ~FX_UnFocusBndPnlView() override;

    void resized() override;

    FX_UnFocusBndPnl list;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FX_UnFocusBndPnlView)
};

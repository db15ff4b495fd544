#pragma once

#include "gui/widgets/QxGuiBase.h"

/** Stand-in of a collapsed lane list: it records when it is asked to follow its lane's
    rack-order string and draws nothing. */
class FX_UnFocusBndPnl : public QxGuiBase
{
public:
    FX_UnFocusBndPnl (int lane, juce::ValueTree& stateTree);
    ~FX_UnFocusBndPnl() override;

    /** Rebuilds the list from the lane's rack-order string (recorded). */
    void updateOrderComp();

    const int lane;

private:
    juce::ValueTree stateTree;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FX_UnFocusBndPnl)
};

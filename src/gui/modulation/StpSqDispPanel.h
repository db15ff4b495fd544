#pragma once

#include "Mslider.h"

/** The step display of a step-sequencer panel: the unit's step multi-slider, over the whole
    display. Message thread only. */
class StpSqDispPanel : public QxGuiBase
{
public:
    StpSqDispPanel (int unitId, MasterData& masterData);
    ~StpSqDispPanel() override;

    void resized() override;

    Mslider mslider;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StpSqDispPanel)
};

#pragma once

#include "BndButtonRow.h"
#include "gui/lookandfeel/QxCLAF_BndPathBtn.h"

/** The one-band routing selector: four routing diagrams in a 2 x 2 grid (all parallel, all in
    series, lane 1 first, lane 1 last). */
class OneBndButton : private SharedLookHolder<QxCLAF_BndPathBtn>,
                     public BndButtonRow
{
public:
    OneBndButton();
    ~OneBndButton() override;

    void resized() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OneBndButton)
};

#pragma once

#include "BndButtonRow.h"
#include "gui/lookandfeel/QxCLAF_BndPathBtn.h"

/** The two-band routing selector: two routing diagrams one above the other (lane 1 before the
    split, lane 1 after the sum). */
class TwoBndButton : private SharedLookHolder<QxCLAF_BndPathBtn>,
                     public BndButtonRow
{
public:
    TwoBndButton();
    ~TwoBndButton() override;

    void resized() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TwoBndButton)
};

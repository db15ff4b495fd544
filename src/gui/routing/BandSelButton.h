#pragma once

#include "BndButtonRow.h"
#include "gui/lookandfeel/QxCLAF_DirButton.h"

/** The band-count selector: three transparent buttons side by side, of which only the third is
    captioned ("3BAND"); the panel behind them draws the tab of the selected count. */
class BandSelButton : private SharedLookHolder<QxCLAF_DirButton>,
                      public BndButtonRow
{
public:
    BandSelButton();
    ~BandSelButton() override;

    void resized() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BandSelButton)
};

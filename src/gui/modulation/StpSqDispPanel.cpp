/*
 * Makes the step multi-slider a visible child and resizes it along with the panel.
 */
#include "StpSqDispPanel.h"

StpSqDispPanel::StpSqDispPanel (int unitId, MasterData& masterData) : mslider (unitId, masterData)
{
    addAndMakeVisible (mslider);
}

StpSqDispPanel::~StpSqDispPanel() = default;

void StpSqDispPanel::resized() { mslider.setBounds (getLocalBounds()); }

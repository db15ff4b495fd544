/*
 * Creates the sixteen choosers, each with its own step index, and tiles them from the left, so
 * that chooser 3 starts at x = 156.
 */
#include "StepShapeMenuPanel.h"

StepShapeMenuPanel::StepShapeMenuPanel()
{
    for (int i = 0; i < numSteps; ++i)
    {
        choosers[(size_t) i] = std::make_unique<StepShapeButton> (i);
        addAndMakeVisible (*choosers[(size_t) i]);
    }
}

StepShapeMenuPanel::~StepShapeMenuPanel() = default;

void StepShapeMenuPanel::resized()
{
    for (int i = 0; i < numSteps; ++i)
        choosers[(size_t) i]->setBounds (StepShapeButton::blockWidth * i, 0, StepShapeButton::blockWidth, getHeight());
}

#pragma once

#include <array>
#include <memory>

#include "StepShapeButton.h"

/** The row of the sixteen step-shape choosers of the step-sequence editor, one per 52-px step
    cell, lined up with the editor's multi-slider. Message thread only. */
class StepShapeMenuPanel : public QxGuiBase,
                           public juce::Value::Listener
{
public:
    StepShapeMenuPanel();
    ~StepShapeMenuPanel() override;

    void resized() override;
    void valueChanged (juce::Value&) override {}

    static constexpr int numSteps = 16;
    std::array<std::unique_ptr<StepShapeButton>, numSteps> choosers;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepShapeMenuPanel)
};

#pragma once

#include <array>
#include <memory>

#include "MacroUnit.h"

/** Stand-in of the macro panel: eight macro units (ids 20100 to 20107) side by side, as visible
    children in id order. Draws nothing and starts no work of its own. */
class MacroPanel : public QxGuiBase,
                   public juce::Timer
{
public:
    MacroPanel (juce::AudioProcessorValueTreeState& apvts, juce::ValueTree& stateTree, MasterData& masterData,
                juce::UndoManager& undoManager);
    ~MacroPanel() override;

    void resized() override;
    void timerCallback() override {}

    std::array<std::unique_ptr<MacroUnit>, 8> units;

    static constexpr int firstMacroId = 20100;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MacroPanel)
};

#pragma once

#include <array>
#include <memory>

#include "MacroUnit.h"

/** The eight macros of the routing strip (ids 20100 to 20107) side by side. Every 500 ms it asks
    every unit panel of the modulation rack and of the three effect lanes which macros their
    assign slots hold, and dims and disables the others; outside an editor every macro is
    inactive. The first check runs about a second after the panel is built. Message thread
    only. */
class MacroPanel : public QxGuiBase,
                   public juce::Timer
{
public:
    MacroPanel (juce::AudioProcessorValueTreeState& apvts, juce::ValueTree& stateTree, MasterData& masterData,
                juce::UndoManager& undoManager);
    ~MacroPanel() override;

    void resized() override;
    void timerCallback() override { checkActiveMacro(); }

    /** Asks every unit panel which macros are assigned and sets each unit's state by it. */
    void checkActiveMacro();

    std::array<std::unique_ptr<MacroUnit>, 8> units;

    static constexpr int firstMacroId = 20100;
    static constexpr int startDelayMs = 500, checkIntervalMs = 500;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MacroPanel)
};

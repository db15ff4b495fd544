/*
 * Keeps eight macro units side by side and their active states in step with the assign slots. A
 * delayed call starts the repeating timer, and each tick lets the unit panels under the main panel
 * mark an array with one entry per macro, which is then passed on to the units.
 */
#include "MacroPanel.h"

#include "Mod_UnitPanelBase.h"
#include "gui/widgets/QxDelayedCall.h"
#include "gui/window/Plugin_MainPanel.h"

MacroPanel::MacroPanel (juce::AudioProcessorValueTreeState& apvts, juce::ValueTree& tree, MasterData& md, juce::UndoManager& um)
{
    for (size_t i = 0; i < units.size(); ++i)
    {
        units[i] = std::make_unique<MacroUnit> (firstMacroId + (int) i, apvts, tree, md, um);
        addAndMakeVisible (*units[i]);
    }
    qx::delayed::call (*this, startDelayMs, [this] { startTimer (checkIntervalMs); });
}

MacroPanel::~MacroPanel() { stopTimer(); }

void MacroPanel::resized()
{
    const int w = getWidth(), h = getHeight();
    // Rounded down: a width of 803 gives eight units of 100 and leaves 3 pixels free at the right.
    const int c = (int) (0.125 * w);
    int x = 0;
    for (auto& unit : units)
    {
        const int uw = juce::jmax (0, juce::jmin (w - x, c));
        unit->setBounds (x, 0, uw, h);
        x += uw;
    }
}

void MacroPanel::checkActiveMacro()
{
    // Starts from zero on every check, so a macro released by its last slot turns inactive without
    // any notice.
    std::array<int, 8> used {};
    if (auto* main = findParentComponentOfClass<Plugin_MainPanel>())
    {
        for (auto& panel : main->modMainPanel.content.modPanels)
            if (panel != nullptr)
                panel->checkMacroAssignState (used);
        for (auto& lane : main->fxMainPanel.bandMainPanels)
            for (auto& panel : lane.content.unitPanels)
                if (panel != nullptr)
                    panel->checkMacroAssignState (used);
    }
    for (size_t k = 0; k < units.size(); ++k)
        units[k]->setActiveState (used[k] != 0);
}

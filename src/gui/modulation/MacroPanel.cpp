#include "MacroPanel.h"

MacroPanel::MacroPanel (juce::AudioProcessorValueTreeState& apvts, juce::ValueTree& tree, MasterData& md, juce::UndoManager& um)
{
    for (size_t i = 0; i < units.size(); ++i)
    {
        units[i] = std::make_unique<MacroUnit> (firstMacroId + (int) i, apvts, tree, md, um);
        addAndMakeVisible (*units[i]);
    }
}

MacroPanel::~MacroPanel() = default;

void MacroPanel::resized()
{
    const int n = (int) units.size();
    for (int i = 0; i < n; ++i)
    {
        const int x0 = getWidth() * i / n, x1 = getWidth() * (i + 1) / n;
        units[(size_t) i]->setBounds (x0, 0, x1 - x0, getHeight());
    }
}

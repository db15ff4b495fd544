#include "MacroUnit.h"

MacroUnit::MacroUnit (int id, juce::AudioProcessorValueTreeState&, juce::ValueTree&, MasterData&, juce::UndoManager&) : unitId (id)
{
    setComponentID (juce::String (unitId));
}

MacroUnit::~MacroUnit() = default;

#include "FX_BandMainPanel.h"

#include "StandInCalls.h"

FX_BandMainPanel::FX_BandMainPanel (int l, juce::AudioProcessorValueTreeState& apvts, juce::ValueTree& tree, juce::UndoManager& um,
                                    MasterData& md)
    : lane (l), content (l, *this, apvts, tree, um, md)
{
    addAndMakeVisible (content);
}

FX_BandMainPanel::~FX_BandMainPanel() = default;

void FX_BandMainPanel::presetChanged()
{
    qx::standin::record ("FX_BandMainPanel::presetChanged " + juce::String (lane));
    content.recallModuleState();
}

void FX_BandMainPanel::resized()
{
    content.setBounds (getLocalBounds());
}

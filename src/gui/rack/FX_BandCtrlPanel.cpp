#include "FX_BandCtrlPanel.h"

#include "StandInCalls.h"

FX_BandCtrlPanel::FX_BandCtrlPanel (int l, juce::AudioProcessorValueTreeState&, juce::ValueTree&, juce::UndoManager&, MasterData&)
    : lane (l)
{
    bndAndRouteChanged();
}

FX_BandCtrlPanel::~FX_BandCtrlPanel() = default;

void FX_BandCtrlPanel::bndAndRouteChanged()
{
    qx::standin::record ("FX_BandCtrlPanel::bndAndRouteChanged " + juce::String (lane));
    static const char* const titles[] = { "HIGH", "MID", "LOW" };
    if (lane >= 0 && lane <= 2)
        title = titles[lane];
}

#include "FX_UnFocusBndPnl.h"

#include "StandInCalls.h"

FX_UnFocusBndPnl::FX_UnFocusBndPnl (int l, juce::ValueTree& tree) : lane (l), stateTree (tree) {}
FX_UnFocusBndPnl::~FX_UnFocusBndPnl() = default;

void FX_UnFocusBndPnl::updateOrderComp()
{
    qx::standin::record ("FX_UnFocusBndPnl::updateOrderComp " + juce::String (lane));
}

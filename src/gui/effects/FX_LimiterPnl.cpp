/*
 * Defines the three limiter knobs as a table and passes it to KnobColumnPnl with the preset
 * extension; the class adds no behaviour of its own beyond a factory function.
 */
#include "FX_LimiterPnl.h"

#include "DynamicsTexts.h"

namespace
{
// The final flag marks the centred knob: InGain starts at 0.5, halfway through its travel.
const std::array<KnobColumnPnl::KnobSpec, 3> limiterKnobs { {
    { "Thresh", 'b', 0.84f, "Sets the threshold level.", qx::dyn::limThreshText, false },
    { "InGain", 'c', 0.5f, "Sets the input gain.", qx::dyn::limGainText, true },
    { "Release", 'd', 0.7f, "Sest the release time.", qx::dyn::limReleaseText, false },
} };
} // namespace

FX_LimiterPnl::FX_LimiterPnl (int id, juce::String title, juce::ValueTree tree, juce::UndoManager& um, MasterData& md)
    : KnobColumnPnl (id, std::move (title), std::move (tree), um, md, limiterKnobs, ".fxlmt")
{
}

std::unique_ptr<FX_UnitPanelBase> FX_LimiterPnl::make (const FxPanelRow& row, int unitId, juce::ValueTree unitTree,
                                                       juce::UndoManager& undoManager, MasterData& masterData, AudioBufferQueue<float>*)
{
    // The audio queue argument is unnamed because this panel does not use it.
    return std::make_unique<FX_LimiterPnl> (unitId, row.title, std::move (unitTree), undoManager, masterData);
}

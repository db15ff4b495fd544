/*
 * Supplies the knob table for a three-knob column panel and leaves the rest of the panel's work to
 * KnobColumnPnl; the static maker builds one from a panel table row, taking the title from that
 * row.
 */
#include "FX_EnvShprPnl.h"

#include "DynamicsTexts.h"

namespace
{
// The two centred knobs default to 0.5, the middle of their travel, which is 0 on the -100 .. +100
// scale.
const std::array<KnobColumnPnl::KnobSpec, 3> envShprKnobs { {
    { "Attack", 'b', 0.5f, "(De)Emphasizes the attack of transients.", qx::dyn::emphasisText, true },
    { "Sustain", 'c', 0.5f, "Increases/Decreases the sustain portion of the incoming signal.", qx::dyn::emphasisText, true },
    { "Mix", 'd', 1.0f, "Adjusts the mix balance.", qx::dyn::mixText, false },
} };
} // namespace

FX_EnvShprPnl::FX_EnvShprPnl (int id, juce::String title, juce::ValueTree tree, juce::UndoManager& um, MasterData& md)
    : KnobColumnPnl (id, std::move (title), std::move (tree), um, md, envShprKnobs, ".fxeshpr")
{
}

std::unique_ptr<FX_UnitPanelBase> FX_EnvShprPnl::make (const FxPanelRow& row, int unitId, juce::ValueTree unitTree,
                                                       juce::UndoManager& undoManager, MasterData& masterData, AudioBufferQueue<float>*)
{
    return std::make_unique<FX_EnvShprPnl> (unitId, row.title, std::move (unitTree), undoManager, masterData);
}

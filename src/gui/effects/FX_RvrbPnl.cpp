/*
 * Builds the reverb panel on ReverbPanelBase, giving it the preset extension, the width and the
 * letter 'h', and lets placeReverb arrange the controls in the inset content area.
 */
#include "FX_RvrbPnl.h"

FX_RvrbPnl::FX_RvrbPnl (int id, juce::String t, juce::ValueTree tree, juce::UndoManager& um, MasterData& md)
    : ReverbPanelBase (id, std::move (t), tree, um, md, ".fxrvrb", 200, 'h')
{
    finishConstruction();
}

FX_RvrbPnl::~FX_RvrbPnl() = default;

std::unique_ptr<FX_UnitPanelBase> FX_RvrbPnl::make (const FxPanelRow& row, int unitId, juce::ValueTree unitTree, juce::UndoManager& um,
                                                    MasterData& md, AudioBufferQueue<float>*)
{
    return std::make_unique<FX_RvrbPnl> (unitId, row.title, std::move (unitTree), um, md);
}

void FX_RvrbPnl::layoutContent (juce::Rectangle<int> content)
{
    const auto area = inset (content, colorTheme->layout14);
    juce::Path shapes;
    placeReverb (area, content.getWidth() - 2 * colorTheme->layout14, shapes);
    // Has to follow placeReverb, which is given the path to fill.
    decoPath.setPath (shapes);
}

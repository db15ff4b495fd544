/*
 * Extends the common reverb panel with a modulation column holding two knobs and a position
 * selector. The constructor adds the extra controls, and attachOwn, initializeOwn and
 * layoutContent supply the parts specific to this unit.
 */
#include "FX_ModverbPnl.h"

#include "ModPanelTexts.h"

FX_ModverbPnl::FX_ModverbPnl (int id, juce::String t, juce::ValueTree tree, juce::UndoManager& um, MasterData& md)
    : ReverbPanelBase (id, std::move (t), tree, um, md, ".fxrvrb", 271, 'j')
{
    using namespace qx::modtext;
    // These two become knobs[6] and knobs[7], behind the six reverb knobs; layoutContent relies on
    // those indices, so keep the order.
    addKnob ({ 'h', "ModRate", 0.3f, "Sets the modulation speed.", false, [] (double v) { return modverbRate (v); } });
    addKnob ({ 'i', "ModDep", 0.3f, "Sets the modulation depth.", false, [] (double v) { return percent (v); } });
    addAndMakeVisible (posSel);
    enabledWhileOn.push_back (&posSel);
    // Called last, once the knobs and the selector have been added.
    finishConstruction();
}

FX_ModverbPnl::~FX_ModverbPnl() = default;

std::unique_ptr<FX_UnitPanelBase> FX_ModverbPnl::make (const FxPanelRow& row, int unitId, juce::ValueTree unitTree, juce::UndoManager& um,
                                                       MasterData& md, AudioBufferQueue<float>*)
{
    return std::make_unique<FX_ModverbPnl> (unitId, row.title, std::move (unitTree), um, md);
}

void FX_ModverbPnl::attachOwn (juce::ValueTree& tree) { bindPosition (posSel, tree); }

void FX_ModverbPnl::initializeOwn() { resetPosition (posSel); }

void FX_ModverbPnl::layoutContent (juce::Rectangle<int> content)
{
    const auto& theme = *colorTheme;
    const auto area = inset (content, theme.layout14);
    const auto cols = columns (area);
    juce::Path shapes;
    // Places the reverb side, adds its background to shapes and returns the row sizes that the
    // right column reuses to line up.
    const auto rows = placeReverb (area, cols.left.getWidth(), shapes);

    const auto& r = cols.right;
    const int top = rows.box.getHeight(), strip = rows.strip.getHeight(), cy = area.getY();
    if (! cols.separatorLine.isEmpty())
        shapes.addRectangle (cols.separatorLine.toFloat());
    addBox (shapes, { r.getX(), cy, r.getWidth(), top }, theme.layout17, true, true, false, false);
    // Starts 2 px below the caption box; taking the maximum first keeps the height from going
    // negative.
    addBox (shapes, { r.getX(), cy + top + 2, r.getWidth(), juce::jmax (strip, 2) - 2 }, theme.layout17, false, false, true, true);
    decoPath.setPath (shapes);

    placeRightKnobs (*knobs[6], *knobs[7], r, rows);
    addCaption ("Mod Pos", juce::Rectangle<int> (r.getX(), cy, r.getWidth(), top).toFloat(), 12.0f, juce::Justification::centred);
    // Leaves 2 px above and below inside the box: a strip of 23 gives a box of 21 and a selector
    // of 17.
    posSel.setBounds (r.getX() + 1, cy + top + 4, juce::jmax (r.getWidth(), 2) - 2, juce::jmax (strip, 6) - 6);
}

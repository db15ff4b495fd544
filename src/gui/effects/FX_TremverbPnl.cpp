/*
 * Adds the tremolo column to the shared reverb panel: two knobs, a position selector and a
 * caption. The base places the reverb controls and reports the rows it used; layoutContent() then
 * fits the right column into the height above the knob rows. rightColumn() is pure arithmetic on
 * its arguments, so it can be called without a panel.
 */
#include "FX_TremverbPnl.h"

#include "ModPanelTexts.h"
#include "effects/TremverbEngine.h"

FX_TremverbPnl::FX_TremverbPnl (int id, juce::String t, juce::ValueTree tree, juce::UndoManager& um, MasterData& md)
    : ReverbPanelBase (id, std::move (t), tree, um, md, ".fxtvrb", 271, 'j')
{
    using namespace qx::modtext;
    // The text goes through the engine's own rate function, so a change to the engine's curve
    // shows here too.
    addKnob ({ 'h', "ModRate", 0.3f, "Sets the tremolo speed.", false,
               [] (double v) { return hertz ((double) TremverbEngine::tremoloRateHz ((float) held (v))); } });
    addKnob ({ 'i', "ModDep", 0.3f, "Sets the tremolo depth.", false, [] (double v) { return percent (v); } });
    addAndMakeVisible (posSel);
    enabledWhileOn.push_back (&posSel);
    finishConstruction();
}

FX_TremverbPnl::~FX_TremverbPnl() = default;

std::unique_ptr<FX_UnitPanelBase> FX_TremverbPnl::make (const FxPanelRow& row, int unitId, juce::ValueTree unitTree, juce::UndoManager& um,
                                                        MasterData& md, AudioBufferQueue<float>*)
{
    return std::make_unique<FX_TremverbPnl> (unitId, row.title, std::move (unitTree), um, md);
}

void FX_TremverbPnl::attachOwn (juce::ValueTree& tree) { bindPosition (posSel, tree); }

void FX_TremverbPnl::initializeOwn() { resetPosition (posSel); }

FX_TremverbPnl::Column FX_TremverbPnl::rightColumn (juce::Rectangle<int> r, int hr)
{
    const int q = juce::jmax (hr - 4, 0);
    // The header gets about a third and the rest is halved between selector box and sync place.
    // For hr = 104, q is 100, a is 67 and hb 33; a2 is then 65, giving sh 32 and bh 33. The clamps
    // keep every height at zero or more when hr is small.
    const int a = juce::jmin (q, (int) (0.6666f * (float) q) + 1);
    const int hb = q - a, a2 = juce::jmax (a - 2, 0);
    const int sh = juce::jmin (a2, (int) (0.5f * (float) a2)), bh = a2 - sh;
    const int rx = r.getX(), rw = r.getWidth(), cy = r.getY();
    Column c;
    c.header = { rx, cy, rw, hb };
    c.selectorBox = { rx, cy + hb + 2, rw, bh };
    c.selector = { rx + 1, cy + hb + 4, juce::jmax (rw - 2, 0), juce::jmax (bh - 4, 0) };
    c.syncPlace = { rx, cy + hb + bh + 3, juce::jmax (rw, 0), juce::jmax (sh - 2, 0) };
    return c;
}

void FX_TremverbPnl::layoutContent (juce::Rectangle<int> content)
{
    const auto& theme = *colorTheme;
    const auto area = inset (content, theme.layout14);
    const auto cols = columns (area);
    juce::Path shapes;
    const auto rows = placeReverb (area, cols.left.getWidth(), shapes);

    // The height handed over is the distance from the top of the area to the upper knob row, so
    // the column ends above the knobs.
    const auto col = rightColumn (cols.right, rows.upper.getY() - area.getY());
    if (! cols.separatorLine.isEmpty())
        shapes.addRectangle (cols.separatorLine.toFloat());
    addBox (shapes, col.header, theme.layout17, true, true, false, false);
    if (! col.selectorBox.isEmpty())
        shapes.addRectangle (col.selectorBox.toFloat());
    decoPath.setPath (shapes);

    // The base registers its six knobs "b" to "g" first, so the two added here are at indices 6
    // and 7. Another knob in the base would shift them.
    placeRightKnobs (*knobs[6], *knobs[7], cols.right, rows);
    addCaption ("Tremolo", col.header.toFloat(), 12.0f, juce::Justification::centred);
    posSel.setBounds (col.selector);
}

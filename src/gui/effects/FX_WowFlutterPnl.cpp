/*
 * Puts a wow and flutter display above four knobs and keeps the two in step. A change of a depth
 * or of the flutter speed, and each undo or redo, asks the display to rebuild its path, and
 * wowFlutterShape hands out the knob values that describe the curve. The layout works from the
 * knob rows upwards and gives the display what is left above them.
 */
#include "FX_WowFlutterPnl.h"

#include "ModPanelTexts.h"

FX_WowFlutterPnl::FX_WowFlutterPnl (int id, juce::String t, juce::ValueTree tree, juce::UndoManager& um, MasterData& md)
    : ModPanelFrame (id, std::move (t), tree, um, md, ".fxwf", 148), display (md, id)
{
    using namespace qx::modtext;
    addAndMakeVisible (display);
    addKnob ({ 'c', "Wow Spd", 0.3f, "Sets the wow speed.", false, [] (double v) { return plainHundred (v); } });
    addKnob ({ 'd', "Wow Dep", 0.5f, "Sets the wow depth.", false, [] (double v) { return percent (v); } });
    addKnob ({ 'e', "Fltr Spd", 0.5f, "Sets the flutter speed.", false, [] (double v) { return plainHundred (v); } });
    addKnob ({ 'f', "Fltr Dep", 0.1f, "Sets the flutter depth.", false, [] (double v) { return percent (v); } });
    // The wow speed does not change the picture.
    for (size_t i = 1; i < knobs.size(); ++i)
        knobs[i]->knob.onValueChange = [this] { display.updatePath(); };
    shownWhileOn.push_back (&display);
    enabledWhileOn.push_back (&display);
    finishConstruction();
}

FX_WowFlutterPnl::~FX_WowFlutterPnl()
{
    // The callbacks use display, which is destroyed before the knobs of the base class, so they
    // are cleared while both still exist.
    for (auto& k : knobs)
        k->knob.onValueChange = nullptr;
}

std::unique_ptr<FX_UnitPanelBase> FX_WowFlutterPnl::make (const FxPanelRow& row, int unitId, juce::ValueTree unitTree, juce::UndoManager& um,
                                                          MasterData& md, AudioBufferQueue<float>*)
{
    return std::make_unique<FX_WowFlutterPnl> (unitId, row.title, std::move (unitTree), um, md);
}

void FX_WowFlutterPnl::undoRedoTrigged()
{
    // The base goes first, so the curve is rebuilt from the state it leaves behind.
    ModPanelFrame::undoRedoTrigged();
    display.updatePath();
}

WowFlutterDispOwner::Shape FX_WowFlutterPnl::wowFlutterShape() const
{
    // The indices follow the order of the addKnob calls: 1 is Wow Dep, 2 Fltr Spd, 3 Fltr Dep.
    // Reordering those calls means changing these numbers too.
    auto value = [this] (size_t i) { return (float) knobs[i]->knob.getValue(); };
    return { value (1), value (2), value (3) };
}

void FX_WowFlutterPnl::layoutContent (juce::Rectangle<int> content)
{
    const auto& theme = *colorTheme;
    const auto area = inset (content, theme.layout14);
    auto rows = cutRows (area, theme.layout15);
    // No strip here: the display box reaches down to the gap above the knob rows.
    const int top = juce::jmax (0, rows.upper.getY() - area.getY() - juce::jmin (5, rows.upper.getY() - area.getY()));
    // With 40 pixels above the upper knob row the box is 40 - 5 = 35 high; with only 3 the gap
    // takes them all and the height is 0.
    const juce::Rectangle<int> box (area.getX(), area.getY(), area.getWidth(), top);
    placeKnobs (rows);

    juce::Path shapes;
    addBox (shapes, box, theme.layout17, true, true, true, true);
    decoPath.setPath (shapes);
    // One pixel in on each side keeps the display off the frame line.
    displayArea = { (float) box.getX() + 1.0f, (float) box.getY() + 1.0f, (float) juce::jmax (box.getWidth() - 2, 0),
                    (float) juce::jmax (top - 2, 0) };
    display.setBounds (displayArea.toNearestInt());
    boxArea = displayArea;
    setDivider (box);
}

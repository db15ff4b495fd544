/*
 * Builds the phaser panel on ModWavePanel, adding a stage selector and six knobs to what the base
 * provides. The constructor registers the controls and then calls finishConstruction; attachOwn
 * and initializeOwn each run the base's step first and then do the same for the selector. The
 * caption and the selector share one row of the display box, split by captionShare, so
 * layoutContent and stageSelectorBounds have to agree on its geometry.
 */
#include "FX_PhaserPnl.h"

#include "ModPanelTexts.h"
#include "gui/rack/QxCaption.h"

namespace
{
constexpr double rateSpanHz = 19.95, rateMinHz = 0.05; // the unit's free rate, 0.05..20 Hz
constexpr float captionShare = 0.21f;                  // of the display's width, for "STAGE"
} // namespace

FX_PhaserPnl::FX_PhaserPnl (int id, juce::String t, juce::ValueTree tree, juce::UndoManager& um, MasterData& md)
    : ModWavePanel (id, std::move (t), tree, um, md, ".fxphsr", 200, 'j')
{
    using namespace qx::modtext;
    addAndMakeVisible (stageSel);
    // The list takes a plain pointer to the member, so the selector has to stay at the same
    // address for the life of the panel.
    shownWhileOn.push_back (&stageSel);
    addKnob ({ 'c', "Rate", 0.4f, "Sets the modulation speed.", false, [this] (double v) { return rateText (v, rateSpanHz, rateMinHz); } });
    addKnob ({ 'd', "Center", 0.481f, "Sets the center frequency.", false, [] (double v) { return phaserCentre (v); } });
    addKnob ({ 'e', "Depth", 0.5f, "Sets the modulation depth.", false, [] (double v) { return percent (v); } });
    addKnob ({ 'f', "FB", 0.4f, "Sets the feedback level.", false, [] (double v) { return percent (v); } });
    addKnob ({ 'g', "Stereo", 0.1f, "Sets the stereo width.", false, [] (double v) { return percent (v); } });
    addKnob ({ 'h', "Mix", 1.0f, "Adjusts the mix balance.", false, [] (double v) { return percent (v); } });
    finishConstruction();
}

FX_PhaserPnl::~FX_PhaserPnl() = default;

void FX_PhaserPnl::attachOwn (juce::ValueTree& tree)
{
    ModWavePanel::attachOwn (tree);
    stageSel.setAttachment (tree, undoManager, "i");
}

void FX_PhaserPnl::initializeOwn()
{
    ModWavePanel::initializeOwn();
    // Sent synchronously, so the button's listeners have run before this returns.
    stageSel.buttons[0].setToggleState (true, juce::sendNotificationSync);
}

// A box of 180 x 60 at the origin shrinks to 178 x 58, and the row inside it starts at 5 and is
// 170 wide. The caption takes 35.7 of that, leaving 134 from x 41; the insets of 8 and 11 give {
// 49, 12, 126, 36 }. The side inset comes off the left only.
juce::Rectangle<int> FX_PhaserPnl::stageSelectorBounds (juce::Rectangle<int> displayBox)
{
    const auto d = displayBox.toFloat().reduced (1.0f);
    const float rx = d.getX() + 4.0f, rw = juce::jmax (0.0f, d.getWidth() - 8.0f);
    const float cw = captionShare * rw;
    const juce::Rectangle<int> a (juce::roundToInt (rx + cw), juce::roundToInt (d.getY()), juce::roundToInt (rw - cw),
                                  juce::roundToInt (d.getHeight()));
    const int px = (int) ((float) a.getWidth() * 0.06f), py = (int) ((float) a.getHeight() * 0.2f);
    return { a.getX() + px, a.getY() + py, juce::jmax (0, a.getWidth() - px), juce::jmax (0, a.getHeight() - 2 * py) };
}

void FX_PhaserPnl::layoutContent (juce::Rectangle<int> content)
{
    const auto& theme = *colorTheme;
    const auto rows = cutRows (inset (content, theme.layout14), theme.layout15);
    placeKnobs (rows);

    juce::Path shapes;
    addBox (shapes, rows.box, theme.layout17, true, true, false, false);
    placeStrip (rows.strip, shapes);
    decoPath.setPath (shapes);
    setDivider (rows.box);

    const auto b = rows.box.toFloat();
    // The same one pixel inset, and below it the same 4 pixel margins, as in stageSelectorBounds;
    // change both together or the caption runs into the selector.
    boxArea = { b.getX() + 1.0f, b.getY() + 1.0f, juce::jmax (0.0f, b.getWidth() - 2.0f), juce::jmax (0.0f, b.getHeight() - 2.0f) };
    const float rw = juce::jmax (0.0f, boxArea.getWidth() - 8.0f);
    const juce::Rectangle<float> cell (boxArea.getX() + 4.0f, boxArea.getY(), captionShare * rw, 0.3f * boxArea.getHeight());
    qx::caption::Style style;
    style.weight = qx::FontWeight::regular;
    // 11 points, smaller where the cell is too narrow for the whole word (squeezed to 0.9 at most).
    style.pointHeight = qx::caption::heightToFit ("STAGE", style.weight, cell.getWidth() / 0.9f, 11.0f, 7.0f);
    style.justification = juce::Justification::centredLeft;
    style.minHorizontalScale = 0.9f;
    labelPath.setPath (qx::caption::fitted ("STAGE", cell, style));
    stageSel.setBounds (stageSelectorBounds (rows.box));
}

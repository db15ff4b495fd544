/*
 * Puts the tremolo/pan controls on the shared modulation frame. The constructor registers each
 * knob with its tree letter and default, and lists the display, switch and wave selector as
 * children that are enabled while the unit is on. attachOwn() and initializeOwn() handle just the
 * switch and the selector and leave the knobs to the frame. The switch also decides how the Rate
 * text is formed.
 */
#include "FX_TrePanPnl.h"

#include "ModPanelTexts.h"
#include "effects/TrePanEngine.h"

FX_TrePanPnl::FX_TrePanPnl (int id, juce::String t, juce::ValueTree tree, juce::UndoManager& um, MasterData& md)
    : ModPanelFrame (id, std::move (t), tree, um, md, ".fxtp", 200), display (id, *this, md)
{
    using namespace qx::modtext;
    initSwitch (syncBtn, "sync", "BPM synced speed", "0010", iconBtnLaf.getObject());
    addKnob ({ 'c', "Rate", 0.5f, "Sets the modulation speed.", false, [this] (double v) { return rateText (v); }, true });
    addKnob ({ 'd', "Depth", 1.0f, "Sets the modulation depth.", false, [] (double v) { return percent (v); } });
    addKnob ({ 'e', "Shape", 0.0f, "Controls the shape of the modulation signal.", false, [] (double v) { return plainHundred (v); } });
    addKnob ({ 'f', "StartPos", 0.0f, "Controls the start phase of the modulation signal.", false,
               [] (double v) { return plainHundred (v); } });
    addKnob ({ 'g', "LR Ofst", 0.0f, "Controls the offset of modulation signal between left and right.", false,
               [] (double v) { return plainHundred (v); } });
    addKnob ({ 'h', "Gain", 0.5f, "Sets output gain.", true, [] (double v) { return signedGain (v); } });
    addAndMakeVisible (waveSel);
    addAndMakeVisible (display);
    for (juce::Component* c : { (juce::Component*) &display, (juce::Component*) &syncBtn, (juce::Component*) &waveSel })
        enabledWhileOn.push_back (c);
    finishConstruction();
}

// JUCE requires a look and feel to outlive its use by a component, so the button lets go of it
// before the members are destroyed.
FX_TrePanPnl::~FX_TrePanPnl() { syncBtn.setLookAndFeel (nullptr); }

std::unique_ptr<FX_UnitPanelBase> FX_TrePanPnl::make (const FxPanelRow& row, int unitId, juce::ValueTree unitTree, juce::UndoManager& um,
                                                      MasterData& md, AudioBufferQueue<float>*)
{
    return std::make_unique<FX_TrePanPnl> (unitId, row.title, std::move (unitTree), um, md);
}

juce::String FX_TrePanPnl::rateText (double v) const
{
    // The switch is read when the text is asked for, so one knob position has two texts, and a
    // text made before a toggle no longer fits after it.
    if (syncBtn.getToggleState())
        return qx::modtext::noteValue (v, *timeData);
    return qx::modtext::hertz ((double) TrePanEngine::freeRateHz ((float) qx::modtext::held (v)));
}

void FX_TrePanPnl::attachOwn (juce::ValueTree& tree)
{
    // A unit without "b" plays synced; the binding shows it so.
    attachSyncSwitch (syncBtn, tree, 'b', true, 'c');
    waveSel.setAttachment (tree, undoManager, "i");
}

void FX_TrePanPnl::initializeOwn()
{
    resetSyncSwitch (syncBtn, 'b');
    // The synchronous notification makes the button's listeners run before this returns, so they
    // hear of the first wave at once.
    waveSel.buttons[0].setToggleState (true, juce::sendNotificationSync);
}

// isVisible() is the panel's own flag; hiding a parent does not change it.
void FX_TrePanPnl::visibilityChanged() { display.setVisible (isVisible()); }

void FX_TrePanPnl::layoutContent (juce::Rectangle<int> content)
{
    const auto& theme = *colorTheme;
    const auto area = inset (content, theme.layout14);
    const auto rows = cutRows (area, theme.layout15);
    placeKnobs (rows);

    const int X = area.getX(), Y = area.getY(), W = area.getWidth(), top = rows.box.getHeight(), strip = rows.strip.getHeight();
    const int ys = Y + top + 1, hs = juce::jmax (strip - 1, 0);
    // The switch takes 30 % of the width, cut to whole pixels, then one pixel of gap, and the
    // selector gets the rest: W = 192 gives 57, 1 and 134.
    const int sw = juce::jmin ((int) (0.3 * W), W), sg = juce::jmin (W - sw, 1);
    const int wx = X + sw + sg, ww = W - sw - sg;

    juce::Path shapes;
    addBox (shapes, rows.box, theme.layout17, true, true, false, false);
    addBox (shapes, { wx, ys, ww, hs }, theme.layout17, false, false, false, true);
    decoPath.setPath (shapes);

    syncBtn.setBounds (X, ys, sw, hs);
    // With a strip of 25 the box is 24 high and the selector 20, two pixels clear above and below.
    waveSel.setBounds (wx + 1, Y + top + 3, juce::jmax (ww - 2, 0), juce::jmax (strip - 5, 0));
    displayArea = { (float) X + 4.0f, (float) Y + 2.0f, (float) juce::jmax (W - 8, 0), (float) juce::jmax (top - 4, 0) };
    display.setBounds (displayArea.toNearestInt());
    boxArea = displayArea;
    setDivider (rows.box);
}

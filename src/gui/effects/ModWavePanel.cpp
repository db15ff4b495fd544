/*
 * Adds an LFO wave selector and an optional tempo-sync switch to the shared panel frame. The frame
 * calls back into attachOwn for the bindings, initializeOwn for the reset and layoutContent for
 * the placing; a sync letter of 0 makes each of them leave the switch out. Layout gathers the
 * outlines of the box and the strip in one path, which becomes the background drawable.
 */
#include "ModWavePanel.h"

#include "ModPanelTexts.h"

ModWavePanel::ModWavePanel (int id, juce::String t, juce::ValueTree tree, juce::UndoManager& um, MasterData& md, const char* extension,
                            int width, char sync)
    : ModPanelFrame (id, std::move (t), tree, um, md, extension, width), syncLetter (sync)
{
    if (hasSync())
    {
        initSwitch (syncBtn, "sync", "BPM synced speed", "0010", iconBtnLaf.getObject());
        // The frame goes through this list on a power change, so a control not entered here would
        // not follow the unit's power state.
        enabledWhileOn.push_back (&syncBtn);
    }
    addAndMakeVisible (sinTri);
    shownWhileOn.push_back (&sinTri);
}

ModWavePanel::~ModWavePanel()
{
    syncBtn.setLookAndFeel (nullptr);
}

juce::String ModWavePanel::rateText (double v, double spanHz, double minimumHz) const
{
    return qx::modtext::syncedRate (v, isSynced(), spanHz, minimumHz, *timeData);
}

void ModWavePanel::refreshRateText() { refreshKnobText (rateLetter); }

void ModWavePanel::attachOwn (juce::ValueTree& tree)
{
    sinTri.setAttachment (tree, undoManager, "b");
    if (hasSync())
        attachSyncSwitch (syncBtn, tree, syncLetter, false, rateLetter);
}

void ModWavePanel::initializeOwn()
{
    // Notifies synchronously, so the wave button's listeners have run before the sync switch is
    // reset.
    sinTri.buttons[0].setToggleState (true, juce::sendNotificationSync);
    if (hasSync())
        resetSyncSwitch (syncBtn, syncLetter);
}

void ModWavePanel::placeStrip (juce::Rectangle<int> strip, juce::Path& path)
{
    const float R = colorTheme->layout17;
    const int y = strip.getY() + 1, h = juce::jmax (0, strip.getHeight() - 1);
    if (hasSync())
    {
        // A strip 200 wide gives the switch 83, a gap of 1 and the selector box 116. One only 50
        // wide goes wholly to the switch, with no gap and a rest of 0, so no size turns negative.
        const int s = juce::jmin (strip.getWidth(), syncWidth), g = juce::jmin (1, strip.getWidth() - s);
        const int rest = strip.getWidth() - s - g;
        syncBtn.setBounds (strip.getX(), y, s, h);
        const juce::Rectangle<int> r (strip.getX() + s + g, y, rest, h);
        addBox (path, r, R, false, false, false, true);
        // Keeps the selector one pixel inside its box on every side, so the box shows as a frame
        // around it.
        sinTri.setBounds (r.getX() + 1, strip.getY() + 2, juce::jmax (0, rest - 2), juce::jmax (0, strip.getHeight() - 3));
    }
    else
    {
        addBox (path, { strip.getX(), y, strip.getWidth(), h }, R, false, false, true, true);
        sinTri.setBounds (strip.getX() + 1, strip.getY() + 2, strip.getWidth() < 3 ? 0 : strip.getWidth() - 2,
                          strip.getHeight() < 4 ? 0 : strip.getHeight() - 3);
    }
}

void ModWavePanel::layoutContent (juce::Rectangle<int> content)
{
    const auto& theme = *colorTheme;
    const auto rows = cutRows (inset (content, theme.layout14), theme.layout15);
    placeKnobs (rows);

    juce::Path shapes;
    addBox (shapes, rows.box, theme.layout17, true, true, false, false);
    placeStrip (rows.strip, shapes);
    // Must follow placeStrip, which adds the strip's shape to the same path.
    decoPath.setPath (shapes);
    setDivider (rows.box);
    // A panel with fewer than two number boxes gets the framed box without the filter captions.
    if (boxes.size() >= 2)
        placeFilterBox (rows.box, *boxes[0], *boxes[1], "HP", "LP");
}

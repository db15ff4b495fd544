/*
 * Shared helpers for effect panels: they style buttons, place a row of knobs, reset values and
 * slots, and write to the unit's tree. Parameter changes made here go through writeValue, which
 * adds an undo entry only for a real change. The functions keep no state of their own and work on
 * the panels and controls passed in.
 */
#include "GlitchKit.h"

#include "gui/lookandfeel/QxLafProps.h"
#include "gui/modulation/Mod_MainPanel.h"
#include "gui/rack/FxPanelKit.h"

namespace qx::glitch
{
void initSyncButton (AniButton& button, FX_UnitPanelBase& panel, juce::LookAndFeel& look, const juce::String& corners)
{
    const auto& theme = *panel.colorTheme;
    const auto& c = theme.colours;
    panel.sharedFuncs->initButton (button, "sync", true, 12.0f, theme.layout19, 0, c[13], c[7], c[15], c[16], "BPM synced speed", &panel);
    // The button does not own the look, which must outlive it or be detached first.
    button.setLookAndFeel (&look);
    button.onColour = c[13];
    button.offColour = c[7];
    button.onBrightening = panel.hoverAmount1;
    button.offBrightening = panel.hoverAmount2;
    button.getProperties().set (qx::props::cnrflg, corners);
}

void colourTitleButtons (FX_UnitPanelBase& panel)
{
    for (auto* b : { &panel.titleBar.powerButton, &panel.titleBar.delButton, &panel.foldButton })
    {
        // The on and off colours are the same, so toggling leaves the background as it is.
        b->setColour (juce::TextButton::buttonColourId, panel.panelColour);
        b->setColour (juce::TextButton::buttonOnColourId, panel.panelColour);
    }
}

void relayoutModSection (juce::Component& from)
{
    // Outside a modulation section there is no such parent and nothing happens.
    if (auto* section = from.findParentComponentOfClass<Mod_MainPanel>())
        section->resized();
}

// The array is passed on to each active slot and not cleared here, so preparing it is up to the
// caller.
void checkMacros (std::initializer_list<const MKnobPanel*> knobs, std::array<int, 8>& used)
{
    for (const auto* k : knobs)
        for (const auto& slot : k->asgmKnobs)
            if (slot->isModActive())
                slot->checkMacroAssignState (used);
}

// The notification is synchronous, so listeners have already run when this returns.
void releaseTrigger (MBtnPanel& trigger) { trigger.button.setToggleState (false, juce::sendNotificationSync); }

void clearSlots (std::array<std::unique_ptr<AsgmKnob>, 3>& slots)
{
    for (auto& slot : slots)
        slot->init();
}

bool writeValue (juce::ValueTree& tree, juce::UndoManager& undoManager, const juce::Identifier& property, double value)
{
    const auto& stored = tree[property];
    // The type is tested first because a missing property converts to 0 and would pass for a
    // stored 0, and a number held as text would pass for the number itself. Both are written as
    // real numbers instead. A false result means the tree and the undo history were left alone.
    if ((stored.isDouble() || stored.isInt() || stored.isInt64()) && (double) stored == value)
        return false;
    tree.setProperty (property, value, &undoManager);
    return true;
}

void resetKnob (MKnobPanel& knob, juce::ValueTree& tree, juce::UndoManager& undoManager)
{
    // The default is written to the tree and not to the slider, which makes it undoable.
    writeValue (tree, undoManager, knob.paramName + "0", knob.knob.getDoubleClickReturnValue());
    clearSlots (knob.asgmKnobs);
}

QxParamAttacher2::ShownValue valueAsDecoded()
{
    return [] (const juce::var& stored, double fallback) {
        // A stored value that does not decode shows the fallback.
        const auto v = qx::fxkit::decode (stored);
        return v ? (double) *v : fallback;
    };
}
void showTrigger (MBtnPanel& trigger)
{
    // An already bound trigger skips this step and is just repainted.
    if (! trigger.bound)
        trigger.updateListeners();
    trigger.button.repaint();
}

void layoutKnobRow (std::initializer_list<MKnobPanel*> knobs, int x, int y, int w, int h)
{
    int rest = w;
    bool first = true;
    for (auto* knob : knobs)
    {
        // Each knob takes up to 56 after a gap of up to 2, and later ones get what remains. With w
        // = 150, three knobs are 56, 56 and 34 wide, and a fourth would get 0.
        const int g = first ? 0 : juce::jmin (rest, 2);
        first = false;
        x += g;
        rest -= g;
        const int k = juce::jmin (rest, 56);
        knob->setBounds (x, y, k, h);
        x += k;
        rest -= k;
    }
}

juce::Path outlineOf (const juce::Path& path)
{
    juce::Path outline;
    // The line is centred on the path, half a pixel to each side, and comes back as a shape to be
    // filled.
    juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt).createStrokedPath (outline, path);
    return outline;
}
} // namespace qx::glitch

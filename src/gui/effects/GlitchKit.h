#pragma once

#include "gui/rack/FX_UnitPanelBase.h"
#include "gui/widgets/AniButton.h"
#include "gui/widgets/MBtnPanel.h"
#include "gui/widgets/MKnobPanel.h"
#include "gui/widgets/QxParamAttacher2.h"

/** What the glitch-unit panels (Repeat, Reverse, Tape Stop, Env Trig) share beyond the effect
    panel kit. Message thread only. */
namespace qx::glitch
{
/** The "sync" switch: a visible child of panel, toggling, drawn by `look` as the metronome icon
    on a plate whose rounded corners `corners` names, with the panel's hover brightening. */
void initSyncButton (AniButton& button, FX_UnitPanelBase& panel, juce::LookAndFeel& look, const juce::String& corners);

/** Title-bar buttons drawn on the panel's own colour, on and off. */
void colourTitleButtons (FX_UnitPanelBase& panel);

/** Lays the modulation section out again, if `from` sits inside one. */
void relayoutModSection (juce::Component& from);

/** Marks the macros the assignment slots of the knobs hold. */
void checkMacros (std::initializer_list<const MKnobPanel*> knobs, std::array<int, 8>& used);

/** Switches a latched trigger off through its binding (one undoable write, none when it is off). */
void releaseTrigger (MBtnPanel& trigger);

/** Clears every assignment slot of a knob or trigger panel, with undo. */
void clearSlots (std::array<std::unique_ptr<AsgmKnob>, 3>& slots);

/** Writes a value with undo unless the property already holds exactly that number; the bound
    control follows. Returns whether it wrote. */
bool writeValue (juce::ValueTree& tree, juce::UndoManager& undoManager, const juce::Identifier& property, double value);

/** Puts a knob back to its default (its double-click value) and clears its slots, with undo. */
void resetKnob (MKnobPanel& knob, juce::ValueTree& tree, juce::UndoManager& undoManager);

/** Called when a panel becomes visible: binds the trigger's listeners if it has none yet and
    redraws its button. */
void showTrigger (MBtnPanel& trigger);

/** Lays a row of knobs out from x: the first `firstWidth` wide, each further one up to 56
    pixels after a gap of up to 2, as long as the width w lasts. */
void layoutKnobRow (std::initializer_list<MKnobPanel*> knobs, int x, int y, int w, int h);

/** A 1-pixel outline of a path (mitered, butt ends). */
juce::Path outlineOf (const juce::Path& path);

/** Shows a plain value as the unit's engine reads it (a text by its leading number, a value
    that is not finite as the fallback). */
QxParamAttacher2::ShownValue valueAsDecoded();
} // namespace qx::glitch

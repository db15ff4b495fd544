#pragma once

#include <optional>

#include <juce_gui_basics/juce_gui_basics.h>

#include "engine/QxUnitSettings.h"
#include "gui/lookandfeel/QxZELMAR_ColorTheme.h"
#include "gui/widgets/QxParamAttacher2.h"

/** What the effect-unit panels share beyond their base class: reading a stored setting the way
    the unit's engine reads it, the property names and defaults of a unit's settings table, and
    the standard set-ups of a number box and of a value pop-up. Message thread only. */
namespace qx::fxkit
{
/** A stored unit property as the unit's engine reads it: the number at the start of its text
    form (a text without one reads 0), as a float. Missing, or not finite as a float: nothing. */
std::optional<float> decode (const juce::var& stored);

/** A switch as the engine decodes it: on above 0.5; the fallback when decode() gives nothing. */
bool decodeToggle (const juce::var& stored, bool fallback);

/** A choice of count entries as the engine decodes it: truncated toward zero, then held to
    0 .. count - 1; the fallback when decode() gives nothing. */
int decodeChoice (const juce::var& stored, int count, int fallback);

/** Bindings that show a switch or a choice as the engine decodes it (QxParamAttacher2). */
QxParamAttacher2::ShownState toggleAsDecoded();
QxParamAttacher2::ShownValue choiceAsDecoded (int count);

/** The property a panel binds for a row: the letter + "0" (the base value) for a modulatable
    parameter or a trigger, the bare letter for a switch, a choice or a plain value. */
juce::String propertyNameFor (const QxSetting& row);

/** Gives a unit's child every property of its table that it lacks, at the value its engine
    plays for it: the value of the other name the engine reads for the same setting when the
    child has that one ("e" for "e0", "b0" for "b"), else the table's default; and "z" = 0;
    without undo. Properties present, whatever they hold, stay as they are. Returns how many
    were added. */
int fillMissing (juce::ValueTree& unitTree, const QxSettingsTable& table);

/** Number-box set-up: a visible child of parent with a name and a tooltip, drawn as a number
    box by `look` ("outline" 1, "fnth" 14), dragged either way, no text box, the arc from 1.25 pi
    to 2.75 pi stopping at its ends, in the number-box colours of the theme. */
void initNumberBox (juce::Slider& slider, const juce::String& name, const juce::String& tooltip, juce::Component& parent,
                    juce::LookAndFeel& look, const QxZELMAR_ColorTheme& theme);

/** Shows the slider's value in a pop-up while it is dragged or hovered, without a time-out,
    inside the editor that encloses `from`; without an editor above it, nothing. Returns whether
    an editor was found. */
bool enableValuePopup (juce::Slider& slider, juce::Component& from);

/** Number-box colours (besides theme colour 7 for the box itself). */
constexpr juce::uint32 numberBoxOutline = 0xff686868, numberBoxFrame = 0x00a0a0a0, numberBoxThumb = 0x00dddddd,
                       numberBoxText = 0xffdddddd;
} // namespace qx::fxkit

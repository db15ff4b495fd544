/*
 * Decodes stored settings the way the engines read them, fills gaps in a unit's settings and sets
 * up number boxes. The toggle and choice decoders share one basic decoder and differ in how they
 * treat the number it yields. The attacher callbacks wrap these decoders, so a control shows what
 * the engine plays rather than the raw stored value.
 */
#include "FxPanelKit.h"

#include <cmath>

#include "gui/lookandfeel/QxLafProps.h"
#include "gui/window/PluginEditor.h"

namespace qx::fxkit
{
std::optional<float> decode (const juce::var& stored)
{
    if (stored.isVoid() || stored.isUndefined())
        return std::nullopt;
    // The engines read every property through its text form (QxFxEngineBase).
    const float value = (float) stored.toString().getDoubleValue();
    if (! std::isfinite (value))
        return std::nullopt;
    return value;
}

bool decodeToggle (const juce::var& stored, bool fallback)
{
    const auto v = decode (stored);
    // Exactly 0.5 counts as off.
    return v ? *v > 0.5f : fallback;
}

int decodeChoice (const juce::var& stored, int count, int fallback)
{
    const int top = juce::jmax (0, count - 1);
    const auto v = decode (stored);
    if (! v)
        return juce::jlimit (0, top, fallback);
    // With four choices, 2.9 gives 2, 9 gives 3 and -0.7 gives 0. Limiting before the cast keeps
    // huge values within the range of int.
    return (int) juce::jlimit (0.0f, (float) top, std::trunc (*v));
}

QxParamAttacher2::ShownState toggleAsDecoded()
{
    return [] (const juce::var& stored, bool fallback) { return decodeToggle (stored, fallback); };
}

QxParamAttacher2::ShownValue choiceAsDecoded (int count)
{
    return [count] (const juce::var& stored, double fallback) {
        // A non-finite fallback becomes 0 first, since casting it to int would be undefined.
        return (double) decodeChoice (stored, count, (int) std::trunc (std::isfinite (fallback) ? fallback : 0.0));
    };
}

juce::String propertyNameFor (const QxSetting& row)
{
    const auto letter = juce::String::charToString ((juce::juce_wchar) row.letter);
    // A modulatable "e" is stored as "e0", while a plain switch "b" stays "b".
    if (row.kind == SettingKind::modulatable || row.kind == SettingKind::trigger)
        return letter + "0";
    return letter;
}

int fillMissing (juce::ValueTree& unitTree, const QxSettingsTable& table)
{
    if (! unitTree.isValid())
        return 0;
    int added = 0;
    for (int i = 0; i < table.size; ++i)
    {
        const auto& row = table.rows[i];
        const juce::Identifier name (propertyNameFor (row));
        // A setting that exists is left alone, even if its value cannot be decoded.
        if (unitTree.hasProperty (name))
            continue;
        // The engine also reads "e" as the base of a modulated "e", and "b0" as the switch "b":
        // a unit stored that way keeps the value it plays.
        const auto letter = juce::String::charToString ((juce::juce_wchar) row.letter);
        const bool modulated = row.kind == SettingKind::modulatable || row.kind == SettingKind::trigger;
        const juce::Identifier alternative (modulated ? letter : letter + "0");
        // For a modulatable "e", a unit holding only "e" = 0.3 gets "e0" = 0.3 instead of the
        // default. The old property stays, and the null undo manager keeps the filling out of the
        // undo history.
        if (unitTree.hasProperty (alternative))
            unitTree.setProperty (name, unitTree.getProperty (alternative), nullptr);
        else
            unitTree.setProperty (name, (double) row.defaultValue, nullptr);
        ++added;
    }
    if (! unitTree.hasProperty ("z"))
    {
        unitTree.setProperty ("z", 0, nullptr);
        ++added;
    }
    return added;
}

void initNumberBox (juce::Slider& slider, const juce::String& name, const juce::String& tooltip, juce::Component& parent,
                    juce::LookAndFeel& look, const QxZELMAR_ColorTheme& theme)
{
    parent.addAndMakeVisible (slider);
    slider.setName (name);
    slider.setTooltip (tooltip);
    // The slider does not own the look, which must stay alive as long as the slider uses it.
    slider.setLookAndFeel (&look);
    slider.getProperties().set (qx::props::outline, 1);
    slider.getProperties().set (qx::props::fnth, 14.0);
    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    // The dial sweeps 1.5 pi, or 270 degrees, and stops at its ends instead of wrapping round.
    slider.setRotaryParameters (juce::MathConstants<float>::pi * 1.25f, juce::MathConstants<float>::pi * 2.75f, true);
    slider.setColour (juce::Slider::textBoxBackgroundColourId, theme.colours[7]);
    slider.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (numberBoxOutline));
    slider.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (numberBoxFrame));
    slider.setColour (juce::Slider::thumbColourId, juce::Colour (numberBoxThumb));
    slider.setColour (juce::Slider::textBoxTextColourId, juce::Colour (numberBoxText));
}

bool enableValuePopup (juce::Slider& slider, juce::Component& from)
{
    // The parent search starts above the component, so the case that it is the editor itself is
    // tested separately.
    auto* editor = dynamic_cast<AudioPluginAudioProcessorEditor*> (&from);
    if (editor == nullptr)
        editor = from.findParentComponentOfClass<AudioPluginAudioProcessorEditor>();
    // A component not yet placed in an editor gets false and no popup, so the call has to be
    // repeated once it is placed.
    if (editor == nullptr)
        return false;
    // The popup appears on dragging and on hovering, and the -1 turns off its hover timeout.
    slider.setPopupDisplayEnabled (true, true, editor, -1);
    return true;
}
} // namespace qx::fxkit

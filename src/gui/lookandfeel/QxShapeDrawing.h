#pragma once

#include <optional>

#include <juce_gui_basics/juce_gui_basics.h>

class QxStepWaveData;
class QxTdWaveData;
class QxGateDirData;

/** Drawing of the prebuilt shapes (wave shapes, step shapes, curves, direction icons) that the
    shape, wave and selector looks share. Message thread only; nothing here keeps state. */
namespace qx::shapes
{
/** A rectangle whose negative sizes are taken as 0. */
juce::Rectangle<float> area (float x, float y, float width, float height) noexcept;

/** The stroke outline of a path: mitered joints, butt ends (how every prebuilt shape is widened). */
juce::Path outlined (const juce::Path& path, float thickness);

/** A copy of path scaled to fit target keeping its proportions, centred both ways. Empty when the
    target is empty or not finite, or the path has no extent: a shape never draws at its design
    size in place of an area that has no room for it. */
std::optional<juce::Path> fitted (const juce::Path& path, juce::Rectangle<float> target);

/** Fits a copy of path into target and strokes it (mitered joints, butt ends). Draws nothing when
    fitted() gives nothing or the thickness is not above 0. */
void strokeFitted (juce::Graphics& g, const juce::Path& path, juce::Rectangle<float> target, float thickness, juce::Colour colour);

/** Fits a copy of path into target and fills it. Draws nothing when fitted() gives nothing. */
void fillFitted (juce::Graphics& g, const juce::Path& path, juce::Rectangle<float> target, juce::Colour colour);

/** The text of a widget read as an integer (its leading integer; no number reads as 0). */
int textAsInt (const juce::String& text) noexcept;

/** The three shape families of the selectors. */
enum class Family
{
    wave = 0,  // QxStepWaveData shapes 0..23
    curve = 1, // QxTdWaveData curves 0..5
    dir = 2    // QxGateDirData direction icons 0..9
};

/** Which shape a selector draws and how. */
struct Choice
{
    Family family = Family::wave;
    int index = 0;
    float stroke = 1.0f;
    float inset = 0.0f; // grid buttons only: space kept above and below the shape
};

/** The shape of a selector's item text: 100 and below the wave shapes (1 to 24, outside held to
    it), 101 to 200 the curves (101 to 106), above 200 the direction icons (201 to 210). */
Choice choiceForItemNumber (int number) noexcept;

/** The shape of a grid button of family "typ" showing shape "wave"; nothing for a "typ" other
    than 0, 1 or 2. "wave" is held to 0..39, then to the family's own range. */
std::optional<Choice> choiceForButton (int typ, int wave) noexcept;

/** The path of a family's shape (index held to the family's range). */
const juce::Path& pathOf (const QxStepWaveData& waves, const QxTdWaveData& curves, const QxGateDirData& dirs, Family family,
                          int index) noexcept;
} // namespace qx::shapes

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The drawing options that widgets carry as named component properties, and the one reader
    every look uses for them.

    A look reads a property at every paint, through the text form of the stored value: an integer
    is the leading integer of the text ("1.5" reads as 1), a number the leading number (an integer
    14 reads as 14.0), a text as it stands. A missing property, or a text that starts with no
    number at all, gives the reader's default; so does a number that is not finite. */
namespace qx::props
{
// Text, fonts and corners.
inline const juce::Identifier fnth { "fnth" };         // number: text size in points
inline const juce::Identifier fontface { "fontface" }; // text: typeface name ("Regular", "Medium" ...)
inline const juce::Identifier fontsize { "fontsize" }; // number: font size as a fraction of the height
inline const juce::Identifier cnr { "cnr" };           // number: corner radius of a button background
inline const juce::Identifier cnrflg { "cnrflg" };     // text: rounded corners, one character each

// Icons and colours.
inline const juce::Identifier svgname { "svgname" };       // text: icon key
inline const juce::Identifier scale { "scale" };           // number: icon scale in the button
inline const juce::Identifier svgoncolor { "svgoncolor" }; // text: hexadecimal ARGB
inline const juce::Identifier bgcolor { "bgcolor" };       // text: hexadecimal ARGB
inline const juce::Identifier arrowsize { "arrowsize" };   // number: drop-down arrow size

// Knobs and number boxes.
inline const juce::Identifier cent { "cent" };           // integer: centre tick of the parameter knob
inline const juce::Identifier center { "center" };       // integer: 1 = flat knob drawn from the middle
inline const juce::Identifier outline { "outline" };     // integer: 1 = outline around a number box
inline const juce::Identifier preval { "preval" };       // text: caption inside a number box
inline const juce::Identifier biflag { "biflag" };       // integer or number: bipolar drawing
inline const juce::Identifier numlines { "numlines" };   // integer: cells of the segmented bar
inline const juce::Identifier bi { "bi" };               // integer: segmented bar lit from the centre
inline const juce::Identifier indicator { "indicator" }; // integer: lit blink phase of an assign knob
inline const juce::Identifier modsrc { "modsrc" };       // text: assigned source id, "-" for none
inline const juce::Identifier polindex { "polindex" };   // integer: 0 unipolar, else bipolar source

// Animation, shapes and selection.
inline const juce::Identifier fade { "fade" };             // number 0..1: hover amount
inline const juce::Identifier idx { "idx" };               // integer: routing-diagram index
inline const juce::Identifier typ { "typ" };               // integer: shape family
inline const juce::Identifier wave { "wave" };             // integer: shape index of a preview button
inline const juce::Identifier rdf { "rdf" };               // number: inset of an icon button's plate
inline const juce::Identifier gate { "gate" };             // number: gate length of the step slider
inline const juce::Identifier output { "output" };         // number: output factor of the step slider
inline const juce::Identifier numconnect { "numconnect" }; // number: step-connect states
inline const juce::Identifier shape { "shape" };           // integer: step shape
inline const juce::Identifier index { "index" };           // integer: option number of a mode button

/** Which corners of a background are rounded. */
struct Corners
{
    bool topLeft = false, topRight = false, bottomLeft = false, bottomRight = false;
    bool operator== (const Corners& other) const noexcept
    {
        return topLeft == other.topLeft && topRight == other.topRight
               && bottomLeft == other.bottomLeft && bottomRight == other.bottomRight;
    }
};

/** Integer property: the leading integer of its text, held to the int range. */
int getInt (const juce::Component& c, const juce::Identifier& name, int fallback);

/** Number property: the leading decimal number of its text; not finite gives the fallback. */
double getNumber (const juce::Component& c, const juce::Identifier& name, double fallback);

/** Number property as a float (a value beyond the float range gives the fallback). */
float getFloat (const juce::Component& c, const juce::Identifier& name, float fallback);

/** Text property as it stands. */
juce::String getText (const juce::Component& c, const juce::Identifier& name, const juce::String& fallback);

/** Colour property given as hexadecimal ARGB text ("ff000000" or "0xff000000"); a text with no
    hexadecimal digit after its optional "0x" gives the fallback. */
juce::Colour getColour (const juce::Component& c, const juce::Identifier& name, juce::Colour fallback);

/** Corner flags: one character per corner in the order top-left, top-right, bottom-left,
    bottom-right; a digit 1 to 9 rounds that corner, "0", any other character or a missing one
    keeps it square. The fallback text applies when the property is absent. */
Corners getCorners (const juce::Component& c, const juce::Identifier& name, const juce::String& fallback = "0000");

/** The same readers on a text, for values that do not come from a component. An empty optional
    means that the text holds no usable value. */
std::optional<int> parseInt (const juce::String& text) noexcept;
std::optional<double> parseNumber (const juce::String& text);
Corners parseCorners (const juce::String& text) noexcept;
} // namespace qx::props

/*
 * Turns a button's text into an icon by way of a constant table. drawButtonBackground fills the
 * plate; drawButtonText then finds the row for the text and loads, turns, fits and fills its icon.
 * The look keeps no state of its own: colours and properties are read from the button at each
 * paint. A new icon button needs a new row, and new code only if it wants a turn or inset the
 * enums lack.
 */
#include "QxCLAF_IconButton.h"

#include "QxButtonLookHelpers.h"
#include "QxIcons.h"

using namespace qx::buttonlook;

namespace
{
// A rotation applied to the icon before it is fitted.
enum class Turn
{
    none,
    quarter,
    eighth
};

// Which side of the target insetPart is measured against. The resulting distance is the same on
// all four sides, so it does not keep the target's proportions.
enum class InsetOf
{
    none,
    height, // a part of the target's height off every side
    width   // a part of the target's width off every side
};

// One row of the table: the text to match, the icon or icons to load, and how to place them.
// insetPart has no effect when insetOf is none.
struct IconRow
{
    const char* text;
    const char* icon;      // the icon while the toggle is off (or in either state)
    const char* iconOn;    // the icon while the toggle is on; nullptr: the same
    InsetOf insetOf;
    float insetPart;
    Turn turn;
};

// Button text -> icon, matched exactly and case-sensitively.
constexpr IconRow iconRows[] = {
    { "Sync", "svgMetronome", nullptr, InsetOf::none, 0.0f, Turn::none },
    { "sync", "svgMetronome", nullptr, InsetOf::none, 0.0f, Turn::none },
    { "Phi", "svgPhi", nullptr, InsetOf::none, 0.0f, Turn::none },
    { "Exp", "svgExp", nullptr, InsetOf::none, 0.0f, Turn::none },
    { "Sat", "svgSat", nullptr, InsetOf::none, 0.0f, Turn::none },
    { "sc", "svgSc", "svgSc2", InsetOf::none, 0.0f, Turn::none }, // plug parted while off, joined while on
    { "lin", "svgLin", nullptr, InsetOf::height, 0.12f, Turn::none },
    { "Ext", "svgExtIn", nullptr, InsetOf::none, 0.0f, Turn::none },
    { "Open", "svgOpenNew", nullptr, InsetOf::height, 0.10f, Turn::none },
    { "Close", "svgClose", nullptr, InsetOf::none, 0.0f, Turn::none },
    { "Connect", "svgConnect", nullptr, InsetOf::none, 0.0f, Turn::none },
    { "cnct", "svgConnect", nullptr, InsetOf::none, 0.0f, Turn::none },
    { "Trash", "svgTrash", nullptr, InsetOf::none, 0.0f, Turn::none },
    { "Trash2", "svgTrash2", nullptr, InsetOf::width, 0.02f, Turn::none },
    { "Dice", "svgDice", nullptr, InsetOf::height, 0.10f, Turn::none },
    { "Add", "svgAdd", nullptr, InsetOf::none, 0.0f, Turn::none },
    { "xfb", "svgCross", nullptr, InsetOf::none, 0.0f, Turn::none },
    { "inv", "svgInv", nullptr, InsetOf::none, 0.0f, Turn::none },
    { "pingpong", "svgPingPong", nullptr, InsetOf::none, 0.0f, Turn::none },
    { "Duck", "svgDuck", nullptr, InsetOf::width, 0.02f, Turn::none },
    { "Bi", "svgPlsMin", nullptr, InsetOf::width, 0.03f, Turn::none },
    { "Rev", "svgBack", nullptr, InsetOf::none, 0.0f, Turn::none },
    { "PP", "svgPPong", nullptr, InsetOf::none, 0.0f, Turn::none },
    { "Cross", "svgCross2", nullptr, InsetOf::none, 0.0f, Turn::quarter },
    { "Diam", "svgDiam", nullptr, InsetOf::width, 0.02f, Turn::eighth },
};

// Returns a pointer into the constant table, which stays valid for the life of the program, or
// nullptr for a text without a row. The first match wins, so a second row with the same text would
// never be reached.
const IconRow* findRow (const juce::String& text)
{
    for (const auto& row : iconRows)
        if (text == row.text)
            return &row;
    return nullptr;
}
} // namespace

void QxCLAF_IconButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool, bool)
{
    if (! hasArea (button))
        return;
    const bool on = button.isEnabled() && ! isNoChoice (button) && button.getToggleState();
    // Held to 0 or more, as a negative inset would push the plate out past the button's edges.
    const float inset = juce::jmax (0.0f, qx::props::getFloat (button, qx::props::rdf, 0.0f));
    const auto shape = plate (insetBounds (button, inset), cornerSize (button, 1.0f), qx::props::getCorners (button, qx::props::cnrflg));
    const auto offColour = button.findColour (juce::TextButton::buttonColourId);
    g.setColour (on ? button.findColour (juce::TextButton::buttonOnColourId) : offColour);
    g.fillPath (shape);
    // The outline goes on after the fill, which would otherwise cover its inner half.
    if (on)
    {
        g.setColour (offColour);
        g.strokePath (shape, hairline());
    }
}

void QxCLAF_IconButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    if (! hasArea (button) || ! button.isEnabled())
        return;
    const auto* row = findRow (button.getButtonText());
    if (row == nullptr)
        return;

    // Holding the button down lights the icon but changes neither the plate nor the choice of
    // icon, which follow the toggle state: "sc" pressed while off shows the parted plug in the on
    // colour.
    const bool lit = button.getToggleState() || button.isDown();
    const float w = (float) button.getWidth(), h = (float) button.getHeight();
    // A height of 50 gives a target from y = 6 to 44, 38 high; "lin" then loses 0.12 x 38 = 4.56
    // on every side.
    auto target = juce::Rectangle<float> (0.0f, 0.12f * h, w, 0.76f * h);
    if (row->insetOf == InsetOf::height)
        target = target.reduced (row->insetPart * target.getHeight());
    else if (row->insetOf == InsetOf::width)
        target = target.reduced (row->insetPart * target.getWidth());

    auto icon = qx::icons::loadIcon (row->iconOn != nullptr && button.getToggleState() ? row->iconOn : row->icon);
    // The turn has to come before fitInto: an eighth turn changes the icon's bounds, so turning a
    // fitted icon could carry it out of the target.
    if (row->turn == Turn::quarter)
        icon = qx::icons::quarterTurned (std::move (icon));
    else if (row->turn == Turn::eighth)
        icon = qx::icons::eighthTurned (std::move (icon));

    // Only a shrinking scale takes effect here; nothing is left of an icon shrunk to 0.
    const float scale = iconScale (button, 1.0f);
    // The negated test also stops on a NaN scale.
    if (! (scale > 0.0f))
        return;
    // A scale of 0.5 halves the fitted icon, while 1.5 is cut to 1 and draws it at its full fitted
    // size.
    qx::icons::fitInto (icon, target, juce::jmin (scale, 1.0f));
    g.setColour (button.findColour (lit ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId));
    g.fillPath (icon);
}

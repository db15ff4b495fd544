/*
 * Free helpers for the source panels: they derive colours and texts, read and write settings in a
 * unit's tree, decide whether a component is worth animating, and build drawable paths. Most keep
 * no state; the exceptions are the forced answer that ScopedShowing sets for isShowingAndEnabled,
 * and SweepTrace, which collects a curve point by point. A SweepTrace needs its display size
 * before points are added, because each point is stored in plot coordinates.
 */
#include "ModPanelKit.h"

#include <cmath>

#include "gui/rack/TimeData.h"
#include "platform/QxFrameAnimator.h"
#include "platform/QxText.h"

namespace qx::modkit
{
namespace
{
// Empty means that the real visibility test decides; a value replaces it for every component.
std::optional<bool>& forcedShowing()
{
    static std::optional<bool> forced;
    return forced;
}
} // namespace

juce::Colour barColourOf (juce::Colour c) noexcept
{
    constexpr float factor = 0.4761905f; // 1 / 2.1
    return juce::Colour ((juce::uint8) (c.getRed() * factor), (juce::uint8) (c.getGreen() * factor), (juce::uint8) (c.getBlue() * factor),
                         c.getAlpha());
}

juce::Colour brighten (juce::Colour c, float f) noexcept
{
    const float d = 1.0f + (std::isfinite (f) ? juce::jmax (0.0f, f) : 0.0f);
    // Divides the distance to 255 by 1 + f: with f = 1, a channel of 155 becomes 205, and 255
    // stays. A negative or non-finite f leaves the colour unchanged.
    auto up = [d] (juce::uint8 v) { return (juce::uint8) juce::jlimit (0, 255, (int) (255.0f - (255.0f - (float) v) / d)); };
    return juce::Colour (up (c.getRed()), up (c.getGreen()), up (c.getBlue()), c.getAlpha());
}

juce::String rateText (double v, bool synced, const TimeData& names, double topHz)
{
    v = std::isfinite (v) ? juce::jlimit (0.0, 1.0, v) : 0.0;
    // Gives indices 0 to 25: v = 0.5 gives 12 and v = 1 gives 25, so the end of the range needs no
    // extra limit.
    if (synced)
        return TimeData::entry (names.rateNames, (int) (v * 25.5));
    // An exponential curve from 0.01 to 0.01 + topHz, which gives slow rates more of the knob's
    // travel: with topHz = 10 the middle is only 0.56 Hz.
    const double hz = 0.01 + topHz * (std::pow (300.0, v) - 1.0) / 299.0;
    return qx::text::fixed (hz, 2) + " Hz";
}

bool isShowingAndEnabled (const juce::Component& c)
{
    auto visibleUpToTheWindow = [&c] {
        // The top level is left out: the host shows the editor's window, and a closed editor is
        // gone (headless, nothing is on screen, so isShowing() would never answer true).
        for (auto* p = &c; p != nullptr && p->getParentComponent() != nullptr; p = p->getParentComponent())
            if (! p->isVisible())
                return false;
        return true;
    };
    // A forced answer skips both the walk up the parents and the window test, but the component
    // must still be enabled.
    const bool showing = forcedShowing().has_value() ? *forcedShowing() : visibleUpToTheWindow() && qx::isWindowShowing (c);
    return showing && c.isEnabled(); // isEnabled() is false as well when a parent is disabled
}

// Remembers the answer in force before it, so scopes can nest as long as they end in reverse
// order.
ScopedShowing::ScopedShowing (bool showing) : previous (forcedShowing()) { forcedShowing() = showing; }
ScopedShowing::~ScopedShowing() { forcedShowing() = previous; }

int fillMissing (juce::ValueTree& unitTree, std::initializer_list<Fill> fills)
{
    if (! unitTree.isValid())
        return 0;
    int added = 0;
    auto add = [&] (const juce::Identifier& name, const juce::var& value) {
        if (unitTree.hasProperty (name))
            return;
        // Written without undo, so filling in defaults cannot be undone by the user as if it were
        // an edit.
        unitTree.setProperty (name, value, nullptr);
        ++added;
    };
    for (const auto& f : fills)
    {
        // The engine reads a setting under its letter alone and under the letter with "0" ("f"
        // and "f0" are both the rate): a child holding the other name plays that value.
        const juce::String name (f.name);
        // For "f" the twin is "f0" and the reverse; other names have none. A child holding only
        // "f0" = 0.3 therefore gets "f" = 0.3, not the given default. If both are missing, the one
        // filled first also sets the second.
        const auto other = name.length() == 1 ? name + "0" : (name.length() == 2 && name[1] == '0' ? name.substring (0, 1) : juce::String());
        // An Identifier may not be empty, so "-" fills the place; it is not looked up, because the
        // test below checks the name first.
        const juce::Identifier otherId (other.isNotEmpty() ? other : juce::String ("-"));
        add (name, other.isNotEmpty() && unitTree.hasProperty (otherId) ? unitTree[otherId] : f.value);
    }
    add ("z", 0);
    return added;
}
} // namespace qx::modkit

#include "gui/rack/FxPanelKit.h"
#include "gui/widgets/MKnobPanel.h"

namespace qx::modkit
{
bool writeValue (juce::ValueTree& tree, juce::UndoManager& undoManager, const juce::Identifier& property, double value)
{
    if (! tree.isValid())
        return false;
    const auto& stored = tree[property];
    // An equal number is left alone, so it adds no undo action and the result is false. Text is
    // replaced even if it reads as the same number.
    if ((stored.isDouble() || stored.isInt() || stored.isInt64()) && (double) stored == value)
        return false;
    tree.setProperty (property, value, &undoManager);
    return true;
}

void resetKnob (MKnobPanel& knob, juce::ValueTree& tree, juce::UndoManager& undoManager)
{
    writeValue (tree, undoManager, knob.paramName + "0", knob.knob.getDoubleClickReturnValue());
    // The value is reset as well as the knob's assign slots, which each reset themselves.
    for (auto& slot : knob.asgmKnobs)
        slot->init();
}

int waveToPlay (const juce::var& stored)
{
    const auto v = qx::fxkit::decode (stored);
    if (! v)
        return 1;
    // Limits first, then cuts: 3.9 plays wave 3, 60 plays 40, and anything below 1 plays 1, as
    // does a value that cannot be decoded.
    const int s = (int) std::trunc (juce::jlimit (0.0f, 40.0f, *v));
    return s < 1 ? 1 : s;
}
} // namespace qx::modkit

#include "gui/rack/QxCaption.h"

namespace qx::modkit
{
juce::Path outputLetters (juce::Rectangle<float> xBox, juce::Rectangle<float> yBox)
{
    qx::caption::Style style;
    style.weight = FontWeight::medium;
    style.pointHeight = 16.0f;
    style.minHorizontalScale = 0.9f;
    auto letters = qx::caption::fitted ("X", xBox, style);
    // Both letters end up in one path, so the caller can draw them with a single fill.
    letters.addPath (qx::caption::fitted ("Y", yBox, style));
    return letters;
}

juce::String hundredText (double v, double fallback)
{
    v = std::isfinite (v) ? v : fallback;
    // Rounds down, so 0.999 shows 99 and only a full 1 shows 100. The fallback passes through the
    // same limits.
    return juce::String ((int) std::floor (juce::jlimit (0.0, 1.0, v) * 100.0));
}

std::optional<float> drawable (float value, float lo, float hi) noexcept
{
    // No value tells the caller that there is nothing to draw, which a limited number could not
    // express.
    if (! std::isfinite (value))
        return std::nullopt;
    return juce::jlimit (lo, hi, value);
}

void SweepTrace::setDisplaySize (float w, float h) noexcept
{
    const float left = juce::jmax (0.02f * w, 1.0f), top = juce::jmax (0.12f * h, 1.0f);
    // Only later points use the new area; those already in the trace keep their old coordinates.
    area = { left, top, juce::jmax (w - 2.0f * left, 0.0f), juce::jmax (h - 2.0f * top, 0.0f) };
}

void SweepTrace::addPoint (float level)
{
    const float y = area.getY() + (1.0f - juce::jlimit (0.0f, 1.0f, level)) * area.getHeight();
    x += step;
    // Past 0.99 the old sweep is dropped and a new one starts at the left edge. lastChange is not
    // updated here, so lastPointRestarted has to be checked before relying on it.
    if (x > 0.99f)
    {
        x = 0.0f;
        trace.clear();
        lastPoint = { area.getX(), y };
        trace.startNewSubPath (lastPoint);
        pointsInSweep = 1;
        lastPointRestarted = true;
    }
    else
    {
        const juce::Point<float> p (area.getX() + x * area.getWidth(), y);
        if (pointsInSweep == 0) // Path::isEmpty() ignores a lone start point
            trace.startNewSubPath (p);
        else
            trace.lineTo (p);
        // The stroke changes along the new segment and at the joint it turns (its mitre reaches
        // at most three half-widths from the point).
        lastPointRestarted = pointsInSweep == 0;
        lastChange = juce::Rectangle<float> (lastPoint, p).expanded (3.0f);
        lastPoint = p;
        ++pointsInSweep;
    }
}

void SweepTrace::stroked (juce::Path& outline) const
{
    // Refills a path the caller can keep between calls; the overload below builds a new one each
    // time.
    outline.clear();
    juce::PathStrokeType (1.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt).createStrokedPath (outline, trace);
}

juce::Path SweepTrace::stroked() const
{
    juce::Path outline;
    juce::PathStrokeType (1.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt).createStrokedPath (outline, trace);
    return outline;
}
} // namespace qx::modkit

/*
 * Turns the shift an engine publishes into glyph outlines in a box above four knobs. The poll
 * timer compares the published value with shownValue and, on a change, rebuildReadout() formats it
 * and fits it into textArea. That rectangle comes from layoutContent(), so the layout has to run
 * before a rebuild can place the text.
 */
#include "ShiftReadoutPanel.h"

#include "core/MasterData.h"
#include "gui/effects/PitchUtilTexts.h"
#include "gui/rack/QxCaption.h"
#include "gui/widgets/QxDelayedCall.h"
#include "platform/QxMath.h"

ShiftReadoutPanel::ShiftReadoutPanel (int id, juce::String t, juce::ValueTree tree, juce::UndoManager& um, MasterData& md,
                                      const char* extension, Format f, float pt)
    : ModPanelFrame (id, std::move (t), tree, um, md, extension, panelWidth), format (f), pointHeight (pt)
{
    // Polling starts with the frame's power refresh and runs until the panel goes.
    qx::delayed::call (*this, startupDelayMs, [this] { startTimer (pollTimerId, pollIntervalMs); });
}

ShiftReadoutPanel::~ShiftReadoutPanel() { stopTimer (pollTimerId); }

void ShiftReadoutPanel::resized()
{
    // The frame's layout goes first because the rebuild fits its text into the textArea that
    // layoutContent() sets; the other way round it would use the old rectangle.
    ModPanelFrame::resized();
    rebuildReadout();
}

ShiftReadoutPanel::Layout ShiftReadoutPanel::layoutFor (juce::Rectangle<int> content, int margin, int rowHeight)
{
    // Space is cut from the bottom up and each cut is limited to what is left, so a short area
    // shrinks the box first and then the upper row. With an area 100 high and rowHeight 30, the
    // lower row takes 30, the upper one 32, and the box gets 38 - 5 = 33.
    const auto area = inset (content, margin);
    Rows rows;
    auto rest = area;
    rows.lower = rest.removeFromBottom (juce::jmin (rowHeight, rest.getHeight()));
    rows.upper = rest.removeFromBottom (juce::jmin (rowHeight + 2, rest.getHeight()));

    Layout out;
    out.box = { area.getX(), area.getY(), area.getWidth(), juce::jmax (0, rest.getHeight() - 5) };
    const auto b = out.box.toFloat();
    out.text = { b.getX() + 1.0f, b.getY() + 1.0f, juce::jmax (0.0f, b.getWidth() - 2.0f), juce::jmax (0.0f, b.getHeight() - 2.0f) };
    const auto upper = knobCells (rows.upper), lower = knobCells (rows.lower);
    out.knobs = { upper[0].withHeight (juce::jmax (0, upper[0].getHeight() - 2)), upper[1].withHeight (juce::jmax (0, upper[1].getHeight() - 2)),
                  lower[0], lower[1] };
    return out;
}

void ShiftReadoutPanel::layoutContent (juce::Rectangle<int> content)
{
    const auto l = layoutFor (content, (int) colorTheme->layout14, (int) colorTheme->layout15);
    juce::Path boxes;
    addBox (boxes, l.box, colorTheme->layout17, true, true, true, true);
    decoPath.setPath (boxes);
    setDivider (l.box);
    textArea = l.text;
    for (size_t i = 0; i < knobs.size() && i < l.knobs.size(); ++i)
        knobs[i]->setBounds (l.knobs[i]);
}

void ShiftReadoutPanel::timerCallback (int timerId)
{
    if (timerId == pollTimerId)
        pollReadout();
}

bool ShiftReadoutPanel::pollReadout()
{
    const float published = qx::pitchtext::shownShift (masterData.dispVals.get (unitId * 100 + statusKey));
    // The comparison is with the value last drawn, not the one last read, so a slow drift adds up
    // until it shows.
    if (qx::approxEqual (published, shownValue))
        return false;
    // Stored before the rebuild, since readoutText() formats shownValue.
    shownValue = published;
    rebuildReadout();
    return true;
}

void ShiftReadoutPanel::rebuildReadout()
{
    qx::caption::Style style;
    style.weight = qx::FontWeight::regular;
    style.pointHeight = pointHeight;
    style.justification = juce::Justification::centred;
    style.minHorizontalScale = 0.9f;
    labelPath.setPath (qx::caption::fitted (readoutText(), textArea, style));
    ++numRebuilds;
}

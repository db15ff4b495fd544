/*
 * Creates the shared reverb controls and computes where they go. The constructor adds knobs and
 * boxes in a fixed order, and the layout later finds them by index, so the two must change
 * together. For a panel with a right column, columns gives the left width that placeReverb takes,
 * and the rows placeReverb returns are what placeRightKnobs needs to line up its two knobs.
 * Captions gather in one shared label path.
 */
#include "ReverbPanelBase.h"

#include "ModPanelTexts.h"
#include "gui/lookandfeel/QxLafProps.h"
#include "gui/rack/QxCaption.h"

ReverbPanelBase::ReverbPanelBase (int id, juce::String t, juce::ValueTree tree, juce::UndoManager& um, MasterData& md, const char* extension,
                                  int width, char firstBoxLetter)
    : ModPanelFrame (id, std::move (t), tree, um, md, extension, width)
{
    using namespace qx::modtext;
    // The order of these calls is the layout: placeReverb puts the first three knobs in the upper
    // row and the next three in the lower one.
    addKnob ({ 'b', "PreDelay", 0.0f, "Sets the pre-delay time.", false, [] (double v) { return preDelay (v); } });
    addKnob ({ 'c', "HiDamp", 0.5f, "Sets the hi damp factor, reduces the high-frequency in the reverb.", false,
               [] (double v) { return plainHundred (v); } });
    addKnob ({ 'd', "Decay", 0.35f, "Sets the decay time.", false, [] (double v) { return plainHundred (v); } });
    addKnob ({ 'e', "HP", 0.0f, "Sets the cutoff frequency of the highpass filter.", false, [] (double v) { return reverbHighPass (v); } });
    addKnob ({ 'f', "LP", 1.0f, "Sets the cutoff frequency of the lowpass filter.", false, [] (double v) { return reverbLowPass (v); } });
    addKnob ({ 'g', "Mix", 0.3f, "Adjusts the mix balance.", false, [] (double v) { return percent (v); } });

    // Starting from 'h' the boxes use 'h', 'i' and 'j'; starting from 'j' they use 'j', 'k' and
    // 'l', which leaves "m" for the position selector. sensBox, releaseBox and gainBox rely on
    // this order.
    const char s = firstBoxLetter;
    addBox ({ s, "Sens", "Duck Sens", "The higher this value, the ducking will occur at a lower threshold level.", 0.0f,
              [] (double v) { return plainHundred (v); } });
    addBox ({ (char) (s + 1), "Release", "Release", "Sets the time it takes the ducking signal to return to initial value.", 0.5f,
              [] (double v) { return releaseTime (v); } });
    auto& gain = addBox ({ (char) (s + 2), "Gain", "Gain", "Sets the output gain.", 0.5f, [] (double v) { return fineGain (v); } });
    // Lit from the middle toward the value, with a middle segment.
    gain.getProperties().set (qx::props::numlines, gainSegments);
    gain.getProperties().set (qx::props::bi, 1);
}

ReverbPanelBase::~ReverbPanelBase() = default;

ReverbPanelBase::Columns ReverbPanelBase::columns (juce::Rectangle<int> area, int rightWidth)
{
    const int cw = area.getWidth();
    // The right column is served first: an area 50 wide gives it all 50 and leaves 0 for the left.
    // With 300 and the default 71, the left part is 229 wide, the line stands 233 in, and the
    // right part starts 238 in and is 62 wide.
    const int rightW = juce::jmin (cw, rightWidth), leftW = cw - rightW;
    const int rightX = area.getX() + leftW, sep = juce::jmin (cw, 9);
    Columns c;
    c.left = area.withWidth (leftW);
    c.separatorLine = { rightX + 4, area.getY(), juce::jmax (sep - 8, 0), area.getHeight() };
    c.right = { rightX + sep, area.getY(), rightW - sep, area.getHeight() };
    return c;
}

ModPanelFrame::Rows ReverbPanelBase::placeReverb (juce::Rectangle<int> area, int leftWidth, juce::Path& shapes)
{
    const auto& theme = *colorTheme;
    auto rows = cutRows (area.withWidth (juce::jmax (0, leftWidth)), theme.layout15);

    const auto upper = knobCells (rows.upper), lower = knobCells (rows.lower);
    for (size_t i = 0; i < 3; ++i)
    {
        const auto& c = upper[i];
        // Two pixels shorter than the cell, the same cut placeRightKnobs makes for its upper knob,
        // so both columns end level.
        knobs[i]->setBounds (c.getX(), c.getY(), c.getWidth(), juce::jmax (0, c.getHeight() - 2));
        knobs[i + 3]->setBounds (lower[i]);
    }

    const auto& strip = rows.strip;
    addBox (shapes, rows.box, theme.layout17, true, true, false, false);
    // The top moves down one pixel and the height shrinks by one, so the bottom edge stays on the
    // strip's own.
    addBox (shapes, { strip.getX(), strip.getY() + 1, strip.getWidth(), juce::jmax (strip.getHeight() - 1, 0) }, theme.layout17, false,
            false, true, true);
    setDivider (rows.box);

    placeFilterBox (rows.box, sensBox(), releaseBox(), "Duck Sens", "Release");

    // For a left part 229 wide, G is 165 and gl is 49 (49.5 cut): the caption covers 32 to 81, and
    // the box starts 4 pixels later at 85 and is 109 wide. A left part of 64 or less gives both no
    // width.
    const int G = juce::jmax (leftWidth - 64, 0), gl = (int) (0.3 * G);
    const int x0 = area.getX(), y = strip.getY();
    addCaption ("Gain", juce::Rectangle<int> (x0 + 32, y + 1, gl, juce::jmax (strip.getHeight() - 1, 0)).toFloat(), 11.0f,
                juce::Justification::centred);
    gainBox().setBounds (x0 + 36 + gl, y + 5, juce::jmax (G - gl - 7, 0), juce::jmax (strip.getHeight() - 9, 0));
    return rows;
}

void ReverbPanelBase::placeRightKnobs (MKnobPanel& upper, MKnobPanel& lower, juce::Rectangle<int> right, const Rows& rows)
{
    // A right part 62 wide gives a knob width of 56, with 3 pixels free on each side. Below a
    // width of 3 the inner limit keeps the result at 0 instead of negative.
    const int kx = right.getX() + 3, kw = juce::jmin (juce::jmax (right.getWidth(), 3), 59) - 3;
    upper.setBounds (kx, rows.upper.getY(), kw, juce::jmax (rows.upper.getHeight(), 2) - 2);
    lower.setBounds (kx, rows.lower.getY(), kw, rows.lower.getHeight());
}

void ReverbPanelBase::addCaption (const juce::String& text, juce::Rectangle<float> box, float pointHeight, juce::Justification justification)
{
    qx::caption::Style style;
    style.weight = qx::FontWeight::regular;
    style.pointHeight = pointHeight;
    style.justification = justification;
    style.minHorizontalScale = 0.9f;
    // The path is read, extended and set again, so captions already there survive; repeating a
    // call without replacing the path first would add the same outline twice.
    auto path = labelPath.getPath();
    path.addPath (qx::caption::fitted (text, box, style));
    labelPath.setPath (path);
}

void ReverbPanelBase::bindPosition (TwoChoiceButton& selector, juce::ValueTree& tree) { selector.setAttachment (tree, undoManager, "m", 0.0f); }

void ReverbPanelBase::resetPosition (TwoChoiceButton& selector)
{
    // Written at once, inside the reset's undo step; the buttons follow on the selector's relight.
    selector.indexSlider.setValue (0.0, juce::sendNotificationSync);
}

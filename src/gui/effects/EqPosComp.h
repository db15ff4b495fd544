#pragma once

#include "MyConstrainer3.h"
#include "gui/widgets/QxPathLayers.h"

/** A band handle of the three-band EQ display: a ring lettered "L", "M" or "H" in the band
    colour, a filled disc with a dark letter while hovered or dragged. A press (not a popup
    click) starts dragging it within its band's region; the display turns the drag into the
    band's gain and frequency. Message thread only. */
class EqPosComp : public juce::Component
{
public:
    explicit EqPosComp (int band);

    void mouseEnter (const juce::MouseEvent&) override { createPath(); }
    void mouseExit (const juce::MouseEvent&) override { createPath(); }
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override {}
    void resized() override;

    /** Ring or disc, as the mouse and the drag decide. */
    void createPath();

    /** Whether it shows the disc (hovered or being dragged). */
    bool showsDisc() const;

    static constexpr juce::uint32 bandColour = 0xfffaca55, darkLetter = 0xff202020;
    static constexpr int handleSize = 14;

    const int band;
    QxStaticPath disc, letter;
    juce::Path glyphs;
    MyConstrainer3 constrainer;
    bool dragging = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EqPosComp)
};

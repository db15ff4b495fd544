#pragma once

#include <array>

#include "QxCLAF_Base.h"

/** The routing-path buttons of the band-count and routing selectors. Each shows the signal-flow
    diagram of one lane arrangement, chosen by "idx" (0 to 5; read as text, not a number: 0):

      0  two bands, lane 1 before the split     2  one band, all in parallel
      1  two bands, lane 1 after the sum        3  one band, all in series
                                                4  one band, lane 1 first (PRE)
                                                5  one band, lane 1 last (POST)

    The whole button is a hover highlight in 0x505050 at "fade" x 255 alpha (rounded, halves to
    even), then the diagram fitted into the button keeping its proportions, in 0xffdddddd while
    toggled on and 0xff606060 while off, with its captions in 0xff151515 on the boxes. An "idx"
    outside 0 to 5 draws the highlight only. Everything is drawn with the background;
    drawButtonText draws nothing.

    Geometry (in diagram units, frames 208 x 63 for diagrams 0 and 1, 101 x 79 for the others) is
    built once with the look. Shared instance: juce::SharedResourcePointer<QxCLAF_BndPathBtn>. */
class QxCLAF_BndPathBtn : public QxCLAF_Base
{
public:
    static constexpr int numDiagrams = 6;

    struct Caption
    {
        const char* text;
        juce::Rectangle<float> box; // in diagram units
        float points;               // text size
    };

    QxCLAF_BndPathBtn();
    ~QxCLAF_BndPathBtn() override = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour, bool shouldDrawButtonAsHighlighted,
                               bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    /** The diagram of an index 0 to 5 in diagram units (boxes and connections as one path). */
    const juce::Path& diagram (int index) const noexcept { return diagrams[(size_t) index]; }

    /** The three captions of an index 0 to 5. */
    const std::array<Caption, 3>& captions (int index) const noexcept { return captionRows[(size_t) index]; }

    /** The transform that places a diagram into a button of the given size: scaled to fit, its
        proportions kept, and centred. The captions follow it, so that they stay on their boxes
        at every size; at its frame size a diagram is drawn one to one. */
    juce::AffineTransform placement (int index, float width, float height) const noexcept;

private:
    std::array<juce::Path, numDiagrams> diagrams;
    std::array<std::array<Caption, 3>, numDiagrams> captionRows;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QxCLAF_BndPathBtn)
};

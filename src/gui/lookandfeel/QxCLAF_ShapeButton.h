#pragma once

#include <array>

#include "QxCLAF_Base.h"

/** The step-shape choices (flat, falling and rising lines and curves): the button text is the
    shape number, 0 to 6 (outside held to it). A frame with corner 1.5 (corners on a connected
    edge square) in the button colour, darkened by 0.3 when disabled; when enabled, filled in the
    on colour when toggled on and outlined 1 wide in the on colour when highlighted. The shape in
    the text-on colour when on, else the text-off colour: the flat bar (text 0) filled, the others
    stroked 0.07 of the shape area's height (1 to 10) wide. A disabled button shows no shape.
    Shared instance: juce::SharedResourcePointer<QxCLAF_ShapeButton>. */
class QxCLAF_ShapeButton : public QxCLAF_Base
{
public:
    QxCLAF_ShapeButton();
    ~QxCLAF_ShapeButton() override = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour, bool shouldDrawButtonAsHighlighted,
                               bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    static constexpr int numShapes = 7;

    /** Step shape 0..6 in a 100 x 100 frame before it is outlined: 0 the flat line, 1 to 3
        falling (straight, steep first, steep last), 4 to 6 rising (straight, steep last, steep
        first). The step-shape combo box draws the same shapes. */
    static juce::Path createShapeLine (int shape);

private:
    std::array<juce::Path, numShapes> shapes; // each outlined 3 units wide

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QxCLAF_ShapeButton)
};

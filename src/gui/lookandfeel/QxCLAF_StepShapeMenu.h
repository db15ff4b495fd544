#pragma once

#include <map>

#include "QxCLAF_Base.h"

/** The step-shape combo box of the step-sequence editor: the whole box in "bgcolor" (hexadecimal
    ARGB text, default opaque black), a frame with corner 2 in the background colour outlined 1
    wide in the outline colour, a down arrow at the right in the arrow colour (alpha x 0.4 when
    disabled), and the shape that the selected item's text names ("flat", "down", "downc",
    "downc2", "up", "upc", "upc2"; another text draws no shape), stroked 0.07 of its area's height
    (1 to 10) wide in the text colour. The label's own text is never drawn.
    Reads "bgcolor", "fontface" ("SemiBold") and "fontsize" (0.6 of the height).
    Shared instance: juce::SharedResourcePointer<QxCLAF_StepShapeMenu>. */
class QxCLAF_StepShapeMenu : public QxCLAF_Base
{
public:
    QxCLAF_StepShapeMenu();
    ~QxCLAF_StepShapeMenu() override = default;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY, int buttonW, int buttonH,
                       juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    /** Draws nothing: the shape stands for the box's text. (Its label's text colour is made
        transparent as well, but the base look draws label text at full alpha.) */
    void drawLabel (juce::Graphics&, juce::Label&) override;

    /** Where a box of width x height draws: the arrow triangle's bounds, the shape area and the
        shape's stroke thickness. */
    struct Layout
    {
        juce::Rectangle<float> arrow;
        juce::Rectangle<float> shapeArea;
        float stroke = 1.0f;
    };
    static Layout layoutFor (int width, int height) noexcept;

private:
    std::map<juce::String, juce::Path> shapes;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QxCLAF_StepShapeMenu)
};

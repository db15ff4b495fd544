#pragma once

#include "QxCLAF_Base.h"
#include "gui/widgets/QxGateDirData.h"
#include "gui/widgets/QxTdWaveData.h"
#include "modulation/QxStepWaveData.h"

/** The combo box of the shape selector: no background, a down arrow at the right ("arrowsize",
    the arrow zone's share of the width, 0.15) in the arrow colour (alpha x 0.4 when disabled),
    and, in place of the item text, the shape that the text's number addresses (1 to 24 wave
    shapes, 101 to 106 curves, 201 to 210 direction icons; see qx::shapes::choiceForItemNumber),
    stroked in the label's text colour. A disabled combo box shows no shape.
    Reads "arrowsize" and "fontface" ("Regular"). Shared instance:
    juce::SharedResourcePointer<QxCLAF_PlyFxMenu>. */
class QxCLAF_PlyFxMenu : public QxCLAF_Base
{
public:
    QxCLAF_PlyFxMenu() = default;
    ~QxCLAF_PlyFxMenu() override = default;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY, int buttonW, int buttonH,
                       juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
    void drawLabel (juce::Graphics&, juce::Label&) override;

private:
    // Held for the look's life, in this order.
    juce::SharedResourcePointer<QxStepWaveData> waves;
    juce::SharedResourcePointer<QxTdWaveData> curves;
    juce::SharedResourcePointer<QxGateDirData> dirs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QxCLAF_PlyFxMenu)
};

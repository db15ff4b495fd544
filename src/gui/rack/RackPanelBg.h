#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/lookandfeel/QxZELMAR_ColorTheme.h"
#include "gui/widgets/QxPathLayers.h"

/** The background of a unit panel: the body shape right of the title bar and the white drop
    mark that frames the panel while a unit is dragged over it. Presses on it go to the panel
    (its menu). Drawn by drawable children only. Message thread only. */
class RackPanelBg : public juce::Component
{
public:
    RackPanelBg();
    ~RackPanelBg() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;

    juce::SharedResourcePointer<QxZELMAR_ColorTheme> colorTheme;
    QxStaticPath bodyPath;
    QxStaticPath dropMark;

    static constexpr juce::uint32 dropMarkColour = 0xffffffff;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RackPanelBg)
};

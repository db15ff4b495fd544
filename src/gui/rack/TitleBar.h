#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/lookandfeel/QxCLAF_PopupMenu.h"
#include "gui/lookandfeel/QxCLAF_SvgButton.h"
#include "gui/lookandfeel/QxCLAF_VerticalLabel.h"
#include "gui/lookandfeel/QxZELMAR_ColorTheme.h"
#include "gui/widgets/DdItem.h"
#include "gui/widgets/QxPathLayers.h"

class RackPanelBase;

/** The vertical bar at the left edge of a unit panel: power and delete buttons at the top, the
    unit's title reading upwards in the middle and a modulation source's drag handle in the
    bottom square. Every shape is a drawable child (no paint override), rebuilt on layout.

    A press or double-click is handed to the panel (menu, fold); dragging the bar, outside its
    bottom square, drags the whole panel to another place. Message thread only. */
class TitleBar : public juce::Component,
                 public juce::SettableTooltipClient
{
public:
    TitleBar (RackPanelBase& owner, juce::String title);
    ~TitleBar() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void resized() override;

    /** Shapes the bar: rounded on the left, and on the right too while the panel is folded. */
    void createDpath();

    /** Recolours the bar, the two buttons' plates and the handle's second colour. */
    void setBarColor (juce::Colour colour);

    /** Sets up the delete button (see RackPanelBase::initDelButton); a click asks the panel to
        delete its unit once the click has been handled (command 3001). */
    void initDelButton (juce::String text, juce::Colour c1, juce::Colour c2, juce::Colour c3, juce::Colour c4);

    /** Fills the bar with the bar colour, brightened while a drag hovers the panel. */
    void fillBar (bool hovered);

    juce::SharedResourcePointer<QxZELMAR_ColorTheme> colorTheme;
    juce::SharedResourcePointer<QxCLAF_SvgButton> svgButtonLaf;
    juce::SharedResourcePointer<QxCLAF_VerticalLabel> verticalLabelLaf;
    juce::SharedResourcePointer<QxCLAF_PopupMenu> popupMenuLaf;

    juce::TextButton powerButton, delButton;
    DdItem srcHandle;
    const juce::String title;
    juce::Colour barColour;
    QxStaticPath titlePath, barPath;
    RackPanelBase& owner;

    /** A press shorter than this never starts a panel drag. */
    static constexpr int minPressMsBeforeDrag = 40;

    static inline const juce::String tooltipText { "Double click to Fold/Unfold the panel. Right-click to open the menu." };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TitleBar)
};

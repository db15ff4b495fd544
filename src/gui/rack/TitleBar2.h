#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/lookandfeel/QxZELMAR_ColorTheme.h"
#include "gui/widgets/QxPathLayers.h"

/** The grip at the left edge of a compact lane entry: a bar with three dots. Dragging it drags
    the entry's unit, with the same description a unit panel's title bar drags; pressing it does
    not focus the lane. Message thread only. */
class TitleBar2 : public juce::Component,
                  public juce::SettableTooltipClient
{
public:
    TitleBar2 (int unitId, juce::Component* owner);
    ~TitleBar2() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override {}

    /** Starts the drag of the entry's unit once the press has lasted longer than 40 ms. */
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void resized() override;

    /** Fills the bar with a colour. */
    void setBarFill (juce::Colour colour);

    /** Theme colour 6 darkened by 0.9090909 per channel (truncated), and that colour lightened
        by a third towards white, shown while a drag hovers the entry. */
    static juce::Colour barColourOf (juce::Colour themeColour6) noexcept;
    static juce::Colour lightenedBarColourOf (juce::Colour barColour) noexcept;

    /** The drag description of a unit: ["<id>_panel", lane]. */
    static juce::var dragDescription (int unitId, int lane);

    juce::SharedResourcePointer<QxZELMAR_ColorTheme> colorTheme;
    const int unitId;
    const juce::Colour barColour;
    QxStaticPath icon;
    QxStaticPath bar;
    juce::Component* owner;

    static constexpr int minPressMsBeforeDrag = 40;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TitleBar2)
};

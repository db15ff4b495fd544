#pragma once

#include <functional>

#include "gui/lookandfeel/QxCLAF_CornerLabel.h"
#include "gui/lookandfeel/QxCLAF_InfoSvgLabel.h"
#include "gui/lookandfeel/QxCLAF_TooltipLabel.h"
#include "gui/widgets/QxGuiBase.h"

/** The tooltip line: a label that polls the mouse every 123 ms and shows the tooltip of the
    component under it, as one line. Only the component itself is asked (not its parents), and a
    component blocked by a modal one, or none at all, shows an empty line. The interface shows no
    floating tooltip windows; this line stands in for them. Message thread only. */
class TooltipComponent : public juce::Label,
                         private juce::Timer
{
public:
    TooltipComponent();
    ~TooltipComponent() override;

    /** Copies the tip of the component under the mouse into the text (without a change
        notification; an unchanged text repaints nothing). */
    void timerCallback() override;

    /** The component's own tooltip; empty for none, for a component that is no tooltip client
        and for one blocked by a modal component. */
    virtual juce::String getTipFor (juce::Component* component);

    /** The component under the desktop's main mouse when that is a mouse (not touch or pen) and
        it is part of the same window as this line; else nullptr. */
    juce::Component* findComponentUnderMouse() const;

    /** Where a poll looks (tests give their own); findComponentUnderMouse by default. */
    std::function<juce::Component*()> componentUnderMouse;

    static constexpr int pollIntervalMs = 123;

    using juce::Timer::isTimerRunning;
    using juce::Timer::getTimerInterval;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TooltipComponent)
};

/** The tooltip bar along the bottom of the interface: an information icon, the tooltip line and
    a resize grip, all in theme colour 0 on whatever lies behind the bar (it paints nothing
    itself). It stays enabled when the master power switch disables the rest. Message thread
    only. */
class TooltipPanel : public QxGuiBase
{
public:
    TooltipPanel();
    ~TooltipPanel() override;

    void resized() override;

    juce::SharedResourcePointer<QxCLAF_InfoSvgLabel> infoLook;
    juce::SharedResourcePointer<QxCLAF_TooltipLabel> tooltipLook;
    juce::SharedResourcePointer<QxCLAF_CornerLabel> cornerLook;
    juce::Rectangle<int> infoArea, tooltipArea;
    juce::Label infoLabel;
    juce::Label cornerLabel;
    TooltipComponent tooltipLabel;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TooltipPanel)
};

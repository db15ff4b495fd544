#pragma once

#include "gui/widgets/QxGuiBase.h"
#include "gui/widgets/QxPathLayers.h"

/** The routing diagram of the three-band mode: the input splits into three boxes "HIGH", "MID"
    and "LOW" stacked in a middle column, which join again at the output. Lines, nodes and boxes
    are one path (0xffcccccc), the captions another (0xff303030); both are built when the size
    changes. Other routing modes draw nothing. Message thread only. */
class RoutingPath : public QxGuiBase
{
public:
    RoutingPath();
    ~RoutingPath() override;

    void resized() override;

    /** Which arrangement is drawn; the interface only ever shows the three-band one (2). */
    int routingMode = 2;

    QxStaticPath lines, captions;

    static constexpr juce::uint32 linesColour = 0xffcccccc;
    static constexpr juce::uint32 captionColour = 0xff303030;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RoutingPath)
};

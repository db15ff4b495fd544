#pragma once

#include <array>

#include <juce_audio_processors/juce_audio_processors.h>

#include "BandSelButton.h"
#include "OneBndButton.h"
#include "RoutingPath.h"
#include "TwoBndButton.h"
#include "gui/widgets/QxPathLayers.h"

/** The left panel of the routing strip: the band-count selector over a tabbed body that holds
    the routing diagram. The interface presents the three-band mode only: 300 ms after it is
    built the panel shows the tab of "3BAND" and the three-band diagram, hides both routing
    selectors, retitles the lane strips and shows the two crossover handles. It writes nothing:
    no tree property and no parameter, whatever band mode the state holds. Message thread only. */
class BandSelnPanel : public QxGuiBase
{
public:
    explicit BandSelnPanel (juce::AudioProcessorValueTreeState& apvts);
    ~BandSelnPanel() override;

    void resized() override;

    /** Shows the three-band presentation and tells the lane strips and the analyser. Runs once,
        300 ms after construction. */
    void bandChanged();

    /** The outline of the body with the tab of band count k + 1 (k = 0, 1, 2) for a panel of
        width w and height h. */
    static juce::Path tabOutline (int k, int w, int h);

    BandSelButton bandSelector;
    OneBndButton oneBandSelector;
    TwoBndButton twoBandSelector;
    RoutingPath routingPath;
    std::array<QxStaticPath, 3> tabs;

    static constexpr int presentDelayMs = 300;
    static constexpr juce::uint32 bodyColour = 0xff252627;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BandSelnPanel)
};

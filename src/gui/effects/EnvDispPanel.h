#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include "gui/widgets/QxPathLayers.h"

/** The drawing of the Env Trig envelope: from the zero level, the attack rises to the peak, the
    hold stays there and the decay falls back, each segment as wide as its share of the area
    (attack 30 %, hold 35 %, decay 35 % at full length) and the two curved segments bent by the
    shape. The panel hands it copies of its control values; the display never reads the tree.
    The outline is built once per change and held by a drawable child. Message thread only. */
class EnvDispPanel : public juce::Component
{
public:
    EnvDispPanel();
    ~EnvDispPanel() override;

    /** Computes the drawing area inside the component, then the outline. */
    void resized() override;

    /** Builds the envelope from attack, hold, decay and shape and gives its 1-pixel outline to
        envPath. Values outside 0..1 are held to it; one that is not finite counts as its
        initial value. */
    void createPath();

    /** The envelope's centre line as last built (envPath holds its stroked outline). */
    const juce::Path& getCurve() const noexcept { return curve; }

    /** How many times createPath has run (the panel's refresh is measured by it). */
    int getNumBuilds() const noexcept { return numBuilds; }

    juce::Rectangle<float> area;
    float topY = 0.0f, bottomY = 0.0f;
    float attack = 0.0f, hold = 0.3f, decay = 0.5f, shape = 0.5f;
    QxStaticPath envPath;

    static constexpr juce::uint32 lineColour = 0xffdddddd;

private:
    juce::Path curve;
    int numBuilds = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EnvDispPanel)
};

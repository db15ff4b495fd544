/*
 * Supplies the compressor's own geometry and decides when its display animates. The curve's end
 * and the dot are both computed from the inherited threshold and slope, so the dot stays on the
 * drawn line. A repeating check switches the animator, whose frames arrive in onFrame.
 */
#include "CompDispPanel.h"

#include <cmath>

CompDispPanel::CompDispPanel (int id, RackPanelBase* ownerPanel, MasterData& md) : DynDispPanel (id, ownerPanel, md, compKind)
{
    startTimer (checkTimer, checkIntervalMs);
}

CompDispPanel::~CompDispPanel() = default;

double CompDispPanel::padeExp (double v) noexcept
{
    const double v2 = v * v, v3 = v2 * v, v4 = v3 * v;
    return (1680.0 + 840.0 * v + 180.0 * v2 + 20.0 * v3 + v4) / (1680.0 - 840.0 * v + 180.0 * v2 - 20.0 * v3 + v4);
}

double CompDispPanel::ratioValue (float ratio) noexcept
{
    // A ratio that is not finite counts as 0 and gives 1. A control at 0.5 gives about 2.645.
    const double x = std::isfinite (ratio) ? juce::jlimit (0.0, 1.0, (double) ratio) : 0.0;
    return 1.0 + 9.0 * (padeExp (x * std::log (20.0)) - 1.0) / 19.0;
}

float CompDispPanel::slopeFor (float ratio) const { return (float) (1.0 / juce::jmax (ratioValue (ratio), 1.0)); }

std::pair<juce::Point<float>, juce::Point<float>> CompDispPanel::curveEnds (juce::Point<float> knee) const
{
    juce::ignoreUnused (knee);
    const auto& p = geo.plot;
    // Output at full input: threshold 0.5 and slope 0.25 give 0.625, so the line ends 0.375 of the
    // plot height below the top.
    const float out = threshold + (1.0f - threshold) * slope;
    return { { p.getX(), p.getBottom() }, { p.getRight() - 0.5f * geo.thickness, p.getY() + juce::jmax (1.0f - out, 0.0f) * p.getHeight() } };
}

juce::Point<float> CompDispPanel::dotCentre (float x0) const
{
    const auto& p = geo.plot;
    // Up to the threshold the output equals the input. With threshold 0.5 and slope 0.25, an input
    // of 0.9 gives 0.6.
    const float y0 = x0 > threshold ? (x0 - threshold) * slope + threshold : x0;
    return { p.getX() + x0 * p.getWidth(), p.getY() + (1.0f - y0) * p.getHeight() };
}

bool CompDispPanel::onFrame()
{
    if (readEngine())
        redrawDotAndBar();
    return true;
}

void CompDispPanel::timerCallback (int timerId)
{
    if (timerId == layoutTimer)
    {
        // JUCE timers repeat, so stopping it makes this a single redraw request.
        stopTimer (layoutTimer);
        redrawFlag = true;
    }
    else if (timerId == checkTimer)
    {
        if (mayRun())
            anim.start();
        else
            anim.stop();
    }
}

/*
 * Supplies the gate's curve geometry to the shared dynamics display and runs its refresh timers.
 * Reading the engine and drawing are separate steps joined by redrawFlag: reads, layout changes
 * and the start-up timer raise it, and the redraw timer consumes it. A slower check timer switches
 * both steps on and off with mayRun.
 */
#include "GateDispPanel.h"

#include <cmath>

GateDispPanel::GateDispPanel (int id, RackPanelBase* ownerPanel, MasterData& md) : DynDispPanel (id, ownerPanel, md, gateKind)
{
    // These first intervals of 50 ms last until the check timer stops the two; after that they
    // restart at runIntervalMs.
    startTimer (readTimer, 50);
    startTimer (redrawTimer, 50);
    startTimer (startTimerId, 1500);
    startTimer (checkTimer, checkIntervalMs);
}

GateDispPanel::~GateDispPanel() = default;

float GateDispPanel::ratioValue (float ratio) noexcept
{
    const float x = std::isfinite (ratio) ? juce::jlimit (0.0f, 1.0f, ratio) : 0.0f;
    return juce::jmax (9.0f * x + 1.0f, 1.0f);
}

float GateDispPanel::slopeFor (float ratio) const
{
    const float r = ratioValue (ratio);
    // A ratio control of 0.5 gives R = 5.5 and a slope of about 0.18. Near the top a tiny slope
    // stands in for zero.
    return r > 9.9f ? 1.0e-8f : 1.0f / r;
}

std::pair<juce::Point<float>, juce::Point<float>> GateDispPanel::curveEnds (juce::Point<float> knee) const
{
    const auto& p = geo.plot;
    // The lower end lies slope x threshold of the width left of the knee: with slope 0.2,
    // threshold 0.5 and a plot 120 wide, 12 pixels.
    return { { p.getRight(), p.getY() }, { knee.x - slope * threshold * p.getWidth(), p.getBottom() } };
}

juce::Point<float> GateDispPanel::dotCentre (float x0) const
{
    const auto& p = geo.plot;
    // Below the threshold the dot moves sideways only slope times as far: threshold 0.5, slope 0.2
    // and x0 = 0.3 give 0.46. At x0 = 0 it meets the curve's lower end.
    const float x = x0 >= threshold ? p.getX() + x0 * p.getWidth() : p.getX() + p.getWidth() * (threshold + (x0 - threshold) * slope);
    return { x, p.getY() + (1.0f - x0) * p.getHeight() };
}

void GateDispPanel::enablementChanged()
{
    startTimer (layoutTimer, 10);
    const bool on = isEnabled();
    for (juce::Component* d : std::initializer_list<juce::Component*> { &curve, &bar, &cross, &dot })
        d->setVisible (on);
}

void GateDispPanel::timerCallback (int timerId)
{
    switch (timerId)
    {
        case layoutTimer:
        case startTimerId:
            // Both timers are one-shots that just request a redraw.
            stopTimer (timerId);
            redrawFlag = true;
            break;
        case readTimer:
            if (readEngine())
                redrawFlag = true;
            break;
        case redrawTimer:
            if (! redrawFlag)
                break;
            // The flag is dropped even while disabled; enabling raises it again through
            // layoutTimer, so that redraw is not lost.
            redrawFlag = false;
            if (isEnabled())
                redrawDotAndBar();
            break;
        case checkTimer:
            if (mayRun())
            {
                // Starting a timer that already runs would reset its countdown and interval.
                if (! isTimerRunning (readTimer))
                    startTimer (readTimer, runIntervalMs);
                if (! isTimerRunning (redrawTimer))
                    startTimer (redrawTimer, runIntervalMs);
            }
            else
            {
                stopTimer (readTimer);
                stopTimer (redrawTimer);
            }
            break;
        default:
            break;
    }
}

/*
 * Draws a test wave as a staircase that follows the rate and level count published in the shared
 * display values. Data moves in two steps linked by needsRedraw: poll takes new values and sets
 * the flag, redraw clears it and builds the path. A slow watchdog timer starts and stops the two
 * fast timers that drive these steps, so a hidden display costs little. The path geometry sits in
 * static functions that depend on their arguments alone.
 */
#include "LofiDispPanel.h"

#include <cmath>

#include "FX_LofiPnl.h"
#include "core/MasterData.h"

LofiDispPanel::LofiDispPanel (int unitId, FX_LofiPnl& o, MasterData& md) : owner (o), masterData (md), keyBase (unitId * 100)
{
    // An inverted sine shifted into 0..1: it starts at 0.5, falls to 0 at a quarter and peaks at 1
    // at three quarters.
    testWave.initialise ([] (float x) { return 1.0f - (0.5f * std::sin (juce::MathConstants<float>::twoPi * x) + 0.5f); }, 0.0f, 1.0f, 128);
    waveform.setFill (juce::Colour (waveColour));
    for (juce::Component* d : std::initializer_list<juce::Component*> { &grid, &waveform })
    {
        d->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*d);
    }
    // The poll and redraw timers run only while the watchdog finds the display showing.
    startTimer (firstDrawTimerId, 1800);
    startTimer (watchdogTimerId, 1000);
}

LofiDispPanel::~LofiDispPanel()
{
    for (int id : { pollTimerId, redrawTimerId, firstDrawTimerId, watchdogTimerId })
        stopTimer (id);
}

void LofiDispPanel::enablementChanged()
{
    // Makes the next poll accept values equal to the last ones; without it, a redraw dropped while
    // disabled would not be made up for.
    forceRefresh = true;
    waveform.setVisible (isEnabled());
}

void LofiDispPanel::resized()
{
    const float w = (float) getWidth(), h = (float) getHeight();
    strokeThickness = juce::jlimit (1.0f, 4.0f, 0.02f * h);
    juce::Path lines;
    // Nineteen vertical lines at 5 % steps; the horizontal ones, at 7 % steps, end with the
    // fourteenth at 98 % of the height.
    for (int i = 1; i <= 19; ++i)
    {
        const float x = (float) i * 0.05f * w, y = (float) i * 0.07f * h;
        lines.addRectangle (x - 0.25f, 0.0f, 0.5f, h);
        if (y < h)
            lines.addRectangle (0.0f, y - 0.25f, w, 0.5f);
    }
    grid.setPath (lines);
    grid.setFill (colorTheme->colours[7].brighter (0.12f));
    needsRedraw = true;
    redraw(); // in place: a layout never waits for the timer
}

bool LofiDispPanel::mayPoll() const { return qx::dist::mayShowLiveData (*this) && ! owner.isFolded(); }

void LofiDispPanel::timerCallback (int timerId)
{
    switch (timerId)
    {
        case pollTimerId:
            if (mayPoll())
                poll();
            break;
        case redrawTimerId:
            redraw();
            break;
        case firstDrawTimerId:
            // Makes this timer fire once. It only sets the flag, which waits until the redraw
            // timer runs.
            stopTimer (firstDrawTimerId);
            needsRedraw = true;
            break;
        case watchdogTimerId:
            if (mayPoll())
            {
                for (int id : { pollTimerId, redrawTimerId })
                    if (! isTimerRunning (id))
                        startTimer (id, 50);
            }
            else
            {
                stopTimer (pollTimerId);
                stopTimer (redrawTimerId);
            }
            break;
        default:
            break;
    }
}

bool LofiDispPanel::poll()
{
    auto& values = masterData.dispVals;
    // Written as a negated comparison so that a NaN marker counts as not set.
    if (! (values.get (keyBase + 50) > 0.0f) && ! forceRefresh)
        return false;
    // The marker is cleared before the values are read: one set from here on survives for the next
    // poll.
    values.set (keyBase + 50, 0.0f);
    const float rate = values.get (keyBase + 51), level = values.get (keyBase + 52);
    const int s = std::isfinite (rate) ? (int) juce::jlimit (-1.0f, 44100.0f, rate) : 0;
    const float b = std::isfinite (level) ? std::floor (juce::jlimit (0.0f, 65536.0f, level)) : 0.0f;
    if (s == lastRate && b == lastLevel && ! forceRefresh)
        return false;
    lastRate = s;
    lastLevel = b;
    forceRefresh = false;
    needsRedraw = true;
    return true;
}

bool LofiDispPanel::redraw()
{
    if (! needsRedraw)
        return false;
    needsRedraw = false;
    if (! isEnabled())
        return false; // an enablement change forces a new one
    waveform.setPath (staircase ((float) getWidth(), (float) getHeight(), holdStep ((float) lastRate), levelsPerUnit (lastLevel), strokeThickness,
                                 testWave));
    ++redraws;
    return true;
}

int LofiDispPanel::holdStep (float rateHz) noexcept
{
    const float s = std::isfinite (rateHz) ? juce::jlimit (0.0f, 44100.0f, rateHz) : 0.0f;
    const float r = s * 2.2675737e-5f;
    // The square makes the step fall quickly with the rate: 22050 Hz gives 0.25 x 127 + 1 = 32.75,
    // so 32, which is a new value every 4 points.
    return juce::jlimit (1, 128, (int) (r * r * 127.0f + 1.0f));
}

double LofiDispPanel::levelsPerUnit (float levels) noexcept
{
    const double b = std::isfinite (levels) ? juce::jlimit (2.0, 65536.0, (double) levels) : 2.0;
    return b / 2.0;
}

juce::Path LofiDispPanel::staircase (float w0, float h0, int step, double levels, float thickness,
                                     const juce::dsp::LookupTableTransform<float>& wave)
{
    const float w = juce::jmax (w0 - 2.0f, 0.0f), h = juce::jmax (h0 - 2.0f, 0.0f);
    // The wave keeps a tenth of the height free at top and bottom. For h0 = 102, h is 100 and e is
    // 10, so the plot is 80 high and starts at 11.
    const float e = juce::jmax (0.1f * h, 1.0f);
    const float plotHeight = juce::jmax (h - 2.0f * e, 0.0f), plotTop = e + 1.0f;
    if (w <= 0.0f || plotHeight <= 0.0f)
        return {};
    step = juce::jlimit (1, 128, step);
    levels = juce::jlimit (1.0, 32768.0, std::isfinite (levels) ? levels : 1.0);

    juce::Path p;
    p.preallocateSpace (3 * numPoints + 6);
    p.startNewSubPath (1.0f, 0.5f * h + 1.0f);
    int counter = 0;
    double held = 0.0;
    for (int i = 1; i <= numPoints; ++i)
    {
        const float t = (float) i * 0.0019569471f;
        counter -= step;
        if (counter <= 0)
        {
            // Adding 128 instead of restarting carries the remainder over, so a step of 48
            // averages 128 / 48, about 2.67 points per value.
            counter += 128;
            // The last t is slightly above 1 (512 / 511), so the table position is held to its
            // range.
            const double v = (double) wave.processSample (juce::jlimit (0.0f, 1.0f, 1.0f - t));
            held = std::floor (v * levels) / levels;
        }
        p.lineTo (t * w + 1.0f, (float) (h * held));
    }
    const auto bounds = p.getBounds();
    // A path without width or height cannot be mapped onto the target rectangle.
    if (bounds.getWidth() <= 0.0f || bounds.getHeight() <= 0.0f)
        return {};
    const juce::Rectangle<float> target (1.0f, plotTop, w0 - 2.0f, plotHeight);
    // Stretches the path to fill the plot exactly, whatever range the quantised values cover. The
    // stroke is made afterwards, so its thickness is not stretched along.
    p.applyTransform (juce::AffineTransform::fromTargetPoints (bounds.getTopLeft(), target.getTopLeft(), bounds.getTopRight(), target.getTopRight(),
                                                               bounds.getBottomLeft(), target.getBottomLeft()));
    juce::Path stroke;
    juce::PathStrokeType (thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt).createStrokedPath (stroke, p);
    return stroke;
}

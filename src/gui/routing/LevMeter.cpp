/*
 * Turns a tracker's two levels into bars: a timer reads them, stores them per channel and asks for
 * a repaint of the strip that moved, and painting draws from those stored values alone. Both sides
 * place a bar's top through the same levelY mapping and clamp, so the strip asked for matches what
 * is drawn. Bar positions come from the last layout; until one gives the bars a width, none is
 * drawn.
 */
#include "LevMeter.h"

#include <cmath>

#include "dsp/LevTracker.h"
#include "gui/lookandfeel/QxZELMAR_ColorTheme.h"
#include "gui/widgets/QxDelayedCall.h"
#include "platform/QxMath.h"

LevMeter::LevMeter (const LevTracker& t) : tracker (t)
{
    setInterceptsMouseClicks (false, false);
    setOpaque (true); // the background covers it
    juce::SharedResourcePointer<QxZELMAR_ColorTheme> theme;
    normalColour = theme->colours[4].darker (0.2f);
    qx::delayed::call (*this, startDelayMs, [this] { startTimer (intervalMs); });
}

LevMeter::~LevMeter()
{
    stopTimer();
}

void LevMeter::resized()
{
    const float w = (float) getWidth(), h = (float) getHeight();
    meterBounds = { 0.0f, 0.0f, w, h };
    top = 0.0f;
    bottom = h;
    // Leaves one pixel between the bars: a width of 21 gives bars from 0 to 10 and from 11 to 21.
    barWidth = juce::jmax (0.0f, 0.5f * w - 0.5f);
    channels[0].barX = 0.0f;
    channels[1].barX = 0.5f * w + 0.5f;
}

void LevMeter::timerCallback()
{
    const float left = tracker.getLevelDb (0), right = tracker.getLevelDb (1);
    if (qx::approxEqual (left, channels[0].lastDb) && qx::approxEqual (right, channels[1].lastDb))
        return;
    channels[0].lastDb = left;
    channels[1].lastDb = right;
    for (auto& ch : channels)
    {
        const float topBefore = barTop (ch);
        // Not a number counts as silence, like the tracker's floor.
        if (ch.lastDb > -100.0f)
        {
            ch.linear = std::pow (10.0f, ch.lastDb / 20.0f);
            ch.drawnDb = ch.linear > 1.0e-6f ? juce::jmax (-100.0f, 20.0f * std::log10 (ch.linear)) : -120.0f;
        }
        else
        {
            ch.linear = 0.0f;
            ch.drawnDb = -120.0f;
        }
        // A bar's colours are fixed above and below 0 dB: only the span between its old and its
        // new top changes.
        const float topAfter = barTop (ch);
        // A level moving below the range, say from -80 to -70 dB, is clamped to the bottom both
        // times and asks for no repaint.
        if (topAfter != topBefore)
            repaintLive (*this, juce::Rectangle<float> (ch.barX, juce::jmin (topBefore, topAfter), barWidth, std::abs (topAfter - topBefore))
                                   .getSmallestIntegerContainer()
                                   .expanded (0, 1));
    }
}

float LevMeter::barTop (const Channel& ch) const noexcept
{
    if (! (ch.linear > 0.0f) || ! std::isfinite (ch.drawnDb) || barWidth <= 0.0f)
        return bottom;
    return juce::jlimit (top, bottom, levelY (ch.drawnDb, top, bottom));
}

float LevMeter::levelY (float db, float meterTop, float meterBottom) noexcept
{
    // Over 133 pixels from 0 this is 2 pixels per dB: +6.5 dB lands at 0, 0 dB at 13 and -60 dB at
    // 133. Levels outside the range land outside the meter unless the caller clamps them.
    return meterTop + (topDb - db) * (meterBottom - meterTop) / (topDb - bottomDb);
}

void LevMeter::paint (juce::Graphics& g)
{
    if (isMakingPicture())
        return;
    ++numPaints;
    g.setColour (juce::Colour (backgroundColour));
    g.fillRect (meterBounds);
    drawLevel (g, channels[0]);
    drawLevel (g, channels[1]);
}

void LevMeter::drawLevel (juce::Graphics& g, const Channel& ch)
{
    if (! (ch.linear > 0.0f) || ! std::isfinite (ch.drawnDb) || barWidth <= 0.0f)
        return;
    // Held inside the meter: a level past the top (or an infinite one) reaches the top.
    const float y = juce::jlimit (top, bottom, levelY (ch.drawnDb, top, bottom));
    const float zeroY = levelY (0.0f, top, bottom);
    // With 0 dB at 13, a level of +3 dB fills 7 to 13 in the over colour and 13 to 133 in the
    // normal one.
    if (ch.drawnDb > 0.0f)
    {
        g.setColour (overColour);
        g.fillRect (ch.barX, y, barWidth, zeroY - y);
        g.setColour (normalColour);
        g.fillRect (ch.barX, zeroY, barWidth, bottom - zeroY);
    }
    else if (y < bottom)
    {
        g.setColour (normalColour);
        g.fillRect (ch.barX, y, barWidth, bottom - y);
    }
}

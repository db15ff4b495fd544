#pragma once

#include <array>

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/widgets/QxDeviceCache.h"

class LevTracker;

/** A stereo bar meter over one level tracker: two bars side by side, linear in decibels from
    +6.5 dB at the top to -60 dB at the bottom, the part above 0 dB in the over colour. It shows
    the tracker's levels as they are, polled every 16 ms (from 500 ms after it is built), and
    repaints only when a level changed, and then only the part of a bar between its old and its
    new top. The tracker is written by the audio thread; the meter
    only reads its atomics. Message thread only. */
class LevMeter : public juce::Component,
                 public juce::Timer,
                 public QxLive
{
public:
    struct Channel
    {
        float lastDb = -60.0f;     // as last read from the tracker
        float linear = 0.0f;       // its amplitude, 0 at or below the tracker's floor
        float drawnDb = -120.0f;   // the level drawn
        float barX = 0.0f;         // the bar's left edge
    };

    explicit LevMeter (const LevTracker& tracker);
    ~LevMeter() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback() override;

    /** Draws one channel's bar. */
    void drawLevel (juce::Graphics&, const Channel&);

    /** Where a channel's bar starts (the bottom when it shows none). */
    float barTop (const Channel&) const noexcept;

    /** y of a level for a meter from top to bottom. */
    static float levelY (float db, float top, float bottom) noexcept;

    const LevTracker& tracker;
    float barWidth = 0.0f;
    std::array<Channel, 2> channels;
    float top = 0.0f, bottom = 0.0f;
    juce::Rectangle<float> meterBounds;
    juce::Colour normalColour, overColour { 0xffc76e68 };

    /** Paints so far (a meter that repaints for nothing costs the editor its idle budget). */
    int numPaints = 0;

    static constexpr juce::uint32 backgroundColour = 0xff272727;
    static constexpr int startDelayMs = 500;
    static constexpr int intervalMs = 16;
    static constexpr float topDb = 6.5f, bottomDb = -60.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LevMeter)
};

#pragma once

#include <juce_dsp/juce_dsp.h>

#include "QxOversampledPath.h"

/** Chops the signal into a repeating train of gain steps at twice the sample rate (the 2x
    half-band IIR stage of the clipper): within each cycle the gain climbs in six steps by a
    factor of 4.1 each (0.001 to 4.75 times the level), holds at the top, and starts again; the
    result is clipped to -1..1. Before that the signal may be half-wave or full-wave rectified,
    and a 20 Hz high-pass removes the offset rectifying leaves. */
class QxPulseMod : public juce::dsp::ProcessorBase
{
public:
    QxPulseMod();

    /** May allocate: builds the oversampler and prepares the high-pass. */
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;

    /** Rectifier: 0 none, 1 half-wave (held to 0..1), 2 full-wave (absolute value). */
    void setMode (int newMode) noexcept { mode = newMode; }
    /** Step length control, 1e-6 .. 0.9999999 (the period of MIDI note 127 x). */
    void setPulseWidth (float v) noexcept { stepControl = juce::jlimit (0.000001f, 0.9999999f, v); }
    /** Hold length control, 1e-5 .. 1 (the period of MIDI note 127 x). */
    void setPulseTrain (float v) noexcept { holdControl = juce::jlimit (0.00001f, 1.0f, v); }
    /** Level control 1e-5 .. 0.9999999, scaling every gain step. */
    void setAmpLevel (float v) noexcept { levelControl = juce::jlimit (0.00001f, 0.9999999f, v); }

    /** Period in ms of MIDI note 127 x, x in 0..1. */
    float periodMs (float x) const noexcept { return periodTable.processSample (x); }

    /** Latency of the whole core in samples: the oversampler's, rounded up to whole samples
        (0 before prepare). */
    int getLatencySamples() const noexcept { return path.getLatencySamples(); }

private:
    /** Rectifies, high-passes and steps the gain of the doubled block in place. */
    void processDoubled (juce::dsp::AudioBlock<float>& up) noexcept;

    float sampleRate = 44100.0f, inverseRate = 1.0f / 44100.0f;
    int mode = 0;
    float stepControl = 0.5f, holdControl = 0.5f, levelControl = 0.8f;
    float phase = 0.0f;
    QxOversampledPath path;
    juce::dsp::FirstOrderTPTFilter<float> highPass;
    juce::dsp::LookupTableTransform<float> periodTable;
};

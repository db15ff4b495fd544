#pragma once

#include <array>

#include <juce_dsp/juce_dsp.h>

/** Delays each of two channels by its own target (in samples, up to 0.05 s), each delay gliding
    toward its target through a 0.13 Hz one-pole low-pass (a time constant of about 1.2 s) so that
    moves cause no audible pitch bend. While a delay glides the channel runs sample by sample with
    linear interpolation; once within 0.1 sample of its target the exact target is used. */
class QxHaas : public juce::dsp::ProcessorBase
{
public:
    /** Sizes both delay lines for 0.05 s at the sample rate (allocates) and clears the glides. */
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    /** Restarts both glides from 0; the delay lines keep their contents. */
    void reset() override;

    /** Delay target of channel 0 or 1 in samples (held to the line). */
    void setTargetDelay (int channel, float samples) noexcept;

    /** The smoothed delay of a channel in samples. */
    float getSmoothedDelay (int channel) const noexcept { return (float) glide[(size_t) juce::jlimit (0, 1, channel)]; }

    double getSampleRate() const noexcept { return spec.sampleRate; }

    static constexpr float glideHz = 0.13f;

private:
    float maxDelay() const noexcept;

    juce::dsp::ProcessSpec spec { 44100.0, 0, 2 };
    // The glide runs in double: at 0.13 Hz a float state stops moving several samples short of a
    // 40 ms target (its steps fall below the float resolution of the delay).
    double glideCoefficient = 0.0;
    std::array<double, 2> glide {};
    std::array<float, 2> target {};
    std::array<juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::Linear>, 2> lines;
};

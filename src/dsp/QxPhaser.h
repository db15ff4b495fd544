#pragma once

#include <array>

#include <juce_dsp/juce_dsp.h>

#include "QxOnePassDryWetMixer.h"
#include "QxStereoPhasor.h"

/** Stereo phaser: per channel a chain of 1..12 first-order allpass stages whose common cutoff an
    LFO sweeps exponentially between 100 Hz and min (12 kHz, 0.49 x the sample rate), with
    feedback from the chain's output to its input through a tanh saturator (loop gain 0.4..0.975)
    and a square-root-law dry/wet mixer. The sweep is computed at a control rate of one point
    every four samples (the LFO runs at a quarter of the sample rate).

    The owner writes the settings, the stereo-offset target and the centre, calls update(), then
    process(). Audio thread only after prepare. */
class QxPhaser
{
public:
    QxPhaser();

    /** Sizes the control-point buffer; may allocate. */
    void prepare (const juce::dsp::ProcessSpec& spec);
    void process (const juce::dsp::ProcessContextReplacing<float>& context) noexcept;
    /** Clears stages, feedback and mixer, restarts the LFO at phase 0 and the control counter. */
    void reset() noexcept;
    /** Takes rate, one stereo-offset step, depth, mix and feedback into the phasor and ramps. */
    void update() noexcept;

    void setRateHz (float hz) noexcept { rateHz = hz; }
    /** Sweep depth 0..1 (the LFO moves the cutoff position by up to depth x 0.5). */
    void setDepth (float newDepth) noexcept { depth = juce::jlimit (0.0f, 1.0f, newDepth); }
    /** Feedback 0..1, mapped to a loop gain of 0.4..0.975. */
    void setFeedback (float amount) noexcept { feedback = juce::jlimit (0.0f, 1.0f, amount); }
    void setMix (float proportion) noexcept { mix = juce::jlimit (0.0f, 1.0f, proportion); }
    /** Centre position 0..1 of the cutoff range (ramped over 120 ms); 0 is 100 Hz, 1 the top. */
    void setCentre (float position) noexcept;
    /** Active stages per channel, 1..12. */
    void setStages (int count) noexcept { stages = juce::jlimit (1, maxStages, count); }
    /** LFO shape: 0 sine from its minimum, 1 1 - |cos (pi p)|^0.8. */
    void setShape (int newShape) noexcept { shape = juce::jlimit (0, 1, newShape); }
    /** Target of the stereo-offset ramp in cycles (0..0.5). */
    void setStereoOffsetTarget (float cycles) noexcept { qx::setTargetIfChanged (stereoOffset, cycles); }

    int getStages() const noexcept { return stages; }
    /** The top of the sweep at the prepared rate, Hz. */
    float getTopCutoffHz() const noexcept { return juce::jmin (cutoffCeiling, highestCutoffHz); }
    QxStereoPhasor& getLfo() noexcept { return lfo; }
    /** The LFO's own rate (the control rate), Hz. */
    float getLfoSampleRate() const noexcept { return controlRate; }

    static constexpr int maxStages = 12;
    static constexpr float lowestCutoffHz = 100.0f, highestCutoffHz = 12000.0f;

private:
    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    /** One first-order allpass stage of coefficient G (the trapezoidal one-pole's G = t / (1 + t)),
        written so that only one multiply and one add lie between a stage's input and its output:
        with a = 2G - 1 the output is a u + (1 - a) z and the new state 2G u - a z. The textbook form
        (w = G (u - z), y = z + w, out = 2y - u) chains five operations per stage, and twelve stages
        run one after the other every sample. */
    struct StageGains
    {
        explicit StageGains (float G) noexcept : a (2.0f * G - 1.0f), b (1.0f - a), c (2.0f * G) {}

        float run (float u, float& z) const noexcept
        {
            const float out = a * u + b * z;
            z = c * u - a * z;
            return out;
        }

        float a, b, c;
    };

    /** The allpass chain and feedback of one channel over n samples, in place. */
    void runChannel (float* x, size_t ch, int n, int c0) noexcept;
    /** The same for both channels of a stereo block at once. */
    void runStereo (juce::dsp::AudioBlock<float> block, int c0) noexcept;
    static float flushed (float s) noexcept;

    /** G = t / (1 + t), t = tan (pi fc / fs), in double precision. */
    float coefficientFor (float cutoffHz) const noexcept;

    QxStereoPhasor lfo;
    Ramp stereoOffset;
    std::array<juce::dsp::LookupTableTransform<float>, 2> shapes;
    std::array<std::array<float, maxStages>, 2> stageState {};
    std::array<float, 2> stageCoefficient {};
    Ramp depthRamp { 0.25f };
    std::array<Ramp, 2> centre;
    std::array<Ramp, 2> feedbackRamps;
    QxOnePassDryWetMixer mixer;
    std::array<float, 2> feedbackState {};
    juce::AudioBuffer<float> lfoBuffer;
    double sampleRate = 44100.0;
    float controlRate = 11025.0f;
    int controlCounter = 0, maxBlock = 0;
    float rateHz = 1.0f, depth = 0.5f, feedback = 0.0f, mix = 0.5f;
    int stages = 6, shape = 0;
    float cutoffCeiling = 22000.0f;
};

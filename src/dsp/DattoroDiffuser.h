#pragma once

#include <algorithm>
#include <array>

#include <juce_dsp/juce_dsp.h>

#include "APF_For_Reverb.h"
#include "QxTptOnePole.h"

/** Input diffuser of the plate reverb: sums a stereo block to mono ((L + R) x 0.707), delays it
    by the pre-delay (0..0.5 s, ramped linearly over 30 ms), low-passes it at 12 kHz (held below
    0.49 x the sample rate) and smears it through four allpasses of 139, 107, 379 and 277 samples;
    the result goes to both channels. Audio thread only after prepare. */
class DattoroDiffuser : public juce::dsp::ProcessorBase
{
public:
    DattoroDiffuser();

    /** Sizes the pre-delay line (0.52 s) and the allpasses; may allocate. */
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    /** Clears the low-pass and the allpasses and snaps the pre-delay (the line keeps its contents). */
    void reset() override;

    /** Target of the pre-delay in samples, held to the line's length. */
    void setPreDelaySamples (float samples) noexcept { qx::setTargetIfChanged (preDelay, samples); }
    float getSampleRate() const noexcept { return sampleRate; }
    float getMaximumPreDelaySamples() const noexcept { return (float) maxPreDelay; }

    /** process() on a stereo block whose sample pairs first pass the caller's filters:
        source (i, l, r) returns the pair of sample i (called once per sample, in order) and the
        diffuser sums it to mono ((l + r) x 0.707) and goes on as process() does; left and right
        receive the result. One loop for the caller's filters, the pre-delay and the low-pass, so
        that their recursions overlap. */
    template <typename StereoSource>
    void processStereo (float* left, float* right, int n, StereoSource&& source) noexcept
    {
        runFront (left, n, [&source] (int i)
                  {
                      float l, r;
                      source (i, l, r);
                      return (l + r) * 0.707f;
                  });
        runAllpasses (left, n);
        std::copy (left, left + n, right);
    }

private:
    /** Pre-delay and low-pass: out[i] from input (i), called once per sample in order. */
    template <typename MonoSource>
    void runFront (float* out, int n, MonoSource&& input) noexcept
    {
        const float top = (float) juce::jmax (0, maxPreDelay - 2);
        auto delayNow = [top] (float d) { return d >= 0.0f ? (d <= top ? d : top) : 0.0f; };
        float d = delayNow (preDelay.getTargetValue());
        const bool ramping = preDelay.isSmoothing();
        // The low-pass state in a local, so that it stays in a register (the ring's stores
        // could otherwise alias it), stepped exactly as the filter's own low-pass step.
        float s = inputLowPass.getState (0);
        const QxTptOnePole::ShortStep G (inputLowPass.getCoefficient());
        float* line = preDelayLine.data();
        size_t w = preDelayWrite;
        const size_t m = preDelayMask;
        for (int i = 0; i < n; ++i)
        {
            line[w] = input (i);
            if (ramping)
                d = delayNow (preDelay.getNextValue());
            const auto whole = (size_t) d;
            const float frac = d - (float) whole;
            const float a = line[(w - whole) & m];
            const float b = line[(w - whole - 1) & m];
            w = (w + 1) & m;
            out[i] = QxTptOnePole::shortStep (s, G, a + frac * (b - a));
        }
        preDelayWrite = w;
        inputLowPass.setState (0, s);
        inputLowPass.flushTinyStates();
    }

    /** Each allpass in turn over the block (each stage's state is its own, so the order of the
        samples through the chain is what a loop over the samples gives). */
    void runAllpasses (float* x, int n) noexcept
    {
        for (auto& ap : allpasses)
            ap.processBlock (x, n);
    }

    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    QxTptOnePole inputLowPass { QxTptOnePole::Type::lowpass, 12000.0f };
    std::array<APF_For_Reverb, 4> allpasses;
    std::vector<float> preDelayLine;
    size_t preDelayMask = 0, preDelayWrite = 0;
    int maxPreDelay = 0;
    float sampleRate = 44100.0f;
    Ramp preDelay { 0.0f };
};

/*
 * Applies a repeating staircase of gains to the signal. process hands the block to the
 * oversampling path, which calls processDoubled on the raised-rate samples; there the rectifier
 * runs first, then the high-pass, then the gain steps and the final clip. The position in the
 * cycle is kept in phase, so the staircase continues from one block to the next.
 */
#include "QxPulseMod.h"

#include <array>
#include <cmath>

#include "platform/QxMath.h"
#include "platform/QxVec.h"

namespace
{
// The gain steps 4.1^n, n = 0..6, scaled by 0.001.
constexpr std::array<float, 7> stepGains { 0.001f, 0.0041f, 0.01681f, 0.068921f, 0.2825761f, 1.15856201f, 4.750104241f };
} // namespace

QxPulseMod::QxPulseMod()
{
    // The table avoids calling pow while processing; x = 0.5 is note 63.5, about 320 Hz or 3.12
    // ms.
    periodTable.initialise ([] (float x) { return 1000.0f / (440.0f * std::pow (2.0f, (127.0f * x - 69.0f) / 12.0f)); },
                            0.0f, 1.0f, 256);
    highPass.setType (juce::dsp::FirstOrderTPTFilterType::highpass);
}

void QxPulseMod::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = (float) juce::jmax (spec.sampleRate, 8000.0);
    inverseRate = 1.0f / sampleRate;
    // The high-pass runs on the doubled signal below 192 kHz; from there on at the host rate.
    const double filterRate = (spec.sampleRate < 192000.0 ? 2.0 : 1.0) * spec.sampleRate;
    highPass.prepare ({ filterRate, 2 * spec.maximumBlockSize, spec.numChannels });
    highPass.setCutoffFrequency (qx::clampCutoffHz (20.0f, filterRate));
    path.prepare (spec.numChannels, spec.maximumBlockSize);
    reset();
}

void QxPulseMod::reset()
{
    path.reset();
    phase = 0.0f;
}

void QxPulseMod::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    path.process (context, [this] (juce::dsp::AudioBlock<float>& up) noexcept { processDoubled (up); });
}

void QxPulseMod::processDoubled (juce::dsp::AudioBlock<float>& up) noexcept
{
    const size_t n = up.getNumSamples();
    const size_t channels = up.getNumChannels();

    for (size_t ch = 0; ch < channels; ++ch)
    {
        auto* x = up.getChannelPointer (ch);
        if (mode == 1)
            qx::vec::clip (x, 0.0f, 1.0f, (int) n);
        else if (mode == 2)
            qx::vec::abs (x, x, (int) n);
    }
    highPass.process (juce::dsp::ProcessContextReplacing<float> (up));

    const float stepMs = periodMs (stepControl);
    const float holdMs = periodMs (holdControl);
    const float cycleHz = 1000.0f / (6.0f * stepMs + holdMs);
    // Cycle length counted in steps: equal step and hold periods give 7, so p = 0.5 becomes j =
    // 3.5, and p above 6/7 is held at 6.
    const float stepsPerCycle = holdMs / stepMs + 6.0f;
    const float increment = cycleHz * inverseRate;
    const float level = levelControl;
    float p = phase;
    for (size_t i = 0; i < n; ++i)
    {
        p += increment;
        p -= std::trunc (p);
        const float j = juce::jlimit (0.0f, 6.0f, p * stepsPerCycle);
        // Adding just under one half and truncating picks the nearest step: j = 2.4 gives index 2,
        // 2.6 gives 3, and 6 stays on the last entry.
        const float gain = stepGains[(size_t) (int) (j + 0.49999997f)] * level;
        for (size_t ch = 0; ch < channels; ++ch)
        {
            auto& s = up.getChannelPointer (ch)[i];
            s = juce::jlimit (-1.0f, 1.0f, s * gain);
        }
    }
    phase = p;
}

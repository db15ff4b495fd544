#include "ModulatedAPF_For_Reverb.h"

#include <cmath>

#include "QxChunkedProcess.h"
#include "platform/QxMath.h"

ModulatedAPF_For_Reverb::ModulatedAPF_For_Reverb()
{
    using C = juce::MathConstants<float>;
    // Blackman-like window: 0 at both ends, 1 in the middle.
    window.initialise ([] (float x) { return 0.46f - 0.5f * std::cos (C::twoPi * x) + 0.04f * std::cos (2.0f * C::twoPi * x); }, 0.0f, 1.0f, 128);
    ring.allocate (length);
}

void ModulatedAPF_For_Reverb::prepare (const juce::dsp::ProcessSpec& spec)
{
    if (! qx::approxEqual ((float) spec.sampleRate, sampleRate))
    {
        sampleRate = (float) spec.sampleRate;
        increment = 0.1f / sampleRate;
        makeDelayLine();
    }
    reset();
}

void ModulatedAPF_For_Reverb::makeDelayLine()
{
    const float rate = juce::jmax (sampleRate, 1000.0f);
    length = juce::jmax (17, (int) (delayTime * rate));
    ring.allocate (length + 1);
    excursion = 16.0f / rate;
    centreTime = delayTime - 16.0f / rate;
    reset();
}

void ModulatedAPF_For_Reverb::reset()
{
    ring.clear();
    phase = 0.0f;
}

void ModulatedAPF_For_Reverb::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    qx::processFirstChannel (context, [this] (float x) { return processSample (x); });
}

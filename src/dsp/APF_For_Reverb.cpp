/*
 * Builds the allpass ring from sample rate and delay time, and filters one channel sample by
 * sample.
 */
#include "APF_For_Reverb.h"

#include "QxChunkedProcess.h"
#include "platform/QxMath.h"

void APF_For_Reverb::prepare (const juce::dsp::ProcessSpec& spec)
{
    if (! qx::approxEqual ((float) spec.sampleRate, sampleRate))
    {
        sampleRate = (float) spec.sampleRate;
        makeDelayLine();
    }
    reset();
}

void APF_For_Reverb::makeDelayLine()
{
    // At least 1, since processBlock with length 0 would take empty runs and never end.
    length = juce::jmax (1, (int) (sampleRate * delayTime));
    ring.allocate (length);
    reset();
}

void APF_For_Reverb::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    qx::processFirstChannel (context, [this] (float x) { return processSample (x); });
}

/*
 * Waits for a rising crossing of the threshold, copies the samples that follow it into a frame and
 * pushes the full frame to the queue. The state, the fill count and the last sample seen are
 * members, so both the wait and the copy carry on across block borders.
 */
#include "ScopeEngine.h"

#include "core/MasterData.h"
#include "engine/FxTypes.h"

namespace
{
constexpr QxSetting kScopeSettings[] = {
    { 'a', SettingKind::toggle, 1.0f },    // power (the capture does not depend on it)
    { 'b', SettingKind::choice, 0.0f, 2 }, // source channel
};
} // namespace

ScopeEngine::ScopeEngine (int id, juce::ValueTree& root, MasterData& data)
    : QxFxEngineBase (id, root, data, kScopeSettings),
      queue (data.scopeQueues[(size_t) qx::fx::scopeQueueIndex (id)])
{
}

void ScopeEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    QxFxEngineBase::prepare (newSpec);
    reset();
}

void ScopeEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    const auto& block = context.getInputBlock();
    const auto numSamples = block.getNumSamples();
    if (block.getNumChannels() == 0 || numSamples == 0)
        return;
    // A mono block falls back to channel 0 whatever the source setting.
    const size_t channel = (block.getNumChannels() >= 2 && choice ('b') > 0) ? 1 : 0;
    const float* x = block.getChannelPointer (channel);

    size_t i = 0;
    while (i < numSamples)
    {
        if (captureState == 0)
        {
            for (; i < numSamples; ++i)
            {
                if (x[i] >= threshold && previousSample < threshold)
                {
                    captureState = 1;
                    capturedCount = 0;
                    ++i; // the trigger sample itself is not captured
                    break;
                }
                previousSample = x[i];
            }
            if (captureState == 0)
                return;
        }

        // With 400 samples captured and 480 left in the block, 112 complete the frame, and the
        // loop searches the other 368 for the next trigger.
        const auto toCopy = juce::jmin ((juce::uint64) (numSamples - i), (juce::uint64) frameLength - capturedCount);
        std::copy (x + i, x + i + toCopy, frame.begin() + (std::ptrdiff_t) capturedCount);
        capturedCount += toCopy;
        i += (size_t) toCopy;

        if (capturedCount >= (juce::uint64) frameLength)
        {
            queue.push (frame.data(), frame.size()); // dropped when four frames wait
            captureState = 0;
            // A value above the threshold forces the signal to dip below it again before the next
            // frame can start.
            previousSample = 100.0f;
        }
    }
}

#pragma once

#include <array>

#include "core/AudioBufferQueue.h"
#include "engine/QxFxEngineBase.h"

/** Unit type 51, "SCOPE": leaves the audio untouched and captures triggered frames of 512 samples
    of one channel ("b": 0 channel 0, 1 channel 1) into its queue in the data model, from which its
    panel draws. A frame starts after the signal rises through 0.0001 and may span blocks; a frame
    that finds the queue full (four waiting) is dropped. Capture runs whatever the power switch. */
class ScopeEngine final : public QxFxEngineBase
{
public:
    ScopeEngine (int unitId, juce::ValueTree& root, MasterData& data);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override {}

    static constexpr float threshold = 0.0001f;
    static constexpr int frameLength = (int) AudioBufferQueue<float>::bufferSize;

private:
    std::array<float, AudioBufferQueue<float>::bufferSize> frame {};
    int captureState = 0; // 0 waiting for a trigger, 1 capturing
    AudioBufferQueue<float>& queue;
    juce::uint64 capturedCount = 0;
    float previousSample = 100.0f; // no trigger before the signal has been below the threshold
};

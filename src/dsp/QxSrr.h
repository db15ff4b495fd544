#pragma once

#include <array>

#include <juce_dsp/juce_dsp.h>

/** Sample-rate reducer: a sample-and-hold that takes r new samples per 44100 input samples,
    whatever the host rate, with r following a per-channel integer ramp. At exactly 44100 with no
    ramp running the channel passes unchanged. Each channel keeps its own hold counter, so each
    channel's hold instants form one even grid whatever the host's block size. Up to two
    channels. */
class QxSrr : public juce::dsp::ProcessorBase
{
public:
    /** An integer linear ramp whose last step lands exactly on its target. */
    struct RateRamp
    {
        int current = 0, target = 0, remaining = 0, step = 0, numSteps = 0;

        /** Starts a ramp of numSteps samples toward newTarget (a jump when numSteps is 0). */
        void setTarget (int newTarget) noexcept
        {
            target = newTarget;
            if (numSteps <= 0)
            {
                current = target;
                remaining = 0;
                return;
            }
            step = (target - current) / numSteps;
            remaining = numSteps;
        }
        void snap() noexcept { current = target; remaining = 0; }
        bool isRamping() const noexcept { return remaining > 0; }
        int next() noexcept
        {
            if (remaining > 0)
                current = --remaining == 0 ? target : current + step;
            return current;
        }
    };

    QxSrr();

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;

    /** Target rate in samples per 44100 (1 .. 44100); starts a ramp where it changed. */
    void setTargetRate (int samplesPer44100) noexcept;

    const RateRamp& getRamp (size_t channel) const noexcept { return ramps[channel]; }

    static constexpr int referenceRate = 44100;

private:
    float sampleRate = 44100.0f;
    std::array<RateRamp, 2> ramps;
    std::array<int, 2> counters {};
    std::array<float, 2> held {};
};

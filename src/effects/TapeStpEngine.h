#pragma once

#include <array>

#include <juce_dsp/juce_dsp.h>

#include "dsp/QxDryWetMixer.h"
#include "dsp/QxEchoLine.h"
#include "dsp/QxOnePoleTpt.h"
#include "engine/QxFxEngineBase.h"

/** Unit type 44, "TAPE STOP": while the trigger is held the signal plays as from a tape reel that
    slows down, from normal speed to standstill over the stop time (free 5 ms .. 4 s, or a note
    value of the tempo), a low-pass closing as the speed falls and the level fading over the last
    5 % of the time; then the unit stays silent until the release, when the dry signal returns
    over 0.05 s. Switching the power off only turns the output to the input. */
class TapeStpEngine final : public QxFxEngineBase
{
public:
    TapeStpEngine (int unitId, juce::ValueTree& root, MasterData& data);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;
    void setDryBlk (juce::dsp::AudioBlock<float>& block) override { triggerMixer.setDryStorage (block); }

    static constexpr char sync = 'b', time = 'c', trigger = 'd';

    /** The stop time of the running (or last) stop, in seconds. */
    float getStopTime() const noexcept { return stopTime; }
    /** The longest synced stop at the present tempo: three 4/4 bars within 2 .. 5 s. */
    float getStopTimeLimit() const noexcept { return stopTimeLimit; }

private:
    /** Follows the stop curve for the filter cutoff: 4000-step linear glides, restarted whenever
        the curve moves. */
    struct Glide
    {
        float next (float w) noexcept;
        float current = 0.0f, target = 0.0f, step = 0.0f;
        int countdown = 0, steps = 0;
    };

    /** 0 to 1 over the stop time, one step per sample, landing exactly on 1. */
    struct StopRamp
    {
        void start (int numSteps) noexcept;
        float next() noexcept;
        void snap() noexcept { current = target; countdown = 0; }
        float current = 0.0f, target = 0.0f, step = 0.0f;
        int countdown = 0;
    };

    void startStop() noexcept;
    float tempoBpm() const noexcept;

    QxEchoLine tape;
    std::array<QxOnePoleTpt, 2> filters;
    QxDryWetMixer<float> triggerMixer { 512 };
    bool triggerHeld = false, stopping = false;
    float tempoAtAllocation = 0.0f;
    float stopTime = 0.1f;
    float sampleRate = 44100.0f;
    float stopTimeLimit = 5.0f;
    std::array<Glide, 2> glides;
    juce::HeapBlock<char> curveMemory;
    juce::dsp::AudioBlock<float> stopCurve;
    StopRamp stopRamp;
    float stopExponent = 1.5f;
    juce::dsp::LookupTableTransform<float> timeCurve, cutoffTable;
};

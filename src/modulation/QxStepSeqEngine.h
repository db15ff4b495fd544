#pragma once

#include "QxSequencedSource.h"
#include "core/StepSeqData.h"
#include "dsp/StepShapeGenerator.h"

/** Step sequencer source (type 17): up to 16 steps, each with a value, one of seven shapes and a
    tie to its predecessor (tied steps form one longer step), played over the loop range first..last
    step at a free rate (0.01..64 steps per second) or one step per note value of the host tempo.
    Gate shortens each step's shape to 50..100 % of its length, jitter shifts a step by a random
    offset, a fixed one-pole (about 35 samples) smooths the result and the level scales it. Output
    0..1, or -0.5..0.5 when bipolar.

    Display keys (id x 100 +): 0..3 the modulation offsets of rate, jitter, gate and level; 50 the
    step being played (the first step of its run), written when a step starts. */
class QxStepSeqEngine : public QxSequencedSource<StepSeqData>
{
public:
    QxStepSeqEngine (int sourceId, juce::ValueTree& root, MasterData& data);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& ctx) override;
    void reset() override;
    void updateDispSig() override {}

    /** The one-pole's fixed coefficients (they do not follow the sample rate). */
    static constexpr float smootherA = 0.97190696f, smootherB = 0.02809304f;

private:
    struct OnePole
    {
        float sampleRate = 44100.0f, a = smootherA, b = smootherB, state = 0.0f;
    };

    /** Number of consecutive set ties from tie `from` on (tie 14 at most). */
    int tiesFrom (int from) const noexcept;

    void startStep (int stepIndex, float gate, int tiedCount) noexcept;

    bool runEnded = false;
    float jitterOffset = 0.0f;
    StepShapeGenerator generator;
    OnePole outputSmoother;
    juce::Random random;
};

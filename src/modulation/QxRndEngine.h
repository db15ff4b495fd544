#pragma once

#include "QxModEngineBase.h"
#include "QxSourceClock.h"
#include "core/RndData.h"

/** Random source (type 13): once per cycle of its clock (free 0.01..20 Hz or a note value of the
    host tempo) it draws a new value in 0..1 and holds it (stepped) or glides to it over one cycle
    (linear), at most once per 512 samples; a one-pole smoother, the bipolar shift and the level
    follow.

    Display keys (id x 100 +): 0..2 the modulation offsets of rate, smoothing and level, 50 the
    phase, 51 the last output (0..1). */
class QxRndEngine : public QxModEngineBase
{
public:
    QxRndEngine (int sourceId, juce::ValueTree& root, MasterData& data);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& ctx) override;
    void reset() override;
    void updateDispSig() override;
    void syncToHost (float ppq, bool force) override;
    void setParamVal (const juce::String& name, float value) override;

    const RndData& getData() const noexcept { return data; }

    /** Samples that must pass after a draw before the next one. */
    static constexpr int holdoffSamples = 512;

    /** Samples left before a new value may be drawn (never below 0). */
    int getHoldoff() const noexcept { return newValueHoldoff; }

private:
    struct OnePole
    {
        float sampleRate = 44100.0f, b = 0.97190696f, a = 0.02809304f, state = 0.0f;
    };

    float rateHz (float x) const noexcept;
    void renderHold (float* out, int from, int n, bool linear) noexcept;

    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> valueRamp;
    float lastPhase = 0.0f;
    float heldValue = 0.0f;
    int newValueHoldoff = 0;
    float displayPhase = 0.0f;
    float displayValue = 0.0f;
    QxSourceClock clock;
    OnePole smoother;
    juce::Random random;
    RndData data;
};

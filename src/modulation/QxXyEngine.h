#pragma once

#include "QxModEngineBase.h"
#include "core/XyData.h"

/** XY pad source (type 15): the pad's two coordinates become two bipolar outputs (-0.5..0.5), X
    under the id and Y under id + 1000, each gliding to a new position over 512 samples.

    Display keys (id x 100 +): 0 and 1 the modulation offsets of X and Y, 50 and 51 the gliding
    positions (0..1), 52 and 53 the pad's own positions. */
class QxXyEngine : public QxModEngineBase
{
public:
    QxXyEngine (int sourceId, juce::ValueTree& root, MasterData& data);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& ctx) override;
    void reset() override;
    void updateDispSig() override;
    void setParamVal (const juce::String& name, float value) override;

    const XyData& getData() const noexcept { return data; }

private:
    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    static void render (Ramp& ramp, float* out, int n) noexcept;

    const int yId;
    Ramp xRamp, yRamp;
    XyData data;
};

#pragma once

#include "PlateReverbEngineBase.h"

/** Unit type 41, "REVERB": the stereo plate reverb of PlateReverbEngineBase. Its plain values
    are "h" duck amount, "i" duck release and "j" output gain. */
class ReverbEngine final : public PlateReverbEngineBase
{
public:
    ReverbEngine (int unitId, juce::ValueTree& root, MasterData& data);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;
};

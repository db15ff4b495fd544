#pragma once

#include "DlEngineBase.h"

/** Unit type 10, "DELAY": the plain delay of DlEngineBase (tempo-synced or free time, offset,
    left/right ratio, feedback filters, ping-pong, reverse input, wet gain, ducking and mix). */
class SmpDlEngine final : public DlEngineBase
{
public:
    SmpDlEngine (int unitId, juce::ValueTree& root, MasterData& data);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;
};

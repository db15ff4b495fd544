#pragma once

#include "DlEngineBase.h"
#include "dsp/QxWowFlutter.h"

/** Unit type 14, "TAPE DELAY": the delay followed by a wow and flutter stage on the wet signal
    (once, not inside the loop), giving the repeats the slow and fast pitch drift of tape. At the
    end of every block it publishes its wow phase (0..1) under display key 50. */
class TapeDlEngine final : public DlEngineBase
{
public:
    TapeDlEngine (int unitId, juce::ValueTree& root, MasterData& data);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

    static constexpr char wowSpeed = 'p', wowDepth = 'q', flutterSpeed = 'r', flutterDepth = 's';

private:
    juce::dsp::LookupTableTransform<float> wowRateTable, flutterRateTable;
    QxWowFlutter wowFlutter;
};

#pragma once

#include "dsp/QxWowFlutter.h"
#include "engine/QxFxEngineBase.h"

/** Unit type 23, "WOW FLUTTER": tape speed variation, a slow wow and a fast flutter oscillator
    moving the read position of a short delay line. No mix: switched off, both depths glide to 0
    and the signal passes the line unmodulated. Publishes the wow phase (0..1) at display key 50
    after every block. */
class WowFlutterEngine final : public QxFxEngineBase
{
public:
    WowFlutterEngine (int unitId, juce::ValueTree& root, MasterData& data);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

    static constexpr char wowSpeed = 'c', wowDepth = 'd', flutterSpeed = 'e', flutterDepth = 'f';

private:
    QxWowFlutter core;
    juce::dsp::LookupTableTransform<float> wowRateTable, flutterRateTable;
};

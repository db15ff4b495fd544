#pragma once

#include "dsp/QxTriChorus.h"
#include "ModEngineBase.h"

/** Unit type 16, "TRI CHORUS": a three-voice chorus on a QxTriChorus core, which mixes dry and
    wet itself (the wet proportion is half the "Mix").

    Settings: "a" power; "b" waveform choice; "c", "d", "e" the depths of the left, centre and
    right voices; "f" rate 0.1..3 Hz; "g" stereo amount; "h" mix; "i" high-pass 20..1000 Hz and
    "j" low-pass 800..20000 Hz on the wet path. */
class TriChorusEngine final : public ModEngineBase<QxTriChorus>
{
public:
    TriChorusEngine (int unitId, juce::ValueTree& root, MasterData& data);

    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
};

#pragma once

#include "dsp/FrequencyShifter.h"
#include "dsp/QxDryWetMixer.h"
#include "dsp/QxGain.h"
#include "engine/QxFxEngineBase.h"

/** Unit type 36, "FREQ SHIFTER": moves every frequency by the same number of hertz, a coarse shift
    of about -1001..+1001 Hz plus a fine one of -50..+50 Hz (both exactly 0 at their centres), by
    single-sideband modulation; then an output gain of -12..+12 dB and a dry/wet mix. The two
    shift positions glide over floor (0.0003 x rate) blocks. Publishes the total shift in Hz. */
class FrqShftrEngine final : public QxFxEngineBase
{
public:
    FrqShftrEngine (int unitId, juce::ValueTree& root, MasterData& data);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;
    void setDryBlk (juce::dsp::AudioBlock<float>& block) override { mixer.setDryStorage (block); }

    /** Coarse shift in Hz of a position 0..1 (0 at exactly 0.5, about +-1 Hz next to it). */
    static float coarseShiftHz (float position) noexcept;
    /** Fine shift in Hz of a position 0..1 (0 at exactly 0.5, else 100 x position - 50). */
    static float fineShiftHz (float position) noexcept;

private:
    using Smoother = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    FrequencyShifter shifter;
    QxGain outputGain;
    Smoother coarsePosition, finePosition;
    QxDryWetMixer<float> mixer { 512 };
};

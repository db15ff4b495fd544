#pragma once

#include "PlateReverbEngineBase.h"
#include "dsp/QxChorus.h"

/** Unit type 42, "MODVERB": the plate reverb with a chorus between the diffuser and the tank and
    a slow modulation of the tank's delay taps. "m" chooses which carries the movement: "Pre"
    (0) a chorus of depth "i" at a quarter mix with barely moving taps, "Post" (1) a faint chorus
    (mix up to 0.05) with the taps moved by "i". "h" is the rate 0.05..5 Hz of both.
    Plain values: "j" duck amount, "k" duck release, "l" output gain. */
class ModverbEngine final : public PlateReverbEngineBase
{
public:
    ModverbEngine (int unitId, juce::ValueTree& root, MasterData& data);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

    /** Modulation rate in Hz of a rate control r (clamped to 0..1): 0.05 + 4.95 (300^r - 1) / 299. */
    static float modRateHz (float r) noexcept;

private:
    QxChorus chorus;
};

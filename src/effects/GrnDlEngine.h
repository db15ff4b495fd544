#pragma once

#include <cmath>

#include "DlEngineBase.h"
#include "dsp/QxGrainShifter5.h"

/** Unit type 11, "GRAIN DELAY": the delay with a granular pitch shifter either on the input
    ("Pre": every repeat has the same shifted pitch) or inside the loop ("FDBK": every repeat is
    shifted once more than the one before). The shift is -24..+24 semitones plus a fine half
    semitone either way, held to +-12.5 semitones. */
class GrnDlEngine final : public DlEngineBase
{
public:
    GrnDlEngine (int unitId, juce::ValueTree& root, MasterData& data);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

    static constexpr char tune = 'p', fine = 'q', grain = 'r', shiftTarget = 's';

    /** The whole semitones of a "Tune" position (0..1): -24 .. +24. */
    static float tuneSemitones (float tunePosition) noexcept { return std::trunc (49.0f * tunePosition - 24.5f); }

    /** The shift the unit plays, in semitones, for "Tune" and "Fine" positions: the tune's whole
        semitones plus fine - 0.5, held to +-12.5. */
    static float shiftSemitones (float tunePosition, float finePosition) noexcept
    {
        return juce::jlimit (-12.5f, 12.5f, tuneSemitones (tunePosition) + (finePosition - 0.5f));
    }

private:
    QxGrainShifter5 shifter;
};

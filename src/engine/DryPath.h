#pragma once

#include <juce_dsp/juce_dsp.h>

#include "BandSplitEngine.h"
#include "CalcUtils.h"
#include "dsp/QxDryWetMixer.h"

class MasterData;

/** Gives the dry copy of the input the same phase response as the processed signal: powered (the
    master power on and the host not bypassing), the copy runs through the allpasses that the
    engine's bands sum to (the crossovers' own, at the engine's frequencies) and is scaled by 0.96
    like the bands; unpowered it stays untouched. The two are crossfaded over 0.05 s. The audio
    callback hands the result to the master mixer. */
class DryProc : public juce::dsp::ProcessorBase
{
public:
    explicit DryProc (MasterData& data);
    ~DryProc() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>&) override {}
    void reset() override;

    /** Phase-matches the dry copy d in place (two channels, the block's length). */
    void alignDryCopy (juce::dsp::AudioBlock<float> d, bool powered) noexcept;

    /** alignDryCopy in two halves, so that the engine's three-band split can run the allpasses
        in the same pass as its own: beginAlign hands d to the crossfade and returns the
        allpasses d needs in three bands (none in the other modes); finishAlign runs whatever
        the split did not, then crossfades. d must stay untouched in between but by the split. */
    BnadSplitter2::DryAllpasses beginAlign (juce::dsp::AudioBlock<float> d, bool powered) noexcept;
    void finishAlign (BnadSplitter2::DryAllpasses& job) noexcept;

    /** The crossover frequency in Hz of a normalised point v (20 x 1000^v, v held to 0..1). */
    float cutoffHz (float v) const noexcept;

    static constexpr float bandSumScale = 0.96f;

private:
    MasterData& masterData;
    juce::dsp::ProcessSpec drySpec { 44100.0, 0, 0 };
    BnadSplitter2 splitter;
    CalcUtils calcUtils;
    juce::dsp::LookupTableTransform<float> cutoffCurve;
    QxDryWetMixer<float> alignMixer { 0 };
    int alignBandMode = 0;     // the band mode beginAlign read
    float alignSplitHz = 0.0f; // the two-band crossover it read
};

#pragma once

#include <juce_dsp/juce_dsp.h>

#include "dsp/QxDryWetMixer.h"

/** The dry/wet blend of the distortion, lo-fi and ladder units: a square-root mix whose dry
    samples wait in the unit's lent storage and are delayed by the wet path's latency (up to 512
    samples), so the two do not comb. */
class DelayedDryBlend
{
public:
    DelayedDryBlend() { mixer.setMixingRule (5); }

    /** May allocate. Prepares the mix on the unit's dry storage with the dry path delayed by
        wetLatency samples; call after the wet path is prepared and knows its latency. */
    void prepare (const juce::dsp::ProcessSpec& spec, juce::dsp::AudioBlock<float>& dryStorage, int wetLatency);

    /** Snaps the gains to their targets and clears the dry delay. */
    void reset() noexcept { mixer.reset(); }

    void setDryStorage (juce::dsp::AudioBlock<float>& storage) noexcept { mixer.setDryStorage (storage); }

    /** One block: moves toward the wet proportion (0..1), keeps the dry samples, lets processWet
        run the wet path on the block in place, then blends the delayed dry samples back in. */
    template <typename ProcessWet>
    void process (juce::dsp::AudioBlock<float>& block, float wetProportion, ProcessWet&& processWet) noexcept
    {
        mixer.setWetMixProportion (wetProportion);
        mixer.update();
        mixer.pushDrySamples (block);
        processWet();
        mixer.mixWetSamples (block);
    }

private:
    QxDryWetMixer<float> mixer { 512 };
};

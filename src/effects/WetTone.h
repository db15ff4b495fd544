#pragma once

#include <juce_dsp/juce_dsp.h>

#include "UnitCurves.h"

/** The end of the clipper's, fold's, pulse-mod's and lo-fi's wet path: a first-order high-pass
    then a first-order low-pass, whose settings glide as ToneCutoffs moves them (one step per
    block). Both filters start at 1000 Hz until the first update. */
class WetTone
{
public:
    using Table = qx::unit::ToneCutoffs::Table;

    WetTone();

    void prepare (const juce::dsp::ProcessSpec& spec);

    /** Clears the filters and snaps the settings' ramps, sized for the sample rate. */
    void reset (double sampleRate) noexcept;

    /** One block's step of both settings (0..1), read through their curves to cutoffs. */
    void update (float highPassSetting, float lowPassSetting, const Table& highPassCurve, const Table& lowPassCurve) noexcept;

    /** Filters the block in place: high-pass, then low-pass. */
    void process (const juce::dsp::ProcessContextReplacing<float>& context) noexcept;

private:
    juce::dsp::FirstOrderTPTFilter<float> highPass, lowPass;
    qx::unit::ToneCutoffs cutoffs;
};

#pragma once

#include <array>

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
    /** What juce::dsp::FirstOrderTPTFilter::setCutoffFrequency computes: G = g / (1 + g),
        g = tan (pi fc / fs). */
    float coefficientFor (float hz) const noexcept;

    // Two first-order TPT filters (the framework's arithmetic, run in one pass so that neither
    // goes through a call per sample).
    double sampleRate = 44100.0;
    float highPassHz = 1000.0f, lowPassHz = 1000.0f, highPassG = 0.0f, lowPassG = 0.0f;
    std::array<float, 2> highPassState {}, lowPassState {};
    qx::unit::ToneCutoffs cutoffs;
};

#pragma once

#include <cmath>
#include <memory>

#include <juce_dsp/juce_dsp.h>

// The oversampling set-up shared by the clipper, wavefolder, pulse modulator, overdrive and
// ladder filter: one 2x stage of half-band polyphase IIR filters (normal quality), without
// integer-latency correction.
namespace qx
{
namespace halfBand
{
/** Transition widths (normalised) and stop-band levels (dB) of the up- and down-sampling filters. */
constexpr float upTransition = 0.06f, upStopbandDb = -70.0f;
constexpr float downTransition = 0.075f, downStopbandDb = -60.0f;
} // namespace halfBand

/** A prepared-for-nothing 2x oversampler for numChannels channels (call initProcessing). */
inline std::unique_ptr<juce::dsp::Oversampling<float>> makeHalfBandOversampler (size_t numChannels = 2)
{
    auto os = std::make_unique<juce::dsp::Oversampling<float>> (numChannels);
    os->addOversamplingStage (juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR,
                              halfBand::upTransition, halfBand::upStopbandDb,
                              halfBand::downTransition, halfBand::downStopbandDb);
    os->setUsingIntegerLatency (false);
    return os;
}

/** The latency a unit reports for its oversampler: the whole samples of its fractional latency
    (about 2.34 samples for the stage above, so 2); 0 while there is none. */
inline int truncatedLatency (const juce::dsp::Oversampling<float>* os) noexcept
{
    return os == nullptr ? 0 : (int) std::trunc (os->getLatencyInSamples());
}
} // namespace qx

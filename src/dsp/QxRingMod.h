#pragma once

#include <array>

#include <juce_dsp/juce_dsp.h>

#include "BiPhasor.h"

/** Ring modulator with a sine carrier of 1 Hz to about 10 kHz, built from both sidebands: two
    all-pass cascades split each channel into versions about 90 degrees apart, which are
    multiplied by the sine and the cosine of the carrier; the sum (one sideband) and the doubled
    difference (the other) are blended at fixed square-root gains and scaled by 0.4. A fine
    offset of up to +-500 Hz detunes the right channel's carrier against the left's. The carrier
    frequency and the offset move one ramp step per block. Up to two channels. */
class QxRingMod : public juce::dsp::ProcessorBase
{
public:
    QxRingMod();

    /** May allocate: sizes the carrier and path buffers for the maximum block size. */
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    /** Clears phases and filter states; frequency control back to 0.3, offset to 0.5 Hz. */
    void reset() override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;

    /** Target of the frequency control, 0..1 (read through the carrier-frequency curve). */
    void setFrequencyControl (float x) noexcept;
    /** Target of the right channel's carrier offset in Hz (-500 .. 500). */
    void setOffsetHz (float hz) noexcept;

    /** Carrier frequency in Hz of a control 0..1: 1 + 10000 (7500^x - 1) / 7499. */
    float carrierHz (float x) const noexcept { return frequencyCurve.processSample (x); }
    /** Offset in Hz of a control 0..1: 0 inside 0.495..0.505, else +-500 (150^|2x - 1| - 1) / 149. */
    float offsetHz (float x) const noexcept { return offsetCurve.processSample (x); }

    /** The frequencies the carriers ran at in the last block (Hz). */
    float getCarrierHz (size_t channel) const noexcept { return lastCarrierHz[channel]; }

private:
    struct Allpass
    {
        float b0, b1, b2, a1, a2;
        std::array<float, 2> z1 {}, z2 {};
        void reset() noexcept { z1.fill (0.0f); z2.fill (0.0f); }
        void process (float* x, size_t n, size_t ch) noexcept;
    };

    float sampleRate = 44100.0f;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> frequency { 0.3f }, offset { 0.5f };
    std::array<BiPhasor<float>, 2> carriers;
    std::array<Allpass, 2> pathA, pathB;
    juce::AudioBuffer<float> carrierBuffer, pathBuffer;
    std::array<float, 2> lastCarrierHz {};
    juce::dsp::LookupTableTransform<float> frequencyCurve, offsetCurve;
};

#pragma once

#include <cmath>

#include "DlEngineBase.h"

/** The Filter Delay's band-pass on every value read from the line: a bilinear band-pass with
    0 dB peak whose centre glides toward its target (1 % of the distance per block, from 20 Hz
    after a reset) and whose Q follows a ramp of 0.01 s worth of blocks. It also designs the
    panel's display version of the filter. */
class DlEngineBase::FilterItem
{
public:
    FilterItem();

    /** Sample rate (at least 1000 Hz); the width ramp is snapped, the centre restarts at 20 Hz. */
    void prepare (double sampleRate) noexcept;
    /** Snaps the width ramp, restarts the centre at 20 Hz and clears both channels. */
    void reset() noexcept;

    /** Centre control 0..1: 50 x 240^v Hz (50 Hz .. 12 kHz, held below 0.49 x the sample rate). */
    void setFrequencyControl (float v) noexcept;
    /** Width control 0..1: Q from 1.6 (narrow) down to 0.05 (very wide). */
    void setWidthControl (float w) noexcept;

    /** Moves the centre and Q one block on and recomputes the coefficients. */
    void updateCoefficients() noexcept;

    /** One sample of channel 0 or 1 (transposed direct form II). */
    float processSample (float x, int channel) noexcept
    {
        auto& s = states[(size_t) (channel & 1)];
        const float y = b0 * x + s[0];
        s[0] = -a1 * y + s[1]; // b1 = 0
        s[1] = b2 * x - a2 * y;
        return y;
    }

    /** Sets states of magnitude 1e-8 or less (or not finite) to 0. */
    void snapToZero() noexcept;

    /** The filter the panel draws for the last controls: the centre and Q the unit plays for
        them, designed at 44100 Hz: {b0, 0, b2, 1, a1, a2}. */
    std::array<float, 6> displayCoefficients() const noexcept;

    /** The centre the unit plays for a centre control 0..1: 50 x 240^v Hz (before the limit
        below 0.49 x the sample rate). */
    static float centreHzOf (float v) noexcept { return std::exp (5.480639f * v + 3.912023f); }

    float getCentreHz() const noexcept { return smoothedHz; }
    float getQ() const noexcept { return q; }

    float publishedFreq = -1.0f, publishedWidth = -1.0f;
    float freqControl = 0.0f, widthControl = 0.0f;

private:
    static void design (float centreHz, float q, float rate, float& b0, float& b2, float& a1, float& a2) noexcept;

    float rate = 44100.0f;
    float targetHz = 500.0f, smoothedHz = 0.0f, smoothing = 0.0001f;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> widthRamp { 0.707f };
    float q = 0.707f;
    std::array<std::array<float, 2>, 2> states {};
    float b0 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    juce::dsp::LookupTableTransform<float> widthTable;
};

/** Unit type 12, "FILTER DELAY": the delay with a resonant band-pass on every repeat, so the
    repeats are band-limited and sharpen as they recirculate. Publishes the display filter's
    coefficients for the panel (display keys 50, 51, 52, 60 and the filter-display map). */
class FltDlEngine final : public DlEngineBase
{
public:
    FltDlEngine (int unitId, juce::ValueTree& root, MasterData& data);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

    static constexpr char filterFreq = 'p', filterWidth = 'q';

private:
    void publishDisplayFilter() noexcept;

    FilterItem filter;
};

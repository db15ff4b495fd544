/*
 * Filters the block in place through three sections in series and mixes the result with a dry
 * copy, so the power switch acts through the mix proportion. process hands new settings to the
 * smoothers, and updateBand turns their current values into coefficients, one smoother step per
 * sub-block. The designs array feeds both the filters and publishCurve. justReset forces a
 * redesign of the bands and changed requests a new display curve; publishCurve clears both.
 * prepare must run before processing, as ranges and designs depend on the sample rate.
 */
#include "ThrBndEQEngine.h"

#include <cmath>

#include "core/MasterData.h"
#include "platform/QxMath.h"

namespace
{
constexpr float lo = 0.00000001f, hi = 0.999999f;
constexpr QxSetting kThrBndEQSettings[] = {
    { 'a', SettingKind::toggle, 1.0f },                  // power
    { 'b', SettingKind::modulatable, 0.5f, 0, lo, hi },  // low gain
    { 'c', SettingKind::modulatable, 0.5f, 0, lo, hi },  // mid gain
    { 'd', SettingKind::modulatable, 0.5f, 0, lo, hi },  // high gain
    { 'e', SettingKind::modulatable, 0.5f, 0, lo, hi },  // low frequency
    { 'f', SettingKind::modulatable, 0.5f, 0, lo, hi },  // mid frequency
    { 'g', SettingKind::modulatable, 0.5f, 0, lo, hi },  // high frequency
    // Kept with every unit for its panel's hidden high- and low-pass boxes; the sound does not
    // use them.
    { 'i', SettingKind::value, 0.0f },
    { 'j', SettingKind::value, 0.8f },
};

constexpr char gainLetters[3] = { 'b', 'c', 'd' };
constexpr char freqLetters[3] = { 'e', 'f', 'g' };
constexpr double bandQ[3] = { 0.75, 0.71, 0.75 };
constexpr int bandResponse[3] = { qx::biquad::lowShelf, qx::biquad::bell, qx::biquad::highShelf };
} // namespace

ThrBndEQEngine::ThrBndEQEngine (int id, juce::ValueTree& root, MasterData& data)
    : QxFxEngineBase (id, root, data, kThrBndEQSettings)
{
    mixer.setMixingRule (5);
    mixer.setWetMixProportion (1.0f);
    mixer.update();
    // Dividing by the point count puts the last point at 20 * 1100^(79/80), about 20.16 kHz,
    // rather than at 22 kHz.
    for (int i = 0; i < numDisplayPoints; ++i)
        displayHz[(size_t) i] = 20.0 * std::pow (1100.0, i / (double) numDisplayPoints);
    for (int b = 0; b < 3; ++b)
    {
        gainSmoothers[(size_t) b].setCurrentAndTargetValue (0.5f);
        freqSmoothers[(size_t) b].setCurrentAndTargetValue (0.5f);
        qx::biquad::assign (*section (b).state, designs[(size_t) b]); // six values from the start
    }
}

ThrBndEQEngine::Section& ThrBndEQEngine::section (int band) noexcept
{
    if (band == 0)
        return filters.get<0>();
    if (band == 1)
        return filters.get<1>();
    return filters.get<2>();
}

// Interpolates between the logarithms of the range ends, so equal moves give equal frequency
// ratios: the mid band at 0.5 lands on sqrt (220 * 5000), about 1049 Hz.
float ThrBndEQEngine::bandHz (int band, float position) const noexcept
{
    const auto& r = ranges[(size_t) band];
    const float lnLo = std::log (r[0]), lnHi = std::log (r[1]);
    float f = juce::jmax (20.0f, std::exp (lnLo + (lnHi - lnLo) * position));
    if (band == 2)
        f = juce::jmin (f, halfRate);
    return qx::clampCutoffHz (f, spec.sampleRate);
}

void ThrBndEQEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    QxFxEngineBase::prepare (newSpec);
    halfRate = 0.5f * (float) spec.sampleRate;
    // Must be set before the updateBand calls below, which reach this limit through bandHz. At 48
    // kHz the cap is 20 kHz; at 32 kHz it is 15968 Hz.
    ranges[2][1] = juce::jmin (0.499f * (float) spec.sampleRate, 20000.0f);
    filters.prepare (spec);
    // These steps count sub-blocks, not samples: 48 kHz gives 24 steps, and 24 * 64 = 1536 samples
    // make a glide of 32 ms.
    const int steps = (int) std::floor (0.0005 * spec.sampleRate);
    for (int b = 0; b < 3; ++b)
    {
        // A freshly loaded unit starts at its settings instead of gliding there.
        gainSmoothers[(size_t) b].reset (steps);
        freqSmoothers[(size_t) b].reset (steps);
        gainSmoothers[(size_t) b].setCurrentAndTargetValue (juce::jlimit (lo, hi, settings.param (gainLetters[b]).base.load()));
        freqSmoothers[(size_t) b].setCurrentAndTargetValue (juce::jlimit (lo, hi, settings.param (freqLetters[b]).base.load()));
        // Forced, because the smoothers have just been set to rest and updateBand would otherwise
        // return without designing anything.
        updateBand (b, true);
    }
    mixer.prepare (spec);
    mixer.setDryStorage (dryBlk);
    reset();
}

void ThrBndEQEngine::reset()
{
    filters.reset();
    for (int b = 0; b < 3; ++b)
    {
        // Ends a running glide at its target, so processing resumes at the final setting.
        gainSmoothers[(size_t) b].setCurrentAndTargetValue (gainSmoothers[(size_t) b].getTargetValue());
        freqSmoothers[(size_t) b].setCurrentAndTargetValue (freqSmoothers[(size_t) b].getTargetValue());
    }
    mixer.reset();
    justReset = true;
}

// Moves both smoothers of a band one step and redesigns its section; a band at rest is skipped
// unless forced. A gain position of 0.75 gives 20 * 0.75 - 10 = 5 dB, a factor of about 1.78. If
// design returns false, the section keeps the coefficients it had.
void ThrBndEQEngine::updateBand (int band, bool force) noexcept
{
    auto& gs = gainSmoothers[(size_t) band];
    auto& fs = freqSmoothers[(size_t) band];
    if (! (force || gs.isSmoothing() || fs.isSmoothing()))
        return;
    const float gainDb = 20.0f * gs.getNextValue() - 10.0f;
    const float f = bandHz (band, fs.getNextValue());
    const double g = juce::jmax (std::pow (10.0, gainDb / 20.0), 1e-15);
    auto& d = designs[(size_t) band];
    if (qx::biquad::design (bandResponse[band], spec.sampleRate, f, bandQ[band], g, d))
        qx::biquad::assign (*section (band).state, d);
}

void ThrBndEQEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto block = context.getOutputBlock();
    if (beginBlock())
    {
        // Evaluated low, mid, high: gain then frequency of each band.
        for (int b = 0; b < 3; ++b)
        {
            qx::setTargetIfChanged (gainSmoothers[(size_t) b], evalParam (gainLetters[b]));
            qx::setTargetIfChanged (freqSmoothers[(size_t) b], evalParam (freqLetters[b]));
        }
        bool moving = justReset;
        for (int b = 0; b < 3; ++b)
            moving = moving || gainSmoothers[(size_t) b].isSmoothing() || freqSmoothers[(size_t) b].isSmoothing();
        if (moving)
        {
            // Nothing sets this back to 0, so sub-block processing continues from the first moving
            // block onwards; updateBand then skips the bands at rest.
            updateMode = 1;
            changed = true;
        }
        mixer.setWetMixProportion (1.0f);
        mixer.update();
    }
    else
    {
        // Makes the first block after the power returns redesign all bands. The filters below run
        // in the off state too, so their states keep following the input.
        justReset = true;
        mixer.setWetMixProportion (0.0f);
        mixer.update();
    }

    mixer.pushDrySamples (block);
    if (updateMode == 0)
    {
        filters.process (context);
    }
    else
    {
        const bool force = justReset;
        const auto numSamples = block.getNumSamples();
        // A block of 150 samples is cut into 64, 64 and 22. The short last piece still uses a
        // whole smoother step, so glide times stretch or shrink slightly with the block size.
        for (size_t start = 0; start < numSamples; start += subBlockLength)
        {
            auto sub = block.getSubBlock (start, juce::jmin ((size_t) subBlockLength, numSamples - start));
            for (int b = 0; b < 3; ++b)
                updateBand (b, force);
            filters.process (juce::dsp::ProcessContextReplacing<float> (sub));
        }
    }
    mixer.mixWetSamples (block);

    if (changed)
        publishCurve();
}

void ThrBndEQEngine::publishCurve() noexcept
{
    // Evaluated at a fixed 44.1 kHz, whatever the actual rate, as the panel's axis expects.
    for (size_t i = 0; i < (size_t) numDisplayPoints; ++i)
    {
        // Sections in series multiply, so the combined linear magnitude is the product of the
        // three. Only the first 80 of the 256 values are filled; the others stay 0 but are written
        // along with them.
        double m = 1.0;
        for (const auto& d : designs)
            m *= qx::biquad::magnitudeAt (d, displayHz[i], 44100.0);
        curve[i] = m;
    }
    master.dispCurves.write (unitId, curve.data(), curveLength);
    publish (50, 1.0f);
    changed = false;
    justReset = false;
}

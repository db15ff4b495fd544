/*
 * Filters the block in place with one biquad whose coefficients follow three smoothed controls,
 * then blends it with the dry signal. process() sets the smoother targets and picks one of two
 * paths: a single coefficient set for the whole block when nothing moves, or new coefficients for
 * each sub-block while a glide is under way or just after a reset. The display gets a separate
 * set, designed at a fixed rate from the unsmoothed targets.
 */
#include "BiquadEngine.h"

#include <cmath>

#include "core/MasterData.h"
#include "platform/QxMath.h"

namespace
{
constexpr QxSetting kBiquadSettings[] = {
    { 'a', SettingKind::toggle, 1.0f },                                // power
    { 'b', SettingKind::choice, 0.0f, 7 },                             // LP, BP, HP, NOTCH, LO, BELL, HI
    { 'c', SettingKind::modulatable, 1.0f, 0, 0.00001f, 0.999999f },  // frequency
    { 'd', SettingKind::modulatable, 0.0f, 0, 0.00001f, 0.999999f },  // Q
    { 'e', SettingKind::modulatable, 0.5f, 0, 0.00001f, 0.999999f },  // gain
};

// Position 0 gives a factor of about 0.25 (-12 dB), 0.5 gives 1 and 1 gives about 3.98 (+12 dB).
float gainFactor (float position) noexcept { return std::pow (10.0f, (24.0f * position - 12.0f) / 20.0f); }
} // namespace

BiquadEngine::BiquadEngine (int id, juce::ValueTree& root, MasterData& data)
    : QxFxEngineBase (id, root, data, kBiquadSettings)
{
    mixer.setMixingRule (5);
    mixer.setWetMixProportion (1.0f);
    mixer.update();
    qx::biquad::Coefficients flat;
    filter.setCoefficients (0, flat.toFloats());
}

// Uses the base values without modulation, held to the same limits as the settings table, and
// leaves the smoothers with no distance to cover.
void BiquadEngine::snapSmoothersToSettings() noexcept
{
    const auto clampPos = [] (float v) { return juce::jlimit (0.00001f, 0.999999f, v); };
    freqPos = clampPos (settings.param ('c').base);
    qPos = clampPos (settings.param ('d').base);
    gainTarget = gainFactor (clampPos (settings.param ('e').base));
    freqSmoother.setCurrentAndTargetValue (freqPos);
    qSmoother.setCurrentAndTargetValue (qPos);
    gainSmoother.setCurrentAndTargetValue (gainTarget);
}

void BiquadEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    QxFxEngineBase::prepare (newSpec);
    filter.prepare (spec);
    // A step is taken per coefficient update, not per sample: 48000 Hz gives 24 steps, which at 64
    // samples each last 1536 samples or 32 ms.
    const int steps = (int) std::floor (0.0005 * spec.sampleRate);
    for (auto* s : { &freqSmoother, &qSmoother, &gainSmoother })
        s->reset (steps);
    // A freshly loaded unit starts at its settings instead of gliding there.
    snapSmoothersToSettings();
    mixer.prepare (spec);
    mixer.setDryStorage (dryBlk);
    justReset = true;
    reset();
}

void BiquadEngine::reset()
{
    filter.reset();
    for (auto* s : { &freqSmoother, &qSmoother, &gainSmoother })
        s->setCurrentAndTargetValue (s->getTargetValue());
    mixer.reset();
    justReset = true;
}

// Each call moves the smoothers one step, so the number of calls per block sets the speed of a
// glide. If the design returns false, the filter keeps its previous coefficients.
void BiquadEngine::updateFilterState() noexcept
{
    if (spec.sampleRate <= 0.0)
        return;
    const float f = positionToHz (freqSmoother.getNextValue());
    const float q = positionToQ (qSmoother.getNextValue());
    // Keeps the gain above zero for the design.
    const float g = juce::jmax (gainSmoother.getNextValue(), 1e-15f);
    responseInUse = choice ('b');
    qx::biquad::Coefficients c;
    // Held below Nyquist: at 22.05 and 32 kHz the top of the range would lie above it.
    if (qx::biquad::design (responseInUse, spec.sampleRate, qx::clampCutoffHz (f, spec.sampleRate), q, g, c))
        filter.setCoefficients (0, c.toFloats());
}

void BiquadEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto block = context.getOutputBlock();
    if (beginBlock())
    {
        const auto& c = settings.param ('c');
        publish (51, c.base);
        freqPos = evalParam ('c');
        qx::setTargetIfChanged (freqSmoother, freqPos);

        publish (52, settings.param ('d').base);
        qPos = evalParam ('d');
        qx::setTargetIfChanged (qSmoother, qPos);

        gainTarget = gainFactor (evalParam ('e'));
        qx::setTargetIfChanged (gainSmoother, gainTarget);

        const bool moving = freqSmoother.isSmoothing() || qSmoother.isSmoothing() || gainSmoother.isSmoothing();
        if (moving || justReset)
        {
            updateMode = 1;
        }
        else
        {
            updateMode = 0;
            // Settled smoothers return their targets, so one update serves the whole block.
            updateFilterState();
        }
        mixer.setWetMixProportion (1.0f);
        mixer.update();
        justReset = false;
    }
    else
    {
        // updateMode keeps its last value here, so an unfinished glide goes on while the unit is
        // off.
        mixer.setWetMixProportion (0.0f);
        mixer.update();
    }

    mixer.pushDrySamples (block);
    if (updateMode == 0)
    {
        filter.process (context);
    }
    else
    {
        const auto numSamples = block.getNumSamples();
        // A block of 150 samples runs as 64, 64 and 22.
        for (size_t start = 0; start < numSamples; start += subBlockLength)
        {
            auto sub = block.getSubBlock (start, juce::jmin ((size_t) subBlockLength, numSamples - start));
            updateFilterState();
            filter.process (juce::dsp::ProcessContextReplacing<float> (sub));
        }
    }
    mixer.mixWetSamples (block);
    publishDisplay();
}

void BiquadEngine::publishDisplay() noexcept
{
    const int response = choice ('b');
    // Skips the write when nothing the curve depends on has changed. A zero under key 60 forces a
    // new one.
    if (qx::approxEqual (freqPos, publishedFreqPos) && qx::approxEqual (qPos, publishedQPos)
        && qx::approxEqual (gainTarget, publishedGain) && responseInUse == publishedResponse && ! justReset
        && master.dispVals.get (dispKeyBase + 60) != 0.0f)
        return;

    justReset = false;
    publishedFreqPos = freqPos;
    publishedQPos = qPos;
    publishedGain = gainTarget;
    publishedResponse = responseInUse;

    // The panel's axis runs from 20 Hz to 22 kHz at a fixed 44.1 kHz, whatever the actual rate.
    const double fd = std::exp (7.003065 * freqPos + 2.9957323);
    qx::biquad::Coefficients c;
    // Position 0.5 is about 663 Hz on this axis, against 632 Hz in positionToHz(). Position 1 is
    // about 22000 Hz, still below half of displayRate, so the frequency needs no clamp.
    if (! qx::biquad::design (response, displayRate, fd, positionToQ (qPos), gainTarget, c, false))
        return;
    const auto values = c.toFloats();
    master.fltDispVals.write (unitId, values.data(), (int) values.size());
    publish (50, 1.0f);
    publish (60, 1.0f);
}

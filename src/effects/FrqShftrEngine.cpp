/*
 * Shifts the spectrum by the sum of a coarse and a fine amount in hertz, then applies gain and
 * blends with the dry signal. The controls set targets for two smoothed positions, and the static
 * functions turn those positions into hertz afterwards. The shift is computed once per block and
 * held for it. Positions, shifter and gain keep running while the unit is off, so the glide and
 * the published shift go on.
 */
#include "FrqShftrEngine.h"

#include <cmath>

#include "core/MasterData.h"

namespace
{
constexpr QxSetting kFrqShftrSettings[] = {
    { 'a', SettingKind::toggle, 1.0f },                                // power
    { 'b', SettingKind::modulatable, 0.5f, 0, 0.00001f, 0.999999f },  // coarse shift
    { 'c', SettingKind::modulatable, 0.5f, 0, 0.00001f, 0.999999f },  // fine shift
    { 'd', SettingKind::modulatable, 0.0f, 0, 0.00001f, 0.999999f },  // gain (the panel creates it at 0.5)
    { 'e', SettingKind::modulatable, 1.0f, 0, 0.0f, 1.0f },           // mix
};

/** [4/4] Pade approximant of e^x. */
inline float padeExp (float x) noexcept
{
    // Used for x from 0 to about ln 20, where it stays close: at ln 20 it gives about 19.98
    // instead of 20.
    const float x2 = x * x, x3 = x2 * x, x4 = x2 * x2;
    return (1680.0f + 840.0f * x + 180.0f * x2 + 20.0f * x3 + x4) / (1680.0f - 840.0f * x + 180.0f * x2 - 20.0f * x3 + x4);
}

constexpr float ln20 = 2.9957323f;
} // namespace

FrqShftrEngine::FrqShftrEngine (int id, juce::ValueTree& root, MasterData& data)
    : QxFxEngineBase (id, root, data, kFrqShftrSettings)
{
    mixer.setMixingRule (5);
    mixer.setWetMixProportion (1.0f);
    mixer.update();
    outputGain.setGainLinear (1.0f);
    outputGain.setRampDurationSeconds (0.02);
    coarsePosition.setCurrentAndTargetValue (0.5f);
    finePosition.setCurrentAndTargetValue (0.5f);
}

float FrqShftrEngine::coarseShiftHz (float u) noexcept
{
    // Each half starts near 1 Hz and grows exponentially to about 1000 Hz, which leaves fine
    // control near the centre. A position of 0.75 gives e^(0.5 ln 20) = 4.47 and so about 184 Hz;
    // 0.25 gives about -184 Hz. Exactly 0.5 falls through to 0.
    if (u > 0.5f)
        return 1.0f + 1000.0f * (padeExp ((2.0f * u - 1.0f) * ln20) - 1.0f) / 19.0f;
    if (u < 0.5f)
        return -(1.0f + 1000.0f * (padeExp ((1.00003f - 2.0f * u) * ln20) - 1.0f) / 19.0f);
    return 0.0f;
}

float FrqShftrEngine::fineShiftHz (float u) noexcept
{
    return u == 0.5f ? 0.0f : 100.0f * u - 50.0f;
}

void FrqShftrEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    QxFxEngineBase::prepare (newSpec);
    mixer.prepare (spec);
    mixer.setDryStorage (dryBlk);
    shifter.prepare (spec);
    // The count is used up one step per block, so at 44100 Hz a glide takes 13 blocks.
    const int steps = (int) std::floor (0.0003 * spec.sampleRate);
    for (auto* s : { &coarsePosition, &finePosition })
    {
        s->reset (steps);
        s->setCurrentAndTargetValue (0.5f);
    }
    outputGain.prepare (spec);
    outputGain.setRampDurationSeconds (0.02);
    reset();
}

void FrqShftrEngine::reset()
{
    shifter.reset();
    outputGain.reset();
    // Jumps to the target, so a glide left unfinished does not resume after the reset.
    coarsePosition.setCurrentAndTargetValue (coarsePosition.getTargetValue());
    finePosition.setCurrentAndTargetValue (finePosition.getTargetValue());
    mixer.reset();
    justReset = true;
}

void FrqShftrEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto block = context.getOutputBlock();
    if (beginBlock())
    {
        qx::setTargetIfChanged (coarsePosition, evalParam ('b'));
        qx::setTargetIfChanged (finePosition, evalParam ('c'));
        outputGain.setGainDecibels (24.0f * evalParam ('d') - 12.0f);
        // The power bends the mix curve downwards: a control of 0.5 gives a wet proportion of
        // about 0.35, while 0 and 1 stay put.
        mixer.setWetMixProportion (std::pow (evalParam ('e'), 1.5f));
        mixer.update();
        justReset = false;
    }
    else
    {
        mixer.setWetMixProportion (0.0f);
        mixer.update();
    }

    mixer.pushDrySamples (block);
    const float shift = coarseShiftHz (coarsePosition.getNextValue()) + fineShiftHz (finePosition.getNextValue());
    shifter.process (block, shift);
    outputGain.process (context);
    mixer.mixWetSamples (block);
    publish (50, shifter.getShiftHz());
}

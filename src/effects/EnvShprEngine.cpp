/*
 * Shapes onsets and decays by giving a shaper two pairs of coefficients and blending its result
 * with the dry signal. Each control moves one member of its pair and leaves the other at a neutral
 * value, so equal members mean no change. The two static functions do this mapping and hold no
 * state. Within a block the order is fixed: pairs and mix are set, the dry signal is stored, the
 * shaper overwrites the block, and the mixer blends.
 */
#include "EnvShprEngine.h"

#include <cmath>

namespace
{
constexpr QxSetting kEnvShprSettings[] = {
    { 'a', SettingKind::toggle, 1.0f },                            // power
    { 'b', SettingKind::modulatable, 0.5f, 0, 0.00001f, 0.999999f }, // attack
    { 'c', SettingKind::modulatable, 0.5f, 0, 0.00001f, 0.999999f }, // sustain
    { 'd', SettingKind::modulatable, 1.0f, 0, 0.0f, 1.0f }          // mix
};

// The neutral members of the pairs, as the unit sets them (10^-1.5 and 1 - 10^-4.5).
constexpr float neutralAttack = 0.0316228f, neutralSustain = 0.9999683f;
} // namespace

EnvShprEngine::EnvShprEngine (int unitId, juce::ValueTree& root, MasterData& data)
    : QxFxEngineBase (unitId, root, data, kEnvShprSettings)
{
    shaper.setAttackPair (neutralAttack, neutralAttack);
    shaper.setSustainPair (neutralSustain, neutralSustain);
    mixer.setMixingRule (0);
}

std::pair<float, float> EnvShprEngine::attackPairFor (float attack) noexcept
{
    // The lower half is squeezed to 0.005..0.5, so it still meets the upper half at 0.5. An attack
    // of 0.25 gives h = 0.2525 and a first coefficient of 10^-2.7375, about 0.0018, against the
    // neutral 0.0316.
    const float h = attack < 0.5f ? 0.99f * attack + 0.005f : attack;
    if (h < 0.5f)
        return { std::pow (10.0f, 5.0f * h - 4.0f), neutralAttack };
    return { neutralAttack, std::pow (10.0f, 1.0f - 5.0f * h) };
}

std::pair<float, float> EnvShprEngine::sustainPairFor (float sustain) noexcept
{
    // Both exponents reach -4.5 at k = 0.5, the neutral value, so crossing the centre makes no
    // jump. A sustain of 1 gives 1 - 10^-3.15, about 0.9993, as the second member.
    const float k = sustain < 0.5f ? 0.98f * sustain + 0.01f : sustain;
    if (k < 0.5f)
        return { 1.0f - std::pow (10.0f, -2.7f * k - 3.15f), neutralSustain };
    return { neutralSustain, 1.0f - std::pow (10.0f, 2.7f * k - 5.85f) };
}

void EnvShprEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    QxFxEngineBase::prepare (newSpec);
    shaper.prepare (spec);
    mixer.prepare (spec);
    mixer.setDryStorage (dryBlk);
    reset();
}

void EnvShprEngine::reset()
{
    mixer.reset();
    shaper.reset();
    justReset = true;
}

void EnvShprEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto block = context.getOutputBlock();
    if (beginBlock())
    {
        const float attack = evalParam ('b');
        const float sustain = evalParam ('c');
        const auto [attackFirst, attackSecond] = attackPairFor (attack);
        const auto [sustainFirst, sustainSecond] = sustainPairFor (sustain);
        shaper.setAttackPair (attackFirst, attackSecond);
        shaper.setSustainPair (sustainFirst, sustainSecond);
        mixer.setWetMixProportion (juce::jlimit (0.0f, 1.0f, evalParam ('d')));
        justReset = false;
    }
    else
    {
        mixer.setWetMixProportion (0.0f);
    }
    mixer.update();
    mixer.pushDrySamples (block);
    shaper.process (context);
    mixer.mixWetSamples (block);
}

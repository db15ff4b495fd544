/*
 * Makes the signal sound like a sung vowel by choosing one of a filter's vowels from a position
 * and a voice, then applying a gain and a dry/wet blend. The two static functions translate the
 * vowel and smoothness controls. While the unit is off the chain keeps running with its last vowel
 * and gain, and the mix alone goes to 0.
 */
#include "FormantEngine.h"

#include <cmath>

#include "core/MasterData.h"

namespace
{
constexpr QxSetting kFormantSettings[] = {
    { 'a', SettingKind::toggle, 1.0f },                          // power
    { 'b', SettingKind::choice, 0.0f, 3 },                       // voice: Men, Women, Children
    { 'c', SettingKind::modulatable, 0.0f, 0, 0.0f, 1.0f },      // vowel
    { 'd', SettingKind::modulatable, 0.5f, 0, 0.00001f, 1.0f },  // smoothness
    { 'e', SettingKind::modulatable, 0.5f, 0, 0.00001f, 1.0f },  // output gain
    { 'f', SettingKind::modulatable, 1.0f, 0, 0.00001f, 1.0f },  // mix
};
} // namespace

FormantEngine::FormantEngine (int id, juce::ValueTree& root, MasterData& data)
    : QxFxEngineBase (id, root, data, kFormantSettings)
{
    mixer.setMixingRule (5);
    mixer.setWetMixProportion (1.0f);
    mixer.update();
    chain.get<1>().setGainLinear (1.0f);
}

int FormantEngine::vowelIndex (float position) noexcept
{
    // The factor 4.5 makes the first four vowels 2/9 of the range wide and the last one half that,
    // from about 0.889 up. A position of 0.5 gives 2.25, so vowel 2.
    return juce::jlimit (0, QxVowelFilter3::numVowels - 1, (int) std::floor (4.5f * juce::jlimit (0.0f, 1.0f, position)));
}

float FormantEngine::glideHalfTime (float v) noexcept
{
    if (v > 0.5f)
        return 0.03f + 0.57f * std::pow (2.0f * (v - 0.5f), 1.9f);
    if (v < 0.5f)
        return 0.0009f + 0.0291f * std::pow (2.0f * juce::jmax (0.0f, v), 1.3f);
    return 0.03f;
}

void FormantEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    QxFxEngineBase::prepare (newSpec);
    chain.prepare (spec);
    chain.get<1>().setRampDurationSeconds (0.05);
    mixer.prepare (spec);
    mixer.setDryStorage (dryBlk);
    chain.get<0>().setQTarget (bandQ);
    reset();
}

void FormantEngine::reset()
{
    chain.reset(); // the gain snaps to its target
    mixer.reset();
}

void FormantEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto block = context.getOutputBlock();
    auto& vowels = chain.get<0>();
    if (beginBlock())
    {
        const int vowel = vowelIndex (evalParam ('c'));
        vowels.selectVowel (vowel, choice ('b'));
        publish (51, (float) vowel);
        vowels.setGlideHalfTime (glideHalfTime (evalParam ('d')));
        chain.get<1>().setGainDecibels (20.0f * evalParam ('e') - 10.0f);
        mixer.setWetMixProportion (evalParam ('f'));
        mixer.update();
        justReset = false;
    }
    else
    {
        mixer.setWetMixProportion (0.0f);
        mixer.update();
    }

    mixer.pushDrySamples (block);
    chain.process (context);
    // Applied after the dry samples are stored and before the blend, so the make-up raises the wet
    // signal and not the dry one.
    block.multiplyBy (makeUpGain);
    mixer.mixWetSamples (block);
}

/*
 * Shapes the input with a one-shot volume envelope, then applies a gain and blends the result with
 * the untouched input. A trigger reaching 0.5 makes process call fire, which loads the envelope's
 * times and starts it; the latch blocks another start until the trigger is seen below 0.5. The
 * envelope advances once per sample even with the power off, when the mix turns to fully dry.
 * prepare must run before process, because it allocates the envelope buffer.
 */
#include "TrigEnvEngine.h"

#include <cmath>

#include "dsp/QxPade.h"

namespace
{
constexpr QxSetting rows[] = {
    { 'a', SettingKind::toggle, 1.0f },
    { TrigEnvEngine::attack, SettingKind::modulatable, 0.0f, 0, 0.0000001f, 0.9999999f },  // 1..499.5 ms
    { TrigEnvEngine::hold, SettingKind::modulatable, 0.25f, 0, 0.0000001f, 0.9999999f },   // 0..0.999 s
    { TrigEnvEngine::decay, SettingKind::modulatable, 0.5f, 0, 0.0000001f, 0.9999999f },   // 5..999 ms
    { TrigEnvEngine::mix, SettingKind::modulatable, 1.0f, 0, 0.0f, 1.0f },
    { TrigEnvEngine::shape, SettingKind::value, 1.0f },                                    // curvature
    { TrigEnvEngine::gain, SettingKind::value, 0.0f },                                     // -12..+12 dB
    { TrigEnvEngine::trigger, SettingKind::trigger, 0.0f, 0, 0.0000001f, 0.9999999f }      // fires at 0.5 or more
};

/** (E(v ln 20) - 1) / 19 over 0..1: 0 at 0, 1 at 1, rising like 20^v. */
float curve20 (float v) noexcept { return qx::pade::exp20Curve (v); }
} // namespace

TrigEnvEngine::TrigEnvEngine (int id, juce::ValueTree& root, MasterData& data)
    : QxFxEngineBase (id, root, data, rows)
{
    mixer.setMixingRule (0); // linear
    outputGain.setRampDurationSeconds (gainRampSeconds);
}

void TrigEnvEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    prepareSliders();
    mixer.prepare (spec);
    mixer.setWetMixProportion (1.0f);
    mixer.update();
    mixer.setDryStorage (dryBlk);
    envelope.sampleRate = spec.sampleRate;
    envelope.recalculateRates();
    outputGain.prepare (spec);
    // One channel is enough, as every audio channel is multiplied by the same envelope. At least
    // one sample is allocated even if the maximum block size is 0.
    envelopeBlock = juce::dsp::AudioBlock<float> (envelopeMemory, 1, (size_t) juce::jmax ((juce::uint32) 1, spec.maximumBlockSize), 16);
    reset();
}

void TrigEnvEngine::reset()
{
    mixer.reset();
    envelopeBlock.clear();
    outputGain.reset();
    mixer.setWetMixProportion (0.0f);
    mixer.update();
    latch = false;
    envelope.releaseFromCurrentValue (0.05f); // a running envelope fades out over 50 ms
    justReset = true;
}

// Times are read at the moment of firing, so later changes wait for the next trigger. With the
// default hold of 0.25, curve20 gives (20^0.25 - 1) / 19, about 0.059 s, or some 2800 samples at
// 48 kHz; a decay of 0.5 gives 0.183 x 995 + 5, about 187 ms. The rates are recalculated before
// the start so that it uses these times.
void TrigEnvEngine::fire() noexcept
{
    latch = true;
    const float holdSeconds = curve20 (evalParam (hold));
    envelope.holdSamples = (int) (holdSeconds * (float) envelope.sampleRate);
    envelope.attack = (curve20 (evalParam (attack)) * 499.0f + 1.0f) * 0.001f;
    envelope.decay = (curve20 (evalParam (decay)) * 995.0f + 5.0f) * 0.001f;
    envelope.endLevel = 0.0f;
    envelope.release = 0.005f;
    settings.param (trigger).base = 0.0f; // one press fires once
    envelope.recalculateRates();
    envelope.trigger();
}

void TrigEnvEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    if (context.isBypassed)
        return;
    auto block = context.getOutputBlock();
    // The count is held to the buffer's length so that the envelope loop cannot write past it;
    // before prepare the buffer is empty and process returns early.
    const int n = (int) juce::jmin (block.getNumSamples(), envelopeBlock.getNumSamples());
    if (n <= 0)
        return;

    if (isOn ('a'))
    {
        const float t = evalParam (trigger);

        const float f = value (shape);
        // The setting is inverted: 1 gives a ratio near 0.0001, 0 gives about 2, and 0.5 gives
        // 0.183 x 1.9999 + 0.0001, about 0.37.
        const float s = f < 0.0000001f ? 0.9999999f : 1.0f - juce::jmin (f, 0.9999999f);
        envelope.ratio = juce::jmax (1.0e-8f, curve20 (s) * 1.9999f + 0.0001f);
        const float db = 24.0f * juce::jlimit (0.0000001f, 0.9999999f, value (gain)) - 12.0f;
        outputGain.setGainLinear (db > -100.0f ? std::pow (10.0f, db / 20.0f) : 0.0f);

        const float m = evalParam (mix);
        mixer.setWetMixProportion (juce::jmax (0.0f, juce::jlimit (0.0000001f, 1.0f, std::pow (m, 2.1f))));
        mixer.update();

        // A modulated trigger that stays at 0.5 or above fires once, because the latch holds until
        // a powered block reads it lower.
        if (t >= 0.5f && ! latch)
        {
            fire(); // evaluates attack, hold and decay with their present offsets
        }
        else
        {
            evalParam (attack);
            evalParam (hold);
            evalParam (decay);
            if (t < 0.5f)
                latch = false;
        }
        justReset = false;
    }
    else
    {
        mixer.setWetMixProportion (0.0f);
        mixer.update();
    }

    // The dry copy is taken before the envelope and gain overwrite the block, so neither affects
    // the dry part of the mix.
    mixer.pushDrySamples (juce::dsp::AudioBlock<const float> (block));

    auto* env = envelopeBlock.getChannelPointer (0);
    for (int i = 0; i < n; ++i)
        env[i] = envelope.nextValue();
    for (size_t ch = 0; ch < block.getNumChannels(); ++ch)
        juce::FloatVectorOperations::multiply (block.getChannelPointer (ch), env, n);

    outputGain.process (context);
    mixer.mixWetSamples (block);
}

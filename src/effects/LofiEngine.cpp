/*
 * Degrades the signal in three steps, rate reduction, bit crushing and tone filtering, which run
 * in place inside the blend's callback. process first passes the settings to the stages, then
 * hands the blend the block, the wet share and that callback. While the power is off the wet share
 * is 0 and the stages keep their last settings.
 */
#include "LofiEngine.h"

#include <cmath>

#include "dsp/QxPadeExp.h"

namespace
{
constexpr QxSetting kLofiSettings[] = {
    { 'a', SettingKind::toggle, 1.0f },                         // power
    { 'b', SettingKind::choice, 0.0f, 3 },                      // crusher mode
    { 'c', SettingKind::modulatable, 1.0f, 0, 0.00001f, 1.0f }, // rate
    { 'd', SettingKind::modulatable, 1.0f, 0, 0.00001f, 1.0f }, // bit depth
    { 'e', SettingKind::modulatable, 1.0f, 0, 0.00001f, 1.0f }, // quality
    { 'f', SettingKind::modulatable, 1.0f, 0, 0.0f, 1.0f },     // mix
    { 'g', SettingKind::value, 0.0f },                          // high-pass setting
    { 'h', SettingKind::value, 1.0f }                           // low-pass setting
};
} // namespace

LofiEngine::LofiEngine (int unitId, juce::ValueTree& root, MasterData& data) : QxFxEngineBase (unitId, root, data, kLofiSettings)
{
    chain.get<crusherStage>().setMode (0);
    // Number of levels for the display: 0 gives 2, 0.5 gives 2^8 = 256 and 1 gives 2^16 = 65536.
    // The table interpolates between its 128 points, so close to a step the result can lie between
    // two powers of two.
    levelTable.initialise ([] (float x) { return std::pow (2.0f, std::floor (15.5f * x + 1.0f)); }, 0.0f, 1.0f, 128);
}

int LofiEngine::targetRateFor (float v) noexcept
{
    return (int) (100.0f + 44000.0f * qx::padeExpCurve20 (juce::jlimit (0.00001f, 1.0f, v)));
}

float LofiEngine::qualityGainFor (float q, int mode) noexcept
{
    const float floor = mode == 2 ? 0.85f : 0.33f;
    // At q = 1 the gain is 1 in each mode. At q = 0.5 it is about 0.57 in modes 0 and 1 and about
    // 0.90 in mode 2. It cannot reach zero, which the caller needs because it divides by it.
    return juce::jmax (0.2f, (1.0f - floor) * std::pow (juce::jmax (q, 0.000001f), 1.5f) + floor);
}

void LofiEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    QxFxEngineBase::prepare (newSpec);
    chain.prepare (spec);
    tone.prepare (spec);
    blend.prepare (spec, dryBlk, 0); // the wet path has no latency
    reset();
}

void LofiEngine::reset()
{
    // The blend is left as it stands: only prepare starts it again.
    chain.reset();
    // The filters need the sample rate again here, so spec must be set before reset runs.
    tone.reset (spec.sampleRate);
}

void LofiEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto block = context.getOutputBlock();
    float wet = 0.0f;
    if (isOn ('a'))
    {
        tone.update (value ('g'), value ('h'), sharedTable->hz20To1500, sharedTable->hz100To21000);

        const int mode = choice ('b');
        auto& crusher = chain.get<crusherStage>();
        crusher.setMode (mode);

        const int rate = targetRateFor (evalParam ('c'));
        chain.get<rateStage>().setTargetRate (rate);
        publish (51, (float) rate);

        const float bits = evalParam ('d');
        crusher.setBitDepth (bits);
        publish (52, levelTable.processSample (bits));

        const float quality = juce::jlimit (0.00001f, 1.0f, evalParam ('e') + modulationOffset (settings.param ('e')));
        const float k = qualityGainFor (quality, mode);
        // The output gain is the inverse of the input gain, so quality changes how coarsely the
        // signal is quantised while its overall level stays about the same.
        crusher.setQuality (k, 1.0f / k);

        wet = qx::unit::wetProportion (evalParam ('f'));
    }
    blend.process (block, wet, [&]
    {
        chain.process (context);
        tone.process (context);
    });
    publish (50, 1.0f);
}

#include "VibratoEngine.h"

#include "ModUnitCurves.h"

namespace
{
constexpr QxSetting kVibratoSettings[] = {
    { 'a', SettingKind::toggle, 1.0f },
    { 'b', SettingKind::choice, 0.0f, 2 },    // LFO shape
    { 'c', SettingKind::modulatable, 0.5f },  // rate
    { 'd', SettingKind::modulatable, 0.35f }, // depth
    { 'e', SettingKind::modulatable, 0.0f },  // stereo
    { 'f', SettingKind::modulatable, 0.5f },  // gain
    { 'g', SettingKind::value, 0.0f },        // high-pass
    { 'h', SettingKind::value, 0.8f },        // low-pass
};

/** Length of the power fade, matching the core mixer's ramp. */
constexpr double fadeSeconds = 0.05;
} // namespace

VibratoEngine::VibratoEngine (int unitId, juce::ValueTree& root, MasterData& data)
    : ModEngineBase (unitId, root, data, kVibratoSettings)
{
    qx::modcurves::initRateTable (rateTable, 9.9f, 0.1f);
}

void VibratoEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    outputGain.reset (newSpec.sampleRate, fadeSeconds);
    ModEngineBase::prepare (newSpec);
}

void VibratoEngine::reset()
{
    ModEngineBase::reset();
    outputGain.setCurrentAndTargetValue (outputGain.getTargetValue());
}

void VibratoEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    if (beginBlock())
    {
        setToneFilters ('g', 'h');
        core.setShape (choice ('b'));
        core.setWetProportion (1.0f);
        core.setRateHz (rateTable.processSample (evalParam ('c')));
        core.update();
        core.setDepth (evalParam ('d') * 0.98f + 0.01f);
        core.update();
        core.setStereoOffset (evalParam ('e') * 0.5f);
        const float gain = qx::modcurves::gainFromControl (evalParam ('f'));
        // A new gain applies at once, except when the unit comes back on or a power fade still glides.
        if (outputGain.isSmoothing() || justReset)
            outputGain.setTargetValue (gain);
        else
            outputGain.setCurrentAndTargetValue (gain);
        justReset = false;
    }
    else
    {
        core.setDepth (0.01f);
        core.update();
        core.setWetProportion (0.0f);
        outputGain.setTargetValue (1.0f);
    }
    core.process (context);
    applyOutputGain (context.getOutputBlock());
}

void VibratoEngine::applyOutputGain (juce::dsp::AudioBlock<float> block) noexcept
{
    const auto n = block.getNumSamples();
    if (! outputGain.isSmoothing())
    {
        const float g = outputGain.getTargetValue();
        if (g != 1.0f)
            block.multiplyBy (g);
        return;
    }
    for (size_t i = 0; i < n; ++i)
    {
        const float g = outputGain.getNextValue();
        for (size_t ch = 0; ch < block.getNumChannels(); ++ch)
            block.getChannelPointer (ch)[i] *= g;
    }
}

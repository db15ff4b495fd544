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

/** Switching back on restarts the core from an empty line: the output dips out over this time,
    stays silent while the restarted line fills (at most the deepest sweep, 8 ms), and comes back
    over this time, so that the restart is never heard as a click. */
constexpr double dipSeconds = 0.005;
constexpr double refillSeconds = 0.008;
} // namespace

VibratoEngine::VibratoEngine (int unitId, juce::ValueTree& root, MasterData& data)
    : ModEngineBase (unitId, root, data, kVibratoSettings)
{
    qx::modcurves::initRateTable (rateTable, 9.9f, 0.1f);
}

void VibratoEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    outputGain.reset (newSpec.sampleRate, 0.0);
    restartDip.reset (newSpec.sampleRate, dipSeconds);
    restartDip.setCurrentAndTargetValue (1.0f);
    refillSamples = 0;
    ModEngineBase::prepare (newSpec);
}

void VibratoEngine::reset()
{
    ModEngineBase::reset();
    outputGain.setCurrentAndTargetValue (outputGain.getTargetValue());
}

void VibratoEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    const int n = (int) context.getOutputBlock().getNumSamples();
    bool on = isOn ('a');
    if (on && resetRequested)
    {
        // Back on after an off period: the core and the gain stage start again once the dip has
        // taken the output to silence; until then the unit keeps playing its off state.
        if (restartDip.getCurrentValue() > 0.0f)
        {
            restartDip.setTargetValue (0.0f);
            on = false;
        }
        else
        {
            reset();
            resetRequested = false;
            refillSamples = (int) std::ceil (refillSeconds * spec.sampleRate);
        }
    }

    if (on)
    {
        setToneFilters ('g', 'h');
        core.setShape (choice ('b'));
        core.setWetProportion (1.0f);
        core.setRateHz (rateTable.processSample (evalParam ('c')));
        core.update();
        core.setDepth (evalParam ('d') * 0.98f + 0.01f);
        core.update();
        core.setStereoOffset (evalParam ('e') * 0.5f);
        // A new gain applies from this block on, without a ramp.
        outputGain.setCurrentAndTargetValue (qx::modcurves::gainFromControl (evalParam ('f')));
        justReset = false;
    }
    else
    {
        // Off is not a bypass: the signal keeps passing through the core's line at the bottom of
        // its depth (a plain 1 ms delay) and through the output gain at its last setting.
        if (! isOn ('a'))
        {
            resetRequested = true;
            if (refillSamples == 0)
                qx::setTargetIfChanged (restartDip, 1.0f); // switched off again during a dip
        }
        core.setDepth (0.01f);
        core.update();
    }

    core.process (context);
    applyOutputGain (context.getOutputBlock());

    if (refillSamples > 0)
    {
        const int silent = juce::jmin (refillSamples, n);
        context.getOutputBlock().getSubBlock (0, (size_t) silent).clear();
        refillSamples -= silent;
        if (refillSamples == 0)
            restartDip.setTargetValue (1.0f);
        applyRamp (restartDip, context.getOutputBlock().getSubBlock ((size_t) silent));
    }
    else if (restartDip.isSmoothing() || restartDip.getCurrentValue() < 1.0f)
    {
        applyRamp (restartDip, context.getOutputBlock());
    }
}

void VibratoEngine::applyRamp (Ramp& ramp, juce::dsp::AudioBlock<float> block) noexcept
{
    const auto n = block.getNumSamples();
    if (! ramp.isSmoothing())
    {
        const float g = ramp.getTargetValue();
        if (g != 1.0f)
            block.multiplyBy (g);
        return;
    }
    for (size_t i = 0; i < n; ++i)
    {
        const float g = ramp.getNextValue();
        for (size_t ch = 0; ch < block.getNumChannels(); ++ch)
            block.getChannelPointer (ch)[i] *= g;
    }
}

void VibratoEngine::applyOutputGain (juce::dsp::AudioBlock<float> block) noexcept
{
    const float g = outputGain.getTargetValue();
    if (g != 1.0f)
        block.multiplyBy (g);
}

/*
 * Runs the signal through a pulse-shaping core, an output gain and tone filters, and blends the
 * result with the dry input. Each block with the power on passes its settings to these stages
 * first; the blend then receives the wet processing as a callback.
 */
#include "PlsMdEngine.h"

namespace
{
constexpr QxSetting kPlsMdSettings[] = {
    { 'a', SettingKind::toggle, 1.0f },                             // power
    { 'b', SettingKind::choice, 0.0f, 3 },                          // rectifier: "---", "Half Rect", "Full Rect"
    { 'c', SettingKind::modulatable, 0.5f, 0, 0.000001f, 0.9999999f }, // pulse width
    { 'd', SettingKind::modulatable, 0.5f, 0, 0.00001f, 1.0f },     // pulse train
    { 'e', SettingKind::modulatable, 0.8f, 0, 0.00001f, 0.9999999f }, // amp level
    { 'f', SettingKind::modulatable, 0.5f, 0, 0.00001f, 1.0f },     // output
    { 'g', SettingKind::modulatable, 1.0f, 0, 0.0f, 1.0f },         // mix
    { 'h', SettingKind::value, 0.0f },                              // high-pass setting
    { 'i', SettingKind::value, 1.0f }                               // low-pass setting
};
} // namespace

PlsMdEngine::PlsMdEngine (int unitId, juce::ValueTree& root, MasterData& data) : QxFxEngineBase (unitId, root, data, kPlsMdSettings)
{
    // The gain stays at 0 until a block with the power on sets it.
    chain.get<outputStage>().setGainLinear (0.0f);
    chain.get<outputStage>().setRampDurationSeconds (0.0);
}

void PlsMdEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    QxFxEngineBase::prepare (newSpec);
    chain.prepare (spec);
    tone.prepare (spec);
    // The chain is prepared earlier, so the latency is read from a core that is already set up.
    blend.prepare (spec, dryBlk, getNumLatency());
    reset();
}

void PlsMdEngine::reset()
{
    chain.reset();
    blend.reset();
    tone.reset (spec.sampleRate);
}

void PlsMdEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto block = context.getOutputBlock();
    // Stays 0 while the power is off, and the stages then keep their last settings.
    float wet = 0.0f;
    if (isOn ('a'))
    {
        tone.update (value ('h'), value ('i'), sharedTable->hz20To1500, sharedTable->hz100To21000);

        using namespace qx::unit;
        auto& core = chain.get<coreStage>();
        core.setMode (choice ('b'));
        core.setPulseWidth (evalParam ('c'));
        core.setPulseTrain (evalParam ('d'));
        core.setAmpLevel (evalParam ('e'));
        const float output = withOffsetAgain (evalParam ('f'), modulationOffset (settings.param ('f')));
        // An output of 0.5 gives 0 dB and 0.25 gives -6 dB.
        chain.get<outputStage>().setGainLinear (gainFromDb (24.0f * output - 12.0f));
        wet = wetProportion (evalParam ('g'));
    }
    blend.process (block, wet, [&]
    {
        // The tone filters come last, so they also shape the harmonics that the core adds.
        chain.process (context);
        tone.process (context);
    });
}

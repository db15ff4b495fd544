/*
 * Splits each block into two bands held in one work buffer, averages the low band to mono after
 * its gain stage, adds the high band and hands the sum to the mixer as the wet signal. Settings
 * are read once per block, and only when beginBlock() returns true; otherwise the wet share is set
 * to 0 while the filters run on with their last values. prepare() must come before process(),
 * since it sizes the work buffer and prepares the filters.
 */
#include "BassMonoEngine.h"

#include <cmath>

#include "core/MasterData.h"
#include "platform/QxMath.h"

namespace
{
constexpr QxSetting kBassMonoSettings[] = {
    { 'a', SettingKind::toggle, 1.0f },                                // power
    { 'b', SettingKind::modulatable, 0.5f, 0, 0.00001f, 0.999999f },  // crossover frequency
    { 'c', SettingKind::modulatable, 0.5f, 0, 0.0f, 1.0f },           // bass gain
};
} // namespace

BassMonoEngine::BassMonoEngine (int id, juce::ValueTree& root, MasterData& data)
    : QxFxEngineBase (id, root, data, kBassMonoSettings)
{
    crossoverPosition.reset (0);
    crossoverPosition.setCurrentAndTargetValue (0.5f);
    lowPass.setType (juce::dsp::LinkwitzRileyFilterType::lowpass);
    highPass.setType (juce::dsp::LinkwitzRileyFilterType::highpass);
    lowPass.setCutoffFrequency (crossoverHz);
    highPass.setCutoffFrequency (crossoverHz);
    bassGain.setGainLinear (1.0f);
    bassGain.setRampDurationSeconds (0.04);
    mixer.setMixingRule (0);
    mixer.setWetMixProportion (1.0f);
    mixer.update();
}

void BassMonoEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    QxFxEngineBase::prepare (newSpec);
    // Channels 0 and 1 hold the low band, 2 and 3 the high band.
    splitBuffer.setSize (4, (int) juce::jmax ((juce::uint32) 1, spec.maximumBlockSize));
    const juce::dsp::ProcessSpec bandSpec { spec.sampleRate, spec.maximumBlockSize, 2 };
    lowPass.prepare (bandSpec);
    highPass.prepare (bandSpec);
    bassGain.prepare (bandSpec);
    bassGain.setRampDurationSeconds (0.04);
    mixer.prepare (spec);
    mixer.setDryStorage (dryBlk);
    reset();
}

void BassMonoEngine::reset()
{
    lowPass.reset();
    highPass.reset();
    bassGain.reset();
    splitBuffer.clear();
    // process() takes one smoother step per block, so this length counts blocks: at 48000 Hz,
    // floor (19.2) gives 19.
    crossoverPosition.reset ((int) std::floor (0.0004 * spec.sampleRate));
}

void BassMonoEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto block = context.getOutputBlock();
    // A bypassed call returns before beginBlock(), so neither the crossover glide nor the filters
    // advance.
    if (context.isBypassed)
    {
        if (context.usesSeparateInputAndOutputBlocks())
            block.copyFrom (context.getInputBlock());
        return;
    }

    if (beginBlock())
    {
        const float offset = modulationOffset (settings.param ('b'));
        const float v = evalParam ('b');
        // The offset is added a second time: the crossover moves twice as far as the knob's ring.
        qx::setTargetIfChanged (crossoverPosition, juce::jlimit (0.0f, 1.0f, v + offset));
        crossoverHz = qx::clampCutoffHz (SharedTable::lookup (sharedTable->hz50To500, crossoverPosition.getNextValue()), spec.sampleRate);
        // Both filters get the same cutoff, so testing one is enough; the cutoffs are set again
        // only when the value moves.
        if (! qx::approxEqual (crossoverHz, lowPass.getCutoffFrequency()))
        {
            lowPass.setCutoffFrequency (crossoverHz);
            highPass.setCutoffFrequency (crossoverHz);
        }
        // Control 0 gives -12 dB, 0.5 gives 0 dB and 1 gives +12 dB.
        bassGain.setGainDecibels (24.0f * evalParam ('c') - 12.0f);
        mixer.setWetMixProportion (1.0f);
        mixer.update();
        justReset = false;
    }
    else
    {
        mixer.setWetMixProportion (0.0f);
        mixer.update();
    }

    // The dry samples have to be taken here, because the block is overwritten in place below.
    mixer.pushDrySamples (block);

    const auto numChannels = juce::jmin (block.getNumChannels(), (size_t) 2);
    // Keeps the views below inside the work buffer, which has two channels per band and the
    // prepared block length.
    const auto numSamples = juce::jmin (block.getNumSamples(), (size_t) splitBuffer.getNumSamples());
    if (numChannels > 0 && numSamples > 0)
    {
        juce::dsp::AudioBlock<float> split (splitBuffer);
        auto low = split.getSubsetChannelBlock (0, numChannels).getSubBlock (0, numSamples);
        auto high = split.getSubsetChannelBlock (2, numChannels).getSubBlock (0, numSamples);
        auto io = block.getSubsetChannelBlock (0, numChannels).getSubBlock (0, numSamples);
        low.copyFrom (io);
        high.copyFrom (io);

        juce::dsp::ProcessContextReplacing<float> lowContext (low);
        lowPass.process (lowContext);
        bassGain.process (lowContext);
        // Left 0.6 and right 0.2 both become 0.4. A one-channel block is mono already and skips
        // this.
        if (numChannels == 2)
        {
            auto* l = low.getChannelPointer (0);
            auto* r = low.getChannelPointer (1);
            juce::FloatVectorOperations::add (l, r, (int) numSamples);
            juce::FloatVectorOperations::multiply (l, 0.5f, (int) numSamples);
            juce::FloatVectorOperations::copy (r, l, (int) numSamples);
        }
        highPass.process (juce::dsp::ProcessContextReplacing<float> (high));
        low.add (high);
        io.copyFrom (low);
    }
    mixer.mixWetSamples (block);
}

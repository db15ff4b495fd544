/*
 * Shapes a signal with three parallel resonances whose centres and levels come from one 12-value
 * table record. selectVowel() hands the record to the bands as targets, and the bands move towards
 * them as audio is processed. Each block is copied, rendered by every band into its own scratch
 * channels, and summed back over the block. prepare() has to come first, since it sizes the
 * buffers and sets the sample rate the glide is computed from.
 */
#include "QxVowelFilter3.h"

#include <cmath>

// Peterson-Barney averages for men, women and children of the vowels of hod, head, hid, hawed and
// hood, with the levels of the three formants.
const std::array<float, 60> QxVowelFilter3::vowelTable = {
    730.0f, 1090.0f, 2440.0f, 850.0f, 1220.0f, 2810.0f, 1030.0f, 1370.0f, 3170.0f, 0.891251f, 0.562341f, 0.039811f,
    530.0f, 1840.0f, 2480.0f, 610.0f, 2330.0f, 2990.0f, 690.0f, 2610.0f, 3570.0f, 0.841395f, 0.149624f, 0.066834f,
    390.0f, 1990.0f, 2550.0f, 430.0f, 2480.0f, 3070.0f, 530.0f, 2730.0f, 3600.0f, 0.841395f, 0.084140f, 0.053088f,
    570.0f, 840.0f, 2410.0f, 590.0f, 920.0f, 2710.0f, 680.0f, 1060.0f, 3180.0f, 1.0f, 0.446684f, 0.019953f,
    440.0f, 1020.0f, 2240.0f, 470.0f, 1160.0f, 2680.0f, 560.0f, 1410.0f, 3310.0f, 0.891251f, 0.251189f, 0.019953f,
};

QxVowelFilter3::QxVowelFilter3() = default;

void QxVowelFilter3::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = (float) juce::jmax (8000.0, spec.sampleRate);
    const auto maxBlock = (size_t) juce::jmax ((juce::uint32) 1, spec.maximumBlockSize);
    // Band k owns channels 2k and 2k + 1, one per audio channel, hence six.
    scratch = juce::dsp::AudioBlock<float> (scratchMemory, 6, maxBlock);
    inputCopy = juce::dsp::AudioBlock<float> (inputMemory, 2, maxBlock);
    scratch.clear();
    inputCopy.clear();
    for (auto& band : bands)
    {
        band.prepare (sampleRate, (int) std::floor (0.05 * sampleRate), (int) std::floor (0.0009 * sampleRate));
        band.q.setTargetValue (0.08f);
    }
}

void QxVowelFilter3::reset()
{
    for (auto& band : bands)
        band.reset();
}

void QxVowelFilter3::selectVowel (int vowel, int newVoice) noexcept
{
    voice = juce::jlimit (0, numVoices - 1, newVoice);
    const auto* record = vowelTable.data() + 12 * juce::jlimit (0, numVowels - 1, vowel);
    for (size_t k = 0; k < (size_t) numBands; ++k)
    {
        // Vowel 1 with voice 2 starts at entry 12 and reads offsets 6 to 8: 690, 2610 and 3570 Hz.
        // The levels at offsets 9 to 11 are shared by the three voices.
        selectedHz[k] = record[3 * voice + (int) k];
        selectedLevels[k] = record[9 + k];
        bands[k].targetHz = selectedHz[k];
        bands[k].level.setTargetValue (selectedLevels[k]);
    }
}

// The coefficient is ln 2 divided by the number of slices in the half-time. That number is held to
// at least one, so a time of zero gives 0.693. The sample rate is read at the call, so a new rate
// needs a new call.
void QxVowelFilter3::setGlideHalfTime (float seconds) noexcept
{
    // Applied once per slice, so the remaining distance halves every `seconds`.
    const float coefficient = 0.693147f / juce::jmax (seconds * sampleRate / (float) FormantBp2::sliceLength, 1.0f);
    for (auto& band : bands)
        band.glideCoefficient = coefficient;
}

void QxVowelFilter3::setQTarget (float newQ) noexcept
{
    for (auto& band : bands)
        band.q.setTargetValue (newQ);
}

void QxVowelFilter3::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto out = context.getOutputBlock();
    const auto numChannels = juce::jmin (out.getNumChannels(), (size_t) 2);
    // Before prepare the copy has no samples, so the block is left as it came.
    const auto numSamples = juce::jmin (out.getNumSamples(), inputCopy.getNumSamples());
    if (numChannels == 0 || numSamples == 0)
        return;
    auto in = inputCopy.getSubsetChannelBlock (0, numChannels).getSubBlock (0, numSamples);
    in.copyFrom (context.getInputBlock().getSubsetChannelBlock (0, numChannels).getSubBlock (0, numSamples));

    juce::dsp::AudioBlock<float> outputs[numBands];
    // The stride stays two even for mono, because the sum below looks for the bands at channels
    // ch, 2 + ch and 4 + ch.
    for (size_t k = 0; k < (size_t) numBands; ++k)
        outputs[k] = scratch.getSubsetChannelBlock (2 * k, numChannels).getSubBlock (0, numSamples);
    FormantBp2::processBands (bands.data(), (size_t) numBands, in, outputs);

    for (size_t ch = 0; ch < numChannels; ++ch)
    {
        auto* y = out.getChannelPointer (ch);
        // This first add overwrites the output; the next one accumulates onto it.
        juce::FloatVectorOperations::add (y, scratch.getChannelPointer (ch), scratch.getChannelPointer (2 + ch), (int) numSamples);
        juce::FloatVectorOperations::add (y, scratch.getChannelPointer (4 + ch), (int) numSamples);
        juce::FloatVectorOperations::multiply (y, 0.4f, (int) numSamples);
    }
}

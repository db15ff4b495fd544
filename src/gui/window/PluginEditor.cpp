#include "PluginEditor.h"

#include "core/PluginProcessor.h"

AudioPluginAudioProcessorEditor::AudioPluginAudioProcessorEditor (AudioPluginAudioProcessor& processor)
    : juce::AudioProcessorEditor (processor), processorRef (processor)
{
    const float scale = juce::jlimit (0.25f, 8.0f, processor.windowScale);
    setSize (juce::roundToInt ((float) processor.windowWidth * scale), juce::roundToInt ((float) processor.windowHeight * scale));
}

AudioPluginAudioProcessorEditor::~AudioPluginAudioProcessorEditor() = default;

void AudioPluginAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff1e1f22));
}

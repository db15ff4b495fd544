#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** A processor that does nothing, with the same buses as ours (a stereo pair in and out, a mono
    side chain, MIDI in): what a host pays for the call alone. The benchmarks drive it in
    process, and bench/passthrough builds it as a VST3 bundle for the hosted benchmarks. */
class PassThroughPlugin final : public juce::AudioProcessor
{
public:
    PassThroughPlugin()
        : AudioProcessor (BusesProperties()
                              .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                              .withOutput ("Output", juce::AudioChannelSet::stereo(), true)
                              .withInput ("Sidechain", juce::AudioChannelSet::mono(), true))
    {
    }

    const juce::String getName() const override { return "QX Bench Pass-Through"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override { juce::ScopedNoDenormals noDenormals; }
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override
    {
        return layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo()
               && layouts.getMainInputChannelSet() == juce::AudioChannelSet::stereo();
    }
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
};

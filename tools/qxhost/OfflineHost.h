#pragma once

#include <memory>

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>

/** A small offline host on JUCE's own VST3 hosting: it loads a bundle by path as a DAW does,
    describes it, moves its state in and out, and renders audio through it block by block with a
    play head that reports a playing transport. Message thread only. */
class OfflineHost
{
public:
    /** Loads the first plug-in of a VST3 bundle, prepared for the rate and block size; nullptr
        with a message in error when that fails. */
    static std::unique_ptr<juce::AudioPluginInstance> load (const juce::File& bundle, double sampleRate, int blockSize, juce::String& error);

    /** Creates the first plug-in of a VST3 bundle at a rate and block size, all buses enabled,
        without activating it: as a host that restores a project, which sets the saved state
        before prepareToPlay. nullptr with a message in error when that fails. */
    static std::unique_ptr<juce::AudioPluginInstance> create (const juce::File& bundle, double sampleRate, int blockSize, juce::String& error);

    /** Description of a bundle's plug-in as the host's scan sees it. */
    static bool describeBundle (const juce::File& bundle, juce::PluginDescription& description, juce::String& error);

    /** Human-readable report: identity, buses, parameters (id, name, default, default text), latency. */
    static juce::String report (juce::AudioPluginInstance& plugin, const juce::PluginDescription& description);

    /** True for the hidden parameters through which the VST3 wrapper receives MIDI controllers. */
    static bool isMidiControllerHelper (juce::AudioProcessorParameter& parameter);

    /** The plug-in's own parameters, without the host bypass and the MIDI-controller helpers
        that the VST3 wrapper adds. */
    static juce::Array<juce::AudioProcessorParameter*> ownParameters (juce::AudioPluginInstance& plugin);

    /** Renders input (one or two channels) through the plug-in in blocks of blockSize; the side
        chain receives sideChain when given (else silence). The output has two channels. */
    static juce::AudioBuffer<float> render (juce::AudioPluginInstance& plugin, const juce::AudioBuffer<float>& input,
                                            int blockSize, const juce::AudioBuffer<float>* sideChain = nullptr,
                                            double bpm = 120.0);

    /** A test signal: a sweep, chords and noise bursts, stereo, -12 dBFS peak. */
    static juce::AudioBuffer<float> makeTestSignal (double sampleRate, double seconds);

    /** A short groove at 120 bpm for listening: kick, snare and hats, a bass line under A minor,
        F, C and G, and chord stabs; stereo, below -3 dBFS. Deterministic. */
    static juce::AudioBuffer<float> makeGroove (double sampleRate, double seconds);

    static bool readWav (const juce::File& file, juce::AudioBuffer<float>& buffer, double& sampleRate, juce::String& error);
    static bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& buffer, double sampleRate, juce::String& error);

    /** The host's state blob for a preset file's XML text (see wrapPluginState). */
    static juce::MemoryBlock stateFromPresetFile (const juce::File& presetFile);

    /** JUCE's VST3 hosting keeps a plug-in's state as an XML element "VST3PluginState" whose
        child "IComponent" holds the plug-in's own state bytes in base 64. These convert
        between the plug-in's own blob and that host blob. */
    static juce::MemoryBlock wrapPluginState (const juce::MemoryBlock& pluginState);
    static juce::MemoryBlock unwrapPluginState (const juce::MemoryBlock& hostState);
};

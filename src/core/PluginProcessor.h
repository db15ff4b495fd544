#pragma once

#include <array>
#include <atomic>
#include <memory>

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include "Analyser.h"
#include "CallbackGate.h"
#include "HostStateHandover.h"
#include "MasterData.h"
#include "PluginSettingState.h"
#include "QxParamBase.h"
#include "dsp/LevTracker.h"
#include "dsp/QxDryWetMixer.h"
#include "dsp/QxGain.h"
#include "engine/DryPath.h"
#include "engine/EngineMain.h"
#include "engine/SharedTable.h"
#include "engine/Scurve.h"
#include "platform/QxMessageThreadLock.h"

/** The object the host creates for each instance: owner of the host parameters, the undo manager,
    the settings, the central data model, the engine root, the dry path, the analyser, the master
    mixer, the gains and level trackers, and the work buffers the engine borrows.

    The host may create it, delete it and call it on a thread of its own while the plug-in's
    message thread runs its timers: construction and destruction (through the first base) and the
    host's calls that touch what the message thread owns are serialized with that thread. */
class AudioPluginAudioProcessor : private qx::LockedLifetime,
                                  public juce::AudioProcessor,
                                  public QxParamBase,
                                  public PluginSettingState,
                                  public juce::AsyncUpdater
{
public:
    AudioPluginAudioProcessor();
    ~AudioPluginAudioProcessor() override;

    const juce::String getName() const override { return "QX-ZELMAR free"; }
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;

    /** The host's bypass: the output crossfades to the input delayed by the reported latency, as
        with the master power off, so the track keeps its time; the engine keeps running. */
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlockBypassed;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }
    double getTailLengthSeconds() const override { return 0.0; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return programName; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    /** Fills xml with the whole state: tag, version, preset name, parameters and state tree. */
    void saveStateToXML (juce::XmlElement& xml, juce::String name = {});

    /** Applies a state element and starts the refresh timers; an element with another tag is
        rejected and changes nothing. Returns whether it was applied. */
    bool loadStateFromXML (juce::XmlElement* xml, bool flag = false, juce::String name = {});

    /** A new state element, as saved in a preset file. */
    std::unique_ptr<juce::XmlElement> getXmlStateForSaveingPreset (juce::String name = {});

    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void timerCallback (int timerID) override;
    void handleAsyncUpdate() override;

    /** The child "M" + id of a step-sequencer source, or an invalid tree. */
    juce::ValueTree getStpSqTree (int id);

    /** Mode 1 randomises the sixteen steps of a step-sequencer source (values, shapes and
        connections), any other mode resets them to 0; the changes join the current undo
        transaction. */
    void stpSqRndRst (int id, int mode);

    /** The sixteen step shapes of a step-sequencer source (0 for a missing source). */
    void getStpSeqStpShpList (int id, std::array<int, 16>& shapes);

    /** The fifteen step connections of a step-sequencer source (false for a missing source). */
    void getStpSeqStpCnctList (int id, std::array<bool, 15>& connections);

    /** The engine latency last reported to the host. */
    int getReportedLatency() const noexcept { return lastLatency.load(); }

    /** The engine root (tests and the editor reach it directly). */
    EngineMain& getEngine() noexcept { return *engine; }

    /** The prepared maximum block size (0 before the first prepareToPlay). */
    int getPreparedBlockSize() const noexcept { return (int) processSpec.maximumBlockSize; }

    /** The version number written into the state ("1.0.2" gives 1.02). */
    static double versionNumber (const juce::String& versionText);

    /** The name of the one program the host lists. */
    static inline const juce::String programName { "Default" };

    /** Longest dry delay the master mixer follows at any rate, in samples; prepareToPlay gives it
        room for as much as the engine can report at the prepared rate, if that is more. */
    static constexpr int maxDryDelay = 4096;
    static constexpr float outputClip = 20.0f;

    static juce::AudioProcessor::BusesProperties makeBuses();

    /** True from a state load until its reload of the lanes and sources has been requested. */
    bool isEngineReloadPending() const;

private:
    juce::SharedResourcePointer<SharedTable> sharedTable;
    juce::SharedResourcePointer<Scurve> scurve;

public:
    juce::dsp::ProcessSpec processSpec { 1000.0, 10, 2 };
    std::atomic<int> lastLatency { 0 };
    Analyser<float> analyser;
    std::unique_ptr<EngineMain> engine;
    QxDryWetMixer<float> masterMixer { maxDryDelay };
    MasterData masterData;
    DryProc dryProc;
    juce::Value modSrcChangeVal, modListChangeVal, dragStateVal;

    /** The one-shot timer that changes dragStateVal when it fires; the modulation-source drag
        handles start it after each change of MasterData::isDragging. */
    static constexpr int dragStateTimerId = 3;
    QxGain inGainProc, outGainProc;
    LevTracker inLevTracker, outLevTracker;
    const juce::Identifier modOrderPropId { "Z_b" };

private:
    void processAudio (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, bool bypassed);

    /** True before the first prepare, after a release, before the first block after a prepare,
        and when no block has started for much longer than a block lasts. */
    bool audioLooksStopped() const noexcept;

    /** With the audio stopped: puts what a load posted for the audio thread in place now and
        tells the host the new latency before returning. Does nothing if a block runs meanwhile. */
    void applyChangesWhileStopped();

    void processChunk (juce::AudioBuffer<float>& buffer, int startSample, int numSamples,
                       juce::Optional<juce::AudioPlayHead::PositionInfo>& position);
    void captureMidi (const juce::MidiBuffer& midi) noexcept;

    static constexpr int numWorkBufs = 11;
    std::array<juce::HeapBlock<char>, numWorkBufs> workMemory;
    std::array<juce::dsp::AudioBlock<float>, numWorkBufs> workBufs;
    juce::dsp::AudioBlock<float> dryBlk;
    bool prepared = false;
    bool hostBypassed = false; // the block being processed came through processBlockBypassed
    CallbackGate callbackGate;
    std::atomic<juce::uint32> lastBlockStartMs { 0 };
    std::atomic<bool> blocksSincePrepare { false };
    HostStateHandover hostState; // the host's state calls when the message thread cannot be had

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioPluginAudioProcessor)
};

#include "PluginProcessor.h"

#include <cmath>

#include "engine/FxTypes.h"
#include "gui/window/PluginEditor.h"
#include "platform/QxText.h"
#include "platform/QxVec.h"
#include "platform/QxXml.h"

namespace
{
constexpr float sideChainPairScale = 0.707f;

enum TimerIds
{
    pollSettingsTimer = 0,
    startupTimer = 1,
    pollListTimer = 2,
    dragStateTimer = AudioPluginAudioProcessor::dragStateTimerId,
    rebuildEditorTimer = 4,
    settingsSignalTimer = 5,
    undoButtonsTimer = 7,
    clearUndoTimer = 11,
    reloadEnginesTimer = 12
};

void toggle (juce::Value& v) { v = 1 - v.toString().getIntValue(); }

/** The host position moved on by offset samples (for the later pieces of a long host block). */
void advancePosition (juce::Optional<juce::AudioPlayHead::PositionInfo>& position, int offset, double sampleRate)
{
    if (! position.hasValue() || offset == 0)
        return;
    if (auto samples = position->getTimeInSamples())
        position->setTimeInSamples (*samples + offset);
    if (auto seconds = position->getTimeInSeconds())
        position->setTimeInSeconds (*seconds + offset / sampleRate);
    if (auto ppq = position->getPpqPosition())
        if (auto bpm = position->getBpm())
            position->setPpqPosition (*ppq + offset / sampleRate * *bpm / 60.0);
}
} // namespace

juce::AudioProcessor::BusesProperties AudioPluginAudioProcessor::makeBuses()
{
    return BusesProperties()
        .withInput ("Input", juce::AudioChannelSet::stereo(), true)
        .withOutput ("Output", juce::AudioChannelSet::stereo(), true)
        .withInput ("Sidechain", juce::AudioChannelSet::mono(), true);
}

AudioPluginAudioProcessor::AudioPluginAudioProcessor()
    : juce::AudioProcessor (makeBuses()),
      QxParamBase ("QXZELMARfree", *this),
      masterData (undoManager),
      dryProc (masterData)
{
    dragStateVal = 0.0;

    for (int i = 0; i < QxZELMAR_PrmProf::numParams; ++i)
    {
        const auto& id = paramProfiles.paramIds[(size_t) i];
        apvts.addParameterListener (id, this);
        parameterChanged (id, paramProfiles.paramDefaults[(size_t) i]);
    }

    masterTree = juce::ValueTree ("mastertree");
    readSettingFile();
    masterMixer.setMixingRule (0);
    masterMixer.update();
    engine = std::make_unique<EngineMain> (masterTree, masterData);
    inGainProc.setGainLinear (0.0f);
    outGainProc.setGainLinear (0.0f);

    masterData.setValueTreeToCashedVt (masterTree);
    masterData.modSrcData.setValueTreeToCashedVt (masterTree);
    for (auto& lane : masterData.fxData)
        lane.setValueTreeToCashedVt (masterTree);
    masterTree.addListener (&masterData);

    startTimer (startupTimer, 1000);
    startTimer (undoButtonsTimer, 2000);
    undoManager.setMaxNumberOfStoredUnits (4096, 64);

    // Built on a host's thread, everything from the first base to here ran with the message thread
    // parked; its timers may run from now on.
    constructed();
}

AudioPluginAudioProcessor::~AudioPluginAudioProcessor()
{
    // Deleted on a host's thread, the whole destruction (members and bases too) runs with the
    // message thread parked, and no state handed to the message thread is loaded after this.
    destroying();
    hostState.detach();

    analyser.stopAnalyser (1000);
    for (int id : { 0, 1, 2, 3, 4, 5, 7, 11, 12 })
        stopTimer (id);
    cancelPendingUpdate();
    masterTree.removeListener (&masterData);
    for (int i = 0; i < QxZELMAR_PrmProf::numParams; ++i)
        apvts.removeParameterListener (paramProfiles.paramIds[(size_t) i], this);
}

//==============================================================================
bool AudioPluginAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto mainIn = layouts.getMainInputChannelSet();
    if (mainIn.size() > 2)
        return false;
    if (layouts.outputBuses.isEmpty() || layouts.getMainOutputChannelSet().size() != 2)
        return false;
    return layouts.inputBuses.size() > 0 && mainIn.size() >= 1;
}

void AudioPluginAudioProcessor::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    // Called on a host's thread it waits for the message thread, whose engines, source list and
    // timers it touches (see qx::MessageThreadLock). If that cannot be had in time the audio side
    // is prepared all the same: the host is about to play.
    const qx::MessageThreadLock serialized;

    if (! (std::isfinite (sampleRate) && sampleRate > 0.0))
        sampleRate = 44100.0;
    maximumBlockSize = juce::jmax (1, maximumBlockSize);

    processSpec.sampleRate = sampleRate;
    processSpec.maximumBlockSize = (juce::uint32) maximumBlockSize;
    processSpec.numChannels = 2;

    for (int i = 0; i < numWorkBufs; ++i)
    {
        const size_t channels = i == 0 ? 1 : 2;
        workBufs[(size_t) i] = juce::dsp::AudioBlock<float> (workMemory[(size_t) i], channels, (size_t) maximumBlockSize, 16);
        workBufs[(size_t) i].clear();
    }
    masterData.workBlks[0] = workBufs[0];
    dryBlk = workBufs[1];
    for (int i = 1; i <= 9; ++i)
        masterData.workBlks[(size_t) i] = workBufs[(size_t) i + 1];

    analyser.stopAnalyser (1000);
    analyser.setupAnalyser (sampleRate);

    masterMixer.setMaximumWetLatency (juce::jmax (maxDryDelay, EngineMain::latencyCapacity (sampleRate)));
    masterMixer.prepare (processSpec);
    masterMixer.allocateOwnStorage (2, (size_t) maximumBlockSize);
    masterMixer.reset();

    for (auto* gain : { &inGainProc, &outGainProc })
    {
        gain->prepare (processSpec);
        gain->setRampDurationSeconds (0.02);
    }

    // A change of the modulation rack made just before (a project opening, then an offline bounce
    // at once) would reach the sources only when its short delay ends, after the first blocks:
    // hand it over now, so that the sources run from the first sample. It reads the state tree,
    // so only on the message thread or with it parked.
    if (serialized.isSerialized())
        masterData.modSrcData.flushListUpdate();

    dryProc.prepare (processSpec);
    engine->prepare (processSpec);

    // The chain installed now is the one the first block runs: the host learns its latency
    // before that block, not from the audio thread afterwards.
    lastLatency = engine->getLatency();
    masterMixer.setWetLatency ((float) lastLatency.load()); // held to its capacity
    masterData.checkLatency.raise();
    blocksSincePrepare = false;
    prepared = true;
    cancelPendingUpdate();
    setLatencySamples (lastLatency.load());
}

void AudioPluginAudioProcessor::releaseResources()
{
    analyser.stopAnalyser (1000);
    blocksSincePrepare = false;
}

bool AudioPluginAudioProcessor::audioLooksStopped() const noexcept
{
    if (! prepared || ! blocksSincePrepare.load())
        return true;
    // A host that plays calls at least once per block; one that has not called for much longer
    // has stopped its audio.
    const double blockMs = 1000.0 * (double) processSpec.maximumBlockSize / processSpec.sampleRate;
    const auto idleMs = juce::Time::getMillisecondCounter() - lastBlockStartMs.load();
    return (double) idleMs > 200.0 + 2.0 * blockMs;
}

void AudioPluginAudioProcessor::applyChangesWhileStopped()
{
    CallbackGate::Claim claim (callbackGate, CallbackGate::installing);
    if (! claim)
        return; // a block runs after all: the audio thread takes the changes behind its fades
    lastLatency = engine->applyWaitingChanges();
    masterMixer.setWetLatency ((float) lastLatency.load()); // held to its capacity
    claim.release();
    cancelPendingUpdate();
    setLatencySamples (lastLatency.load());
}

//==============================================================================
void AudioPluginAudioProcessor::captureMidi (const juce::MidiBuffer& midi) noexcept
{
    for (const auto metadata : midi)
    {
        if (metadata.numBytes < 3)
            continue;
        const auto* bytes = metadata.data;
        const int status = bytes[0] & 0xF0;
        if (status == 0x90 && bytes[2] != 0)
        {
            masterData.lastNote = bytes[1] & 0x7F;
            masterData.lastVelo = (float) (bytes[2] & 0x7F) / 127.0f;
        }
        else if (status == 0xB0)
        {
            masterData.setCcVal (juce::jmin (127, (int) bytes[1]), (float) (bytes[2] & 0x7F) * 0.0078125f);
        }
    }
}

void AudioPluginAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    processAudio (buffer, midi, false);
}

void AudioPluginAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    processAudio (buffer, midi, true);
}

void AudioPluginAudioProcessor::processAudio (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, bool bypassed)
{
    juce::ScopedNoDenormals noDenormals;

    CallbackGate::Claim claim (callbackGate, CallbackGate::inBlock);
    if (! claim)
    {
        // The message thread is putting a loaded state in place, which it does only while the
        // audio looked stopped: this one block stays silent rather than wait for it.
        buffer.clear();
        return;
    }
    hostBypassed = bypassed;

    const int numSamples = buffer.getNumSamples();
    const int totalIn = getTotalNumInputChannels();
    const int totalOut = getTotalNumOutputChannels();
    for (int ch = totalIn; ch < juce::jmin (totalOut, buffer.getNumChannels()); ++ch)
        buffer.clear (ch, 0, numSamples);

    juce::Optional<juce::AudioPlayHead::PositionInfo> position;
    if (auto* playHead = getPlayHead())
        position = playHead->getPosition();

    if (numSamples < 1)
        return; // a host's call without audio (a parameter flush) does not count as playing

    lastBlockStartMs = juce::Time::getMillisecondCounter();
    blocksSincePrepare = true;
    captureMidi (midi);

    const int maxBlock = prepared ? (int) processSpec.maximumBlockSize : numSamples;
    for (int start = 0; start < numSamples; start += maxBlock)
    {
        const int n = juce::jmin (maxBlock, numSamples - start);
        processChunk (buffer, start, n, position);
        advancePosition (position, n, processSpec.sampleRate);
    }
}

void AudioPluginAudioProcessor::processChunk (juce::AudioBuffer<float>& buffer, int start, int n,
                                              juce::Optional<juce::AudioPlayHead::PositionInfo>& position)
{
    const int bufferChannels = buffer.getNumChannels();
    const auto* mainBus = getBus (true, 0);
    const auto* sideBus = getBus (true, 1);
    const int mainIn = juce::jmin (bufferChannels, mainBus != nullptr && mainBus->isEnabled() ? mainBus->getNumberOfChannels() : 0);
    const int sideIn = juce::jmin (bufferChannels - mainIn, sideBus != nullptr && sideBus->isEnabled() ? sideBus->getNumberOfChannels() : 0);

    for (int ch = 0; ch < mainIn + sideIn; ++ch)
        qx::vec::zeroNonFinite (buffer.getWritePointer (ch, start), n); // one bad sample must not poison a filter state

    const int outChannels = juce::jmin (bufferChannels, juce::jmax (getTotalNumOutputChannels(), 1));
    const int mainChannels = juce::jmin (2, bufferChannels);

    if (! prepared)
    {
        // Processing before prepareToPlay: the input passes unchanged, with a mono input on both sides.
        if (mainIn == 1 && mainChannels == 2)
            buffer.copyFrom (1, start, buffer, 0, start, n);
        for (int ch = 0; ch < outChannels; ++ch)
            qx::vec::clip (buffer.getWritePointer (ch, start), -outputClip, outputClip, n);
        return;
    }

    // Side chain into work block 0, before the main output may overwrite its channel.
    auto* sideDest = masterData.workBlks[0].getChannelPointer (0);
    if (sideIn == 1)
        qx::vec::copy (sideDest, buffer.getReadPointer (mainIn, start), n);
    else if (sideIn >= 2)
    {
        qx::vec::add (sideDest, buffer.getReadPointer (mainIn, start), buffer.getReadPointer (mainIn + 1, start), n);
        qx::vec::scale (sideDest, sideChainPairScale, n);
    }

    // A mono main input is processed as a two-channel view with the input on both sides; this
    // also overwrites the side chain's channel, which must never reach an output.
    if (mainIn == 1 && mainChannels == 2)
        buffer.copyFrom (1, start, buffer, 0, start, n);
    else if (mainIn == 0)
        for (int ch = 0; ch < mainChannels; ++ch)
            buffer.clear (ch, start, n);

    auto mainBlock = juce::dsp::AudioBlock<float> (buffer).getSubsetChannelBlock (0, (size_t) mainChannels).getSubBlock ((size_t) start, (size_t) n);

    // Gain and mix targets.
    inGainProc.setGainLinear (std::pow (10.0f, juce::jlimit (-60.0f, 6.0f, masterData.inGain.load()) / 20.0f));
    outGainProc.setGainLinear (std::pow (10.0f, juce::jlimit (-60.0f, 6.0f, masterData.outGain.load()) / 20.0f));
    // Host bypass works as the power switch does: the output crossfades to the input delayed by
    // the latency the host was told, so a bypassed track keeps its time and its tails resume.
    const bool powered = masterData.masterPower && ! hostBypassed;
    masterMixer.setWetMixProportion (powered ? juce::jlimit (0.0f, 1.0f, masterData.masterMix.load()) : 0.0f);
    masterMixer.update();

    // Dry copy, phase-matched to the bands (in three bands within the engine's split), then
    // waiting in the master mixer.
    auto dry = dryBlk.getSubBlock (0, (size_t) n);
    for (size_t ch = 0; ch < 2; ++ch)
        qx::vec::copy (dry.getChannelPointer (ch), mainBlock.getChannelPointer (juce::jmin (ch, (size_t) mainChannels - 1)), n);
    auto dryAllpasses = dryProc.beginAlign (dry, powered);

    juce::dsp::ProcessContextReplacing<float> context (mainBlock);
    inGainProc.process (context);
    inLevTracker.trackBlock (mainBlock);

    if (getActiveEditor() != nullptr && analyser.getFreeSpace() >= n)
    {
        const float* channels[] = { mainBlock.getChannelPointer (0), mainChannels > 1 ? mainBlock.getChannelPointer (1) : nullptr,
                                    sideIn > 0 ? sideDest : nullptr };
        analyser.addAudioData (channels, 3, n);
    }

    engine->process (context, position, &dryAllpasses);
    dryProc.finishAlign (dryAllpasses);
    masterMixer.pushDrySamples (juce::dsp::AudioBlock<const float> (dry));

    outGainProc.process (context);
    outLevTracker.trackBlock (mainBlock);
    masterMixer.mixWetSamples (mainBlock);

    for (int ch = 0; ch < outChannels; ++ch)
        qx::vec::clip (buffer.getWritePointer (ch, start), -outputClip, outputClip, n);

    if (masterData.checkLatency.take())
    {
        const int latency = engine->getLatency();
        if (latency != lastLatency.load())
        {
            lastLatency = latency;
            triggerAsyncUpdate();
        }
        masterMixer.setWetLatency ((float) lastLatency.load()); // held to its capacity
    }
}

//==============================================================================
juce::AudioProcessorEditor* AudioPluginAudioProcessor::createEditor()
{
    return new AudioPluginAudioProcessorEditor (*this, masterData, masterTree, undoManager, modSrcChangeVal, dragStateVal,
                                                modListChangeVal, presetNameValue, inLevTracker, outLevTracker);
}

void AudioPluginAudioProcessor::parameterChanged (const juce::String& parameterID, float newValue)
{
    masterData.setParamVal (parameterID, newValue);
}

bool AudioPluginAudioProcessor::isEngineReloadPending() const
{
    return isTimerRunning (reloadEnginesTimer);
}

void AudioPluginAudioProcessor::handleAsyncUpdate()
{
    setLatencySamples (lastLatency.load());
}

void AudioPluginAudioProcessor::timerCallback (int timerID)
{
    auto postToEditor = [this] (int commandId) {
        if (auto* editor = getActiveEditor())
            editor->postCommandMessage (commandId);
    };

    switch (timerID)
    {
        case pollSettingsTimer:
            if (masterData.modSrcData.settingsChanged.take())
                startTimer (settingsSignalTimer, 100);
            break;
        case startupTimer:
            stopTimer (startupTimer);
            toggle (modSrcChangeVal);
            for (int id : { pollSettingsTimer, pollListTimer, dragStateTimer })
                startTimer (id, 150);
            break;
        case pollListTimer:
            if (masterData.modSrcData.listChangedGui.take())
                toggle (modListChangeVal);
            break;
        case dragStateTimer:
            stopTimer (dragStateTimer);
            dragStateVal = (double) juce::jmax (0.1f, 1.0f - (float) (double) dragStateVal.getValue());
            break;
        case rebuildEditorTimer:
            stopTimer (rebuildEditorTimer);
            postToEditor (1000);
            break;
        case settingsSignalTimer:
            stopTimer (settingsSignalTimer);
            toggle (modSrcChangeVal);
            break;
        case undoButtonsTimer:
            stopTimer (undoButtonsTimer);
            postToEditor (1004);
            break;
        case clearUndoTimer:
            stopTimer (clearUndoTimer);
            undoManager.clearUndoHistory();
            break;
        case reloadEnginesTimer:
            // A load has already bound every unit and source to its loaded child: this later
            // check finds nothing to change unless something replaced a child since.
            stopTimer (reloadEnginesTimer);
            for (auto& lane : masterData.fxData)
                lane.requestRebuild (true);
            masterData.modSrcData.requestRebuild (true);
            break;
        default:
            break;
    }
}

//==============================================================================
juce::ValueTree AudioPluginAudioProcessor::getStpSqTree (int id)
{
    return masterTree.getChildWithName ("M" + juce::String (id));
}

void AudioPluginAudioProcessor::stpSqRndRst (int id, int mode)
{
    auto tree = getStpSqTree (id);
    if (! tree.isValid())
        return;
    const bool randomise = mode == 1;
    for (int step = 10; step <= 25; ++step)
    {
        const auto n = juce::String (step);
        const double value = randomise ? juce::jmin (0.9999999, (double) random.nextFloat()) : 0.0;
        tree.setProperty ("h" + n, value, &undoManager);
        tree.setProperty ("i" + n, randomise ? (double) random.nextInt (7) : 0.0, &undoManager);
        if (step < 25)
            tree.setProperty ("j" + n, randomise ? (double) random.nextInt (2) : 0.0, &undoManager);
    }
}

void AudioPluginAudioProcessor::getStpSeqStpShpList (int id, std::array<int, 16>& shapes)
{
    const auto tree = getStpSqTree (id);
    for (int i = 0; i < 16; ++i)
        shapes[(size_t) i] = tree.isValid() ? qx::leadingInt (tree.getProperty ("i" + juce::String (10 + i)).toString()) : 0;
}

void AudioPluginAudioProcessor::getStpSeqStpCnctList (int id, std::array<bool, 15>& connections)
{
    const auto tree = getStpSqTree (id);
    for (int i = 0; i < 15; ++i)
        connections[(size_t) i] = tree.isValid() && qx::leadingInt (tree.getProperty ("j" + juce::String (10 + i)).toString()) > 0;
}

//==============================================================================
double AudioPluginAudioProcessor::versionNumber (const juce::String& versionText)
{
    juce::StringArray parts;
    parts.addTokens (versionText, ".", "");
    if (parts.size() == 3)
    {
        const int d = juce::jmax (1, parts[2].length());
        return parts[0].getIntValue() + parts[1].getIntValue() * 0.1 + parts[2].getIntValue() / std::pow (10.0, d + 1);
    }
    if (parts.size() == 2)
    {
        const int d = juce::jmax (1, parts[1].length());
        return parts[0].getIntValue() + parts[1].getIntValue() / std::pow (10.0, d + 1);
    }
    return 1.0;
}

void AudioPluginAudioProcessor::saveStateToXML (juce::XmlElement& xml, juce::String)
{
    xml.setTagName (productId);
    xml.setAttribute ("pluginVersion", versionNumber (QX_PLUGIN_VERSION));
    const auto name = presetNameValue.toString();
    xml.setAttribute ("pname", name.isEmpty() ? juce::String ("Preset") : name);

    // One "PARAM" per host parameter, in table order, with its present value.
    auto* paramXml = xml.createNewChildElement ("mainparams");
    for (int i = 0; i < QxZELMAR_PrmProf::numParams; ++i)
    {
        const auto& id = paramProfiles.paramIds[(size_t) i];
        auto* param = paramXml->createNewChildElement ("PARAM");
        param->setAttribute ("id", id);
        if (auto* p = apvts.getParameter (id))
            param->setAttribute ("value", (double) p->convertFrom0to1 (p->getValue()));
    }
    if (auto treeXml = masterTree.createXml())
    {
        // A three-band EQ unit always carries the settings of its panel's two hidden boxes; one
        // restored from an older state that no editor has shown since gets them here.
        for (auto* unit : treeXml->getChildIterator())
        {
            const auto tag = unit->getTagName();
            if (tag.startsWithChar ('F') && qx::fx::typeOf (tag.substring (1).getIntValue()) == qx::fx::ThrBndEQ)
            {
                if (! unit->hasAttribute ("i"))
                    unit->setAttribute ("i", (double) 0.0f);
                if (! unit->hasAttribute ("j"))
                    unit->setAttribute ("j", (double) 0.8f);
            }
        }
        xml.addChildElement (treeXml.release());
    }
}

std::unique_ptr<juce::XmlElement> AudioPluginAudioProcessor::getXmlStateForSaveingPreset (juce::String name)
{
    auto xml = std::make_unique<juce::XmlElement> (productId);
    saveStateToXML (*xml, name);
    return xml;
}

bool AudioPluginAudioProcessor::loadStateFromXML (juce::XmlElement* xml, bool, juce::String name)
{
    const bool accepted = xml != nullptr && xml->getTagName().equalsIgnoreCase (productId);
    if (accepted)
    {
        engine->requestFade();
        engine->expectLaneChanges();

        if (xml->hasAttribute ("pname"))
        {
            const auto pname = xml->getStringAttribute ("pname");
            presetNameValue = pname.isEmpty() ? juce::String ("Preset") : pname;
        }
        if (name.isNotEmpty())
            presetNameValue = name;

        // The tree is replaced one property and child at a time: the engines wait for the whole
        // of it and then build once, every unit and source bound to its loaded child.
        masterData.holdEngineRebuilds (true);

        for (auto* child : xml->getChildIterator())
        {
            if (! child->getTagName().equalsIgnoreCase ("mainparams"))
                continue;
            // The parameter tree is rebuilt in its canonical form: one "PARAM" per parameter, in
            // table order, holding the loaded value held to the parameter's range and steps (a
            // missing, unreadable or unknown one takes the default; unknown ids are dropped), so
            // that whatever was loaded saves exactly as it sounds.
            const auto loaded = juce::ValueTree::fromXml (*child);
            juce::ValueTree params (apvts.state.getType());
            for (int i = 0; i < QxZELMAR_PrmProf::numParams; ++i)
            {
                const auto& id = paramProfiles.paramIds[(size_t) i];
                const auto& range = paramProfiles.paramRanges[(size_t) i];
                float value = paramProfiles.paramDefaults[(size_t) i];
                const auto stored = loaded.getChildWithProperty ("id", id);
                if (stored.hasProperty ("value"))
                {
                    const auto v = (float) stored.getProperty ("value").toString().getDoubleValue();
                    if (std::isfinite (v))
                        value = range.snapToLegalValue (juce::jlimit (range.start, range.end, v));
                }
                juce::ValueTree param ("PARAM");
                param.setProperty ("id", id, nullptr);
                param.setProperty ("value", value, nullptr);
                params.appendChild (param, nullptr);
            }
            apvts.replaceState (params);
            break;
        }

        for (auto* child : xml->getChildIterator())
        {
            if (! child->getTagName().equalsIgnoreCase ("mastertree"))
                continue;
            auto loaded = juce::ValueTree::fromXml (*child);
            if (loaded.isValid())
                masterTree.copyPropertiesAndChildrenFrom (loaded, nullptr);
            break;
        }

        for (auto& lane : masterData.fxData)
            lane.requestRebuild (true);
        masterData.modSrcData.requestRebuild (true);
        masterData.holdEngineRebuilds (false);

        // With the audio running, the lanes take the new chains behind their fades and the host
        // hears of a new latency from the audio thread; with it stopped, both happen now.
        if (audioLooksStopped())
            applyChangesWhileStopped();
    }

    // A rejected element changes nothing, not even the undo history: no timer is started.
    if (accepted)
    {
        startTimer (clearUndoTimer, 1800);
        startTimer (rebuildEditorTimer, 50);
        startTimer (reloadEnginesTimer, 350);
        startTimer (undoButtonsTimer, 400);
    }
    return accepted;
}

void AudioPluginAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // Called on a host's thread it reads the tree with the message thread parked (see
    // qx::MessageThreadLock). When that cannot be had in time, what goes out is the newest
    // complete state known rather than a tree read while the message thread may change it: the
    // state set last if it still waits to be loaded, else the state last saved or loaded here,
    // with the parameters' present values; nothing if there is neither.
    const qx::MessageThreadLock serialized;
    if (serialized.isSerialized())
    {
        auto xml = std::make_unique<juce::XmlElement> (productId);
        saveStateToXML (*xml);
        copyXmlToBinary (*xml, destData);
        hostState.remember (std::move (xml));
        return;
    }
    bool waiting = false;
    if (auto xml = hostState.newest (waiting))
    {
        if (! waiting)
            HostStateHandover::takeParameterValues (*xml, apvts);
        copyXmlToBinary (*xml, destData);
    }
}

void AudioPluginAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    auto xml = qx::xmlFromBinaryState (data, sizeInBytes);
    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (productId))
        return; // a state the plug-in rejects changes nothing, now or later
    const auto number = hostState.arrived();

    // Called on a host's thread the load runs with the message thread parked (see
    // qx::MessageThreadLock). When that cannot be had in time, the message thread loads the state
    // as soon as it goes on, unless a newer one came first.
    const qx::MessageThreadLock serialized;
    if (! serialized.isSerialized())
    {
        hostState.loadLater (std::move (xml), number, [this] (juce::XmlElement& state) { return loadStateFromXML (&state); });
        return;
    }
    if (loadStateFromXML (xml.get()))
        hostState.remember (std::move (xml));
}

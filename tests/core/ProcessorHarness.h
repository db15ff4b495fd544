#pragma once

#include <memory>
#include <vector>

#include "core/OrderStrings.h"
#include "core/PluginProcessor.h"
#include "effects/QxPassThroughEngine.h"
#include "engine/FxUnitFactory.h"

namespace qxtest
{
/** Changes every host parameter away from its default and fills the state tree with units in
    all three lanes and sources in the modulation rack, as the racks would write them. */
inline void fillState (AudioPluginAudioProcessor& p)
{
    for (auto* param : p.getParameters())
        param->setValueNotifyingHost (param->getDefaultValue() > 0.5f ? 0.25f : 0.75f);
    auto& tree = p.masterTree;
    tree.setProperty ("Z_a", 1, nullptr);
    tree.setProperty ("Z_g", 1, nullptr);
    tree.setProperty ("Z_h", 2, nullptr);
    tree.setProperty ("Z_f", 2, nullptr);
    tree.setProperty ("viewposfactorx", 0.25, nullptr);
    const int lanes[3][2] = { { 10100, 15100 }, { 24101, 37100 }, { 41100, 51102 } };
    for (int lane = 0; lane < 3; ++lane)
    {
        std::vector<int> ids;
        for (int id : lanes[lane])
        {
            juce::ValueTree child ("F" + juce::String (id));
            child.setProperty ("a", 1, nullptr);
            child.setProperty ("b", 2, nullptr);
            child.setProperty ("e0", 0.42, nullptr);
            child.setProperty ("e1", 10100, nullptr);
            child.setProperty ("e2", -37.5, nullptr);
            tree.appendChild (child, nullptr);
            ids.push_back (id);
        }
        tree.setProperty (qx::order::laneOrderProperty (lane), qx::order::writeFx (ids), nullptr);
    }
    for (int id : { 10100, 13101, 17100 })
    {
        juce::ValueTree source ("M" + juce::String (id));
        source.setProperty ("a", 1, nullptr);
        source.setProperty ("f0", 0.7, nullptr);
        if (id == 17100)
            source.setProperty ("h12", 0.5, nullptr);
        juce::ValueTree curve ("edtrvt");
        curve.setProperty ("S1", "0.,0.,0.", nullptr);
        source.appendChild (curve, nullptr);
        tree.appendChild (source, nullptr);
    }
    tree.setProperty ("Z_b", qx::order::writeMod ({ 10100, 13101, 17100 }), nullptr);
    p.setPresetName ("My Sound");
}

/** A scripted host transport. */
struct TestPlayHead : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        if (! present)
            return {};
        PositionInfo info;
        info.setIsPlaying (playing);
        if (hasTempo)
            info.setBpm (bpm);
        info.setPpqPosition (ppq);
        info.setIsLooping (looping);
        info.setLoopPoints (juce::AudioPlayHead::LoopPoints { loopStart, loopEnd });
        return info;
    }

    bool present = true, playing = false, hasTempo = true, looping = false;
    double bpm = 120.0, ppq = 0.0, loopStart = 0.0, loopEnd = 0.0;
};

using Channels = std::vector<std::vector<float>>;

/** A processor driven the way a host drives it: a chosen bus layout, prepareToPlay, then blocks
    of audio with a main input, an optional side chain and MIDI. */
struct ProcessorHarness
{
    explicit ProcessorHarness (double rate = 48000.0, int blockSize = 512, int mainInputs = 2, int sideChainChannels = 1)
        : sampleRate (rate), maxBlock (blockSize)
    {
        proc = std::make_unique<AudioPluginAudioProcessor>();
        auto layout = proc->getBusesLayout();
        layout.inputBuses.getReference (0) = mainInputs == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
        layout.inputBuses.getReference (1) = sideChainChannels == 0 ? juce::AudioChannelSet::disabled()
                                             : sideChainChannels == 1 ? juce::AudioChannelSet::mono()
                                                                      : juce::AudioChannelSet::stereo();
        setLayoutOk = proc->setBusesLayout (layout);
        proc->prepareToPlay (rate, blockSize);
    }

    ~ProcessorHarness()
    {
        if (usesStandIn)
        {
            setFxStandInForType (standInType, false);
            QxPassThroughEngine::setLatencyForType (standInType, savedLatency);
        }
    }

    /** Sets a host parameter to a plain value, as the host would. */
    void setParam (const juce::String& id, float plainValue)
    {
        auto* p = proc->apvts.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (plainValue));
    }

    /** Puts units into a lane through the state tree, as the rack does: a child "F" + id per new
        unit, then the lane's order property. The lane rebuilds behind its fade. */
    void setLane (int lane, const std::vector<int>& ids)
    {
        auto& tree = proc->masterTree;
        for (int id : ids)
            if (! tree.getChildWithName ("F" + juce::String (id)).isValid())
            {
                juce::ValueTree child ("F" + juce::String (id));
                child.setProperty ("a", 1, nullptr);
                tree.appendChild (child, nullptr);
            }
        tree.setProperty (qx::order::laneOrderProperty (lane), qx::order::writeFx (ids), nullptr);
    }

    /** Band mode and the one-band routing, as root properties. */
    void setRouting (int bandMode, int oneBandRoute = 0, int twoBandRoute = 0)
    {
        proc->masterTree.setProperty ("Z_a", bandMode, nullptr);
        proc->masterTree.setProperty ("Z_h", oneBandRoute, nullptr);
        proc->masterTree.setProperty ("Z_g", twoBandRoute, nullptr);
    }

    /** Gives the engine a latency: a stand-in unit of an otherwise unused type with that many
        samples of latency in lane 0, all lanes in series (so the lanes pass the signal unchanged). */
    void setEngineLatency (int samples)
    {
        if (! usesStandIn)
            savedLatency = QxPassThroughEngine::latencyForType (standInType);
        setFxStandInForType (standInType, true);
        QxPassThroughEngine::setLatencyForType (standInType, samples);
        usesStandIn = true;
        setRouting (0, 1);
        setLane (0, { standInType * 1000 + 100 });
    }

    /** Renders the main input (one entry per main channel) in blocks of blockSize (the prepared
        size by default) and returns the two output channels. */
    Channels render (const Channels& mainIn, int blockSize = 0, const Channels* side = nullptr, juce::MidiBuffer* midi = nullptr)
    {
        blockSize = blockSize > 0 ? blockSize : maxBlock;
        const int n = (int) mainIn[0].size();
        const int mainCh = proc->getMainBusNumInputChannels();
        const int totalIn = proc->getTotalNumInputChannels();
        const int channels = std::max ({ totalIn, proc->getTotalNumOutputChannels(), 2 });
        Channels out (2, std::vector<float> ((size_t) n));
        juce::AudioBuffer<float> buffer (channels, blockSize);
        juce::MidiBuffer emptyMidi;
        for (int start = 0; start < n; start += blockSize)
        {
            const int len = std::min (blockSize, n - start);
            buffer.setSize (channels, len, false, false, true);
            buffer.clear();
            for (int ch = 0; ch < mainCh; ++ch)
                buffer.copyFrom (ch, 0, mainIn[(size_t) std::min (ch, (int) mainIn.size() - 1)].data() + start, len);
            if (side != nullptr)
                for (int ch = mainCh; ch < totalIn; ++ch)
                    buffer.copyFrom (ch, 0, (*side)[(size_t) std::min (ch - mainCh, (int) side->size() - 1)].data() + start, len);
            proc->processBlock (buffer, midi != nullptr && start == 0 ? *midi : emptyMidi);
            for (int ch = 0; ch < 2; ++ch)
                std::copy (buffer.getReadPointer (ch), buffer.getReadPointer (ch) + len, out[(size_t) ch].begin() + start);
        }
        return out;
    }

    /** Renders the same signal on both main channels. */
    Channels renderMono (const std::vector<float>& x, int blockSize = 0) { return render ({ x, x }, blockSize); }

    /** Lets smoothers and crossfades settle by rendering silence. */
    void settle (double seconds = 0.2)
    {
        renderMono (std::vector<float> ((size_t) (seconds * sampleRate), 0.0f));
    }

    /** Runs the message loop (timers, asynchronous updates) for a while. */
    static void pumpMessages (int ms) { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); }

    /** Runs the message loop until done() holds, at most timeoutMs; false if it never did. */
    template <typename Done>
    static bool pumpUntil (Done&& done, int timeoutMs = 30000)
    {
        for (int waited = 0; ! done(); waited += 10)
        {
            if (waited >= timeoutMs)
                return false;
            pumpMessages (10);
        }
        return true;
    }

    /** Runs the message loop for at least ms, then until a state load's reload and a source-list
        change have been handed to the engines: on a busy machine timers fire late, and a fixed
        wait would race them. */
    void pumpUntilRebuilt (int ms)
    {
        pumpMessages (ms);
        pumpUntil ([this] { return ! proc->isEngineReloadPending() && ! proc->masterData.modSrcData.isListUpdatePending(); });
    }

    double sampleRate;
    int maxBlock;
    bool setLayoutOk = false;
    bool usesStandIn = false;
    int savedLatency = 0;
    static constexpr int standInType = 51; // stand-in of the scope's type: it never changes the signal
    std::unique_ptr<AudioPluginAudioProcessor> proc;
};
} // namespace qxtest

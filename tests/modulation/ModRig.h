#pragma once

#include <memory>
#include <vector>

#include "SourceHarness.h"
#include "core/ProcessorHarness.h"
#include "engine/QxFxEngineBase.h"
#include "modulation/ModEngineMain.h"

namespace qxtest
{
constexpr int probeId = 48100;

/** A test-only unit with one modulatable parameter "c" (base 0..1): each block it evaluates the
    parameter as every unit does, which publishes its live modulation offset under display key
    id x 100. It stands where a lane's unit would, right after the modulation host. */
constexpr QxSetting probeSettings[] = { { 'a', SettingKind::toggle, 1.0f }, { 'c', SettingKind::modulatable, 0.5f, 0, 0.0f, 1.0f } };

class ProbeEngine : public QxFxEngineBase
{
public:
    ProbeEngine (int id, juce::ValueTree& root, MasterData& data) : QxFxEngineBase (id, root, data, probeSettings)
    {
        loadUnitStateFromVt (getUnitTree());
    }
    void process (const juce::dsp::ProcessContextReplacing<float>&) override { evalParam ('c'); }
    float offset() const { return master.dispVals.get (getUnitId() * 100); }
};

/** The processor with helpers to put modulation sources into the rack and to assign them. */
struct ModRig : ProcessorHarness
{
    explicit ModRig (double rate = 48000.0, int blockSize = 128) : ProcessorHarness (rate, blockSize) {}

    MasterData& data() { return proc->masterData; }
    ModEngineMain& host() { return proc->getEngine().getModEngine(); }
    juce::ValueTree& tree() { return proc->masterTree; }

    /** Adds (or replaces) a source's child "M" + id with the given properties. */
    void addSource (int id, std::initializer_list<std::pair<const char*, juce::var>> props)
    {
        const auto type = QxModEngineBase::childTypeFor (id);
        tree().removeChild (tree().getChildWithName (type), nullptr);
        juce::ValueTree child (type);
        for (const auto& [name, value] : props)
            child.setProperty (name, value, nullptr);
        tree().appendChild (child, nullptr);
    }

    juce::ValueTree source (int id) { return tree().getChildWithName (QxModEngineBase::childTypeFor (id)); }

    /** Writes the rack order and waits for the host to take it. */
    void setRack (const std::vector<int>& ids)
    {
        tree().setProperty ("Z_b", qx::order::writeMod (ids), nullptr);
        pumpUntilRebuilt (160);
        block();
    }

    /** A probe whose parameter "c" is modulated by sourceId at depth (-100..100). */
    std::unique_ptr<ProbeEngine> makeProbe (int sourceId, float depth, int id = probeId)
    {
        const auto type = QxFxEngineBase::childTypeFor (id);
        tree().removeChild (tree().getChildWithName (type), nullptr);
        juce::ValueTree child (type);
        child.setProperty ("c0", 0.5f, nullptr);
        child.setProperty ("c1", sourceId, nullptr);
        child.setProperty ("c2", depth, nullptr);
        tree().appendChild (child, nullptr);
        auto probe = std::make_unique<ProbeEngine> (id, tree(), data());
        probe->prepare ({ sampleRate, (juce::uint32) maxBlock, 2 });
        probes.push_back (probe.get());
        return probe;
    }

    /** One block of silence (the prepared size by default), then the probes. */
    void block (int n = 0, juce::MidiBuffer* midi = nullptr)
    {
        n = n > 0 ? n : maxBlock;
        std::vector<float> x ((size_t) n, 0.0f);
        blockOf ({ x, x }, nullptr, midi);
    }

    /** One block of the given main input (and side chain), then the probes. */
    void blockOf (const Channels& mainIn, const Channels* side = nullptr, juce::MidiBuffer* midi = nullptr)
    {
        const int n = (int) mainIn[0].size();
        render (mainIn, n, side, midi);
        juce::AudioBuffer<float> scratch (2, n);
        juce::dsp::AudioBlock<float> b (scratch);
        juce::dsp::ProcessContextReplacing<float> ctx (b);
        for (auto* p : probes)
            p->process (ctx);
    }

    float value (int id) { return data().modVals.get (id); }

    std::vector<ProbeEngine*> probes;
};
} // namespace qxtest

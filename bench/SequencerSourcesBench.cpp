// Cost of each step, gate, shaper, 2-D LFO and envelope-follower source on its own at 48 kHz,
// rendered the way the modulation host renders it (process, then updateDispSig).

#include <array>
#include <memory>

#include "BenchSupport.h"
#include "core/MasterData.h"
#include "modulation/ModSourceFactory.h"
#include "modulation/QxModEngineBase.h"

namespace
{
/** One source over a data model with its work blocks, built, loaded and prepared like the host
    does, fed a quiet test signal on the main input and the side chain. */
struct SourceRig
{
    SourceRig (int id, std::initializer_list<std::pair<const char*, juce::var>> props, int blockSize,
               std::initializer_list<std::pair<const char*, const char*>> curve = {})
        : data (undo), root ("mastertree"), buffer (2, blockSize)
    {
        for (size_t i = 0; i < memory.size(); ++i)
            data.workBlks[i] = juce::dsp::AudioBlock<float> (memory[i], i == 0 ? 1 : 2, (size_t) blockSize, 16);
        juce::ValueTree child ("M" + juce::String (id));
        for (const auto& [name, value] : props)
            child.setProperty (name, value, nullptr);
        if (curve.size() > 0)
        {
            juce::ValueTree points ("edtrvt");
            for (const auto& [name, text] : curve)
                points.setProperty (name, text, nullptr);
            child.appendChild (points, nullptr);
        }
        root.appendChild (child, nullptr);
        source = createModEngine (id, root, data);
        source->loadUnitStateFromVt (source->getSourceTree());
        source->prepare ({ qxbench::sampleRate, (juce::uint32) blockSize, 2 });
        qxbench::fillTestSignal (buffer);
        auto side = data.workBlks[0];
        side.copyFrom (juce::dsp::AudioBlock<float> (buffer).getSingleChannelBlock (0));
        data.bpm = 128.0f;
        data.isPlaying = true;
    }

    void run (benchmark::State& state, int blockSize)
    {
        juce::dsp::AudioBlock<float> block (buffer);
        juce::dsp::ProcessContextReplacing<float> ctx (block);
        for (auto _ : state)
        {
            source->process (ctx);
            source->updateDispSig();
            benchmark::DoNotOptimize (source->getOutputBlock().getChannelPointer (0));
        }
        qxbench::reportRealTimeFactor (state, blockSize);
    }

    juce::UndoManager undo;
    MasterData data;
    juce::ValueTree root;
    std::array<juce::HeapBlock<char>, 10> memory;
    std::unique_ptr<QxModEngineBase> source;
    juce::AudioBuffer<float> buffer;
};

void BM_StepSequencer (benchmark::State& state)
{
    // 64 steps a second, curved steps with ties, jitter and a modulated gate.
    const int n = (int) state.range (0);
    SourceRig rig (17100, { { "b", 0 }, { "d0", 1.0f }, { "e0", 0.3f }, { "f0", 0.5f }, { "f1", 20100 }, { "f2", 40 }, { "i12", 5 }, { "i13", 3 }, { "j12", 1 }, { "h12", 0.8f } }, n);
    rig.run (state, n);
}

void BM_GateSequencer (benchmark::State& state)
{
    const int n = (int) state.range (0);
    SourceRig rig (18100, { { "b", 0 }, { "e0", 1.0f }, { "f0", 0.7f }, { "d", 8 }, { "g10", 1 }, { "g13", 1 }, { "g17", 1 } }, n);
    rig.run (state, n);
}

void BM_ShaperDefaultTriangle (benchmark::State& state)
{
    const int n = (int) state.range (0);
    SourceRig rig (19100, { { "d0", 0.6f } }, n);
    rig.run (state, n);
}

void BM_ShaperCurvedSmoothed (benchmark::State& state)
{
    // Eight curved segments at 10 Hz with smoothing and jitter: every sample an exponential.
    const int n = (int) state.range (0);
    SourceRig rig (19100, { { "d0", 1.0f }, { "e0", 0.2f }, { "f0", 0.4f }, { "c", 1 } }, n,
                   { { "S1", "0.,0.,0.8" }, { "S2", "0.125,1.,-0.7" }, { "S3", "0.25,0.2,0.5" }, { "S4", "0.375,0.9,-0.4" },
                     { "S5", "0.5,0.1,0.9" }, { "S6", "0.625,0.7,-0.9" }, { "S7", "0.75,0.3,0.6" }, { "S8", "0.875,1.,-0.5" },
                     { "S9", "-1.,-1.,-1." } });
    rig.run (state, n);
}

void BM_TwodLfo (benchmark::State& state)
{
    const int n = (int) state.range (0);
    SourceRig rig (11100, { { "c", 6 }, { "d0", 0.5f }, { "e0", 0.3f }, { "f0", 0.8f } }, n);
    rig.run (state, n);
}

void BM_EnvelopeFollowerNormal (benchmark::State& state)
{
    const int n = (int) state.range (0);
    SourceRig rig (14100, { { "i", 0 } }, n);
    rig.run (state, n);
}

void BM_EnvelopeFollowerBandPassDynamic (benchmark::State& state)
{
    // Band-pass filter (a tanh per sample) on the side chain, dynamic mode.
    const int n = (int) state.range (0);
    SourceRig rig (14100, { { "b", 1 }, { "i", 2 }, { "g", 1 }, { "h0", 0.05f }, { "f0", 0.3f } }, n);
    rig.run (state, n);
}
} // namespace

BENCHMARK (BM_StepSequencer)->Arg (128);
BENCHMARK (BM_GateSequencer)->Arg (128);
BENCHMARK (BM_ShaperDefaultTriangle)->Arg (128);
BENCHMARK (BM_ShaperCurvedSmoothed)->Arg (128);
BENCHMARK (BM_TwodLfo)->Arg (128);
BENCHMARK (BM_EnvelopeFollowerNormal)->Arg (128);
BENCHMARK (BM_EnvelopeFollowerBandPassDynamic)->Arg (128);

// Cost of the live displays of the random, envelope-follower, XY and 2-D LFO panels on the
// message thread: one envelope trace frame (a point added, the trace copied and stroked), the
// stroke of a full 254-point trace alone, one 2-D LFO dot frame, and one frame of all four
// displays side by side (each refreshed with new monitor values, then painted). Times in us.

#include <memory>

#include "BenchSupport.h"
#include "core/OrderStrings.h"
#include "core/PluginProcessor.h"
#include "gui/modulation/Mod_EnvfPanel.h"
#include "gui/modulation/Mod_MainPanel.h"
#include "gui/modulation/Mod_RndPanel.h"
#include "gui/modulation/Mod_TdLfoPanel.h"
#include "gui/modulation/Mod_XyPanel.h"
#include "gui/widgets/QxDelayedCall.h"

namespace
{
constexpr int rndId = 13100, envfId = 14100, xyId = 15100, tdlfoId = 11100;

/** A rack holding one unit of each of the four types, built and laid out. */
struct FourUnits
{
    FourUnits()
    {
        std::vector<int> ids { rndId, envfId, xyId, tdlfoId };
        for (int id : ids)
            processor.masterTree.appendChild (juce::ValueTree ("M" + juce::String (id)).setProperty ("a", 1, nullptr), nullptr);
        processor.masterTree.setProperty (qx::order::modOrderProperty(), qx::order::writeMod (ids), nullptr);
        section.setBounds (0, 0, 1226, 200);
        section.content.recallModuleState (false);
        rnd = dynamic_cast<Mod_RndPanel*> (section.content.findPanel (rndId));
        envf = dynamic_cast<Mod_EnvfPanel*> (section.content.findPanel (envfId));
        xy = dynamic_cast<Mod_XyPanel*> (section.content.findPanel (xyId));
        tdlfo = dynamic_cast<Mod_TdLfoPanel*> (section.content.findPanel (tdlfoId));
    }
    bool built() const { return rnd != nullptr && envf != nullptr && xy != nullptr && tdlfo != nullptr; }
    void set (int key, float v) { processor.masterData.srcDispVals.set (key, v); }

    qx::delayed::ScopedTimeScale noRecallOnItsOwn { 1000.0 };
    AudioPluginAudioProcessor processor;
    Mod_MainPanel section { processor.masterTree, processor.undoManager, processor.masterData };
    Mod_RndPanel* rnd = nullptr;
    Mod_EnvfPanel* envf = nullptr;
    Mod_XyPanel* xy = nullptr;
    Mod_TdLfoPanel* tdlfo = nullptr;
};

void BM_EnvfTraceFrame (benchmark::State& state)
{
    FourUnits u;
    if (! u.built())
    {
        state.SkipWithError ("panels missing");
        return;
    }
    float level = 0.0f;
    for (auto _ : state)
    {
        level = level > 0.99f ? 0.0f : level + 0.013f;
        u.set (envfId * 100 + 50, level);
        u.envf->display.updatePath(); // averaged over whole sweeps of 254 points
    }
}
BENCHMARK (BM_EnvfTraceFrame)->Unit (benchmark::kMicrosecond);

void BM_EnvfTraceFullStroke (benchmark::State& state)
{
    FourUnits u;
    if (! u.built())
    {
        state.SkipWithError ("panels missing");
        return;
    }
    auto& sweep = u.envf->display.sweep;
    sweep.restart();
    for (int i = 0; i < 254; ++i)
        sweep.addPoint ((float) (i % 17) / 17.0f);
    if (sweep.pointsInSweep != 254)
        state.SkipWithError ("the trace is not full");
    for (auto _ : state)
    {
        juce::Path copy (sweep.trace);
        benchmark::DoNotOptimize (sweep.stroked());
        benchmark::DoNotOptimize (copy);
    }
}
BENCHMARK (BM_EnvfTraceFullStroke)->Unit (benchmark::kMicrosecond);

void BM_TdLfoDotFrame (benchmark::State& state)
{
    FourUnits u;
    if (! u.built())
    {
        state.SkipWithError ("panels missing");
        return;
    }
    float phase = 0.0f;
    for (auto _ : state)
    {
        phase += 0.01f;
        u.set (tdlfoId * 100 + 50, std::sin (phase));
        u.set (tdlfoId * 100 + 51, std::cos (phase));
        u.tdlfo->display.updateCirclePath();
    }
}
BENCHMARK (BM_TdLfoDotFrame)->Unit (benchmark::kMicrosecond);

void BM_FourDisplaysFrame (benchmark::State& state)
{
    FourUnits u;
    if (! u.built())
    {
        state.SkipWithError ("panels missing");
        return;
    }
    juce::Component* displays[] = { &u.rnd->display, &u.envf->display, &u.xy->display, &u.tdlfo->display };
    juce::Image image (juce::Image::ARGB, 200, 120, true);
    float t = 0.0f;
    for (auto _ : state)
    {
        t += 0.01f;
        const float s = 0.5f + 0.5f * std::sin (t);
        u.set (rndId * 100 + 50, t - std::floor (t)); // the clock moves: a new level every frame
        u.set (rndId * 100 + 51, s);
        u.set (envfId * 100 + 50, s);
        u.set (xyId * 100 + 50, s);
        u.set (xyId * 100 + 51, 1.0f - s);
        u.set (tdlfoId * 100 + 50, 2.0f * s - 1.0f);
        u.set (tdlfoId * 100 + 51, std::cos (t));
        u.rnd->display.updatePath();
        u.envf->display.updatePath();
        u.xy->display.updatePath();
        u.tdlfo->display.updateCirclePath();
        for (auto* d : displays)
        {
            juce::Graphics g (image);
            d->paintEntireComponent (g, true);
        }
    }
}
BENCHMARK (BM_FourDisplaysFrame)->Unit (benchmark::kMicrosecond);
} // namespace

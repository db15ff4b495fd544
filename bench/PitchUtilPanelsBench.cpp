// Cost of the pitch and utility panels on the message thread: one panel (Pitch Shifter, Freq
// Shifter, Utility, Haas, Bass Mono, Scope) built and bound to a unit at its defaults, then
// painted at scale 1; one Scope tick (a frame pushed as the engine does, popped, the 511-segment
// trace built and painted); sixteen Scope displays ticking together; one readout poll that finds
// no change. Times in microseconds.

#include <array>
#include <memory>

#include "BenchSupport.h"
#include "PanelBenchUnit.h"
#include "gui/effects/PitchUtilPanels.h"

namespace
{
void BM_PitchUtilPanelBindPaint (benchmark::State& state)
{
    qxbench::PanelUnit unit ((int) state.range (0));
    juce::Image image (juce::Image::ARGB, 200, 202, true);
    for (auto _ : state)
    {
        auto panel = unit.build();
        juce::Graphics g (image);
        panel->paintEntireComponent (g, true);
        state.PauseTiming();
        panel.reset();
        state.ResumeTiming();
    }
}
BENCHMARK (BM_PitchUtilPanelBindPaint)->Arg (35)->Arg (36)->Arg (48)->Arg (49)->Arg (50)->Arg (51)->Unit (benchmark::kMicrosecond);

std::array<float, 512> sineFrame()
{
    std::array<float, 512> f {};
    for (size_t i = 0; i < f.size(); ++i)
        f[i] = 0.7f * std::sin (0.07f * (float) i);
    return f;
}

void BM_ScopeTick (benchmark::State& state)
{
    AudioBufferQueue<float> queue;
    ScopeComponent<float> display (queue);
    display.stopTimer();
    display.setBounds (0, 0, 180, 115);
    const auto frame = sineFrame();
    juce::Image image (juce::Image::ARGB, 180, 115, true);
    for (auto _ : state)
    {
        queue.push (frame.data(), frame.size());
        display.tick();
        juce::Graphics g (image);
        display.paint (g);
    }
}
BENCHMARK (BM_ScopeTick)->Unit (benchmark::kMicrosecond);

void BM_ScopeTraceOnly (benchmark::State& state)
{
    AudioBufferQueue<float> queue;
    ScopeComponent<float> display (queue);
    display.stopTimer();
    const auto frame = sineFrame();
    for (auto _ : state)
    {
        queue.push (frame.data(), frame.size());
        display.tick();
        benchmark::DoNotOptimize (&display.buildTrace (180.0f, 115.0f));
    }
}
BENCHMARK (BM_ScopeTraceOnly)->Unit (benchmark::kMicrosecond);

void BM_SixteenScopesTick (benchmark::State& state)
{
    std::array<AudioBufferQueue<float>, 16> queues;
    std::vector<std::unique_ptr<ScopeComponent<float>>> displays;
    for (auto& q : queues)
    {
        displays.push_back (std::make_unique<ScopeComponent<float>> (q));
        displays.back()->stopTimer();
        displays.back()->setBounds (0, 0, 180, 115);
    }
    const auto frame = sineFrame();
    juce::Image image (juce::Image::ARGB, 180, 115, true);
    for (auto _ : state)
    {
        for (size_t i = 0; i < queues.size(); ++i)
        {
            queues[i].push (frame.data(), frame.size());
            displays[i]->tick();
            juce::Graphics g (image);
            displays[i]->paint (g);
        }
    }
}
BENCHMARK (BM_SixteenScopesTick)->Unit (benchmark::kMicrosecond);

void BM_ReadoutPollNoChange (benchmark::State& state)
{
    qxbench::PanelUnit unit ((int) state.range (0));
    auto panel = unit.build();
    auto& readout = dynamic_cast<ShiftReadoutPanel&> (*panel);
    unit.processor.masterData.dispVals.set (unit.id() * 100 + ShiftReadoutPanel::statusKey, 7.25f);
    readout.pollReadout();
    for (auto _ : state)
        benchmark::DoNotOptimize (readout.pollReadout());
}
BENCHMARK (BM_ReadoutPollNoChange)->Arg (35)->Arg (36)->Unit (benchmark::kNanosecond);
} // namespace

// Message-thread cost of the shape selector, the step-range slider and the MIDI value monitor:
// the selector's real grid of 24 wave previews painted at the base editor size, the selector
// itself, a step-range slider, and one poll tick of the monitor (a new value, and a repeat).

#include "BenchSupport.h"
#include "core/MasterData.h"
#include "gui/widgets/MidiValPanel.h"
#include "gui/widgets/PlyFxPanel.h"
#include "gui/widgets/RangeSlider.h"
#include "gui/widgets/ShapeSelComp.h"

namespace
{
/** The grid the wave-shape selector opens in an editor of 1276 x 836: 242 x 200, 24 cells of
    59 x 32, the current shape lit. */
void BM_ShapeSelectorGridPaint (benchmark::State& state)
{
    ShapeSelComp selector (0);
    PlyFxPanel grid (0, selector);
    const auto size = PlyFxPanel::sizeFor (0, 1276, 836);
    grid.setSize (size.x, size.y);
    grid.lightButton (5);
    juce::Image image (juce::Image::ARGB, size.x, size.y, true);
    juce::Graphics g (image);
    for (auto _ : state)
        grid.paintEntireComponent (g, false);
}
BENCHMARK (BM_ShapeSelectorGridPaint)->Unit (benchmark::kMicrosecond);

/** A selector of 60 x 24 showing a wave shape, as an LFO panel shows it. */
void BM_ShapeSelectorPaint (benchmark::State& state)
{
    ShapeSelComp selector (0);
    juce::ValueTree tree ("M10100");
    juce::UndoManager undo;
    selector.setBounds (0, 0, 60, 24);
    selector.setAttaches (tree, undo, "d", 7);
    juce::Image image (juce::Image::ARGB, 60, 24, true);
    juce::Graphics g (image);
    for (auto _ : state)
        selector.paintEntireComponent (g, false);
}
BENCHMARK (BM_ShapeSelectorPaint)->Unit (benchmark::kMicrosecond);

/** The step-range slider of a step sequencer's panel, 224 x 20, run 3..12. */
void BM_StepRangeSliderPaint (benchmark::State& state)
{
    RangeSlider slider;
    slider.initForSteps (false);
    slider.setBounds (0, 0, 224, 20);
    slider.showSteps (3.0, 12.0);
    juce::Image image (juce::Image::ARGB, 224, 20, true);
    juce::Graphics g (image);
    for (auto _ : state)
        slider.paintEntireComponent (g, false);
}
BENCHMARK (BM_StepRangeSliderPaint)->Unit (benchmark::kMicrosecond);

/** One poll tick of a MIDI value monitor (24 x 100) whose value changes every tick: a map read,
    two new paths. */
void BM_MidiMonitorTickNewValue (benchmark::State& state)
{
    juce::UndoManager um;
    MasterData data (um);
    MidiValPanel monitor (21100, data);
    monitor.setSize (24, 100);
    float v = 0.0f;
    for (auto _ : state)
    {
        v = v > 0.9f ? 0.0f : v + 0.01f;
        data.srcDispVals.set (21100 * 100 + 50, v);
        monitor.timerCallback (MidiValPanel::pollTimer);
    }
}
BENCHMARK (BM_MidiMonitorTickNewValue)->Unit (benchmark::kNanosecond);

/** The same tick when the value has not changed: a map read and a comparison. */
void BM_MidiMonitorTickRepeat (benchmark::State& state)
{
    juce::UndoManager um;
    MasterData data (um);
    MidiValPanel monitor (21100, data);
    monitor.setSize (24, 100);
    data.srcDispVals.set (21100 * 100 + 50, 0.4f);
    monitor.timerCallback (MidiValPanel::pollTimer);
    for (auto _ : state)
        monitor.timerCallback (MidiValPanel::pollTimer);
}
BENCHMARK (BM_MidiMonitorTickRepeat)->Unit (benchmark::kNanosecond);
} // namespace

// Message-thread cost of the step multi-slider and the shaper panel's pictures: a full paint of
// the multi-slider at the step panel's size (224 px, 14-px cells) and at the step editor's
// (832 px, 52-px cells), one played-step poll, the shaper curve path rebuilt for the default and
// for a random curve, and one position-bar frame.

#include "BenchSupport.h"
#include "core/MasterData.h"
#include "gui/modulation/Mslider.h"
#include "gui/modulation/ShapeDispPanel.h"
#include "gui/modulation/ShaperPosPanel.h"
#include "modulation/ModShaperHandler.h"

namespace
{
/** A bound multi-slider of the given width with random levels, shapes and a few joins. */
struct StepRig
{
    explicit StepRig (int width)
    {
        juce::Random random (3);
        for (int s = 0; s < 16; ++s)
        {
            unit.setProperty ("h" + juce::String (s + 10), random.nextFloat(), nullptr);
            unit.setProperty ("i" + juce::String (s + 10), random.nextInt (7), nullptr);
        }
        unit.setProperty ("j12", 1, nullptr);
        unit.setProperty ("j13", 1, nullptr);
        ms.setBounds (0, 0, width, width > 300 ? 240 : 71);
        ms.setAttaches (unit, um);
        ms.setGateFactor (0.7f);
        ms.setOutputFactor (0.8f);
    }
    juce::UndoManager um;
    MasterData data { um };
    juce::ValueTree unit { "M17100" };
    Mslider ms { 17100, data };
};

void BM_MsliderPaint (benchmark::State& state)
{
    StepRig rig ((int) state.range (0));
    juce::Image image (juce::Image::ARGB, rig.ms.getWidth(), rig.ms.getHeight(), true);
    juce::Graphics g (image);
    for (auto _ : state)
        rig.ms.paintEntireComponent (g, false);
}
BENCHMARK (BM_MsliderPaint)->Arg (224)->Arg (832)->Unit (benchmark::kMicrosecond);

/** The same paint of a bipolar multi-slider. */
void BM_MsliderPaintBipolar (benchmark::State& state)
{
    StepRig rig ((int) state.range (0));
    rig.ms.setBiFlag (true);
    juce::Image image (juce::Image::ARGB, rig.ms.getWidth(), rig.ms.getHeight(), true);
    juce::Graphics g (image);
    for (auto _ : state)
        rig.ms.paintEntireComponent (g, false);
}
BENCHMARK (BM_MsliderPaintBipolar)->Arg (224)->Arg (832)->Unit (benchmark::kMicrosecond);

/** One played-step poll whose step changes every tick (two bars recoloured). */
void BM_MsliderHighlightTick (benchmark::State& state)
{
    StepRig rig (224);
    int step = 0;
    for (auto _ : state)
    {
        step = (step + 1) % 16;
        rig.data.srcDispVals.set (17100 * 100 + 50, (float) step);
        rig.ms.refreshHighlight();
    }
}
BENCHMARK (BM_MsliderHighlightTick)->Unit (benchmark::kNanosecond);

/** The shaper picture's curve path (228 x 83, the panel's size) for the default triangle (arg
    0) and for a random curve of many bent segments (arg 1). */
void BM_ShaperCurvePath (benchmark::State& state)
{
    juce::UndoManager um;
    MasterData data (um);
    juce::ValueTree unit ("M19100");
    juce::ValueTree curve (ModShaperHandler::curveTreeType);
    unit.appendChild (curve, nullptr);
    if (state.range (0) == 1)
    {
        // Sixteen points, every segment bent.
        for (int i = 0; i < 16; ++i)
            curve.setProperty ("S" + juce::String (i + 1),
                               ModShaperHandler::pointText (i / 16.0, (i * 7 % 16) / 15.0, i % 2 == 0 ? 0.8 : -0.6), nullptr);
        curve.setProperty ("S17", ModShaperHandler::endMarker, nullptr);
    }
    ShapeDispPanel display (19100, unit, data, um, juce::Colour (0xff7ecef4));
    display.setBounds (0, 0, 228, 83);
    display.loadStateFromTree();
    for (auto _ : state)
        display.updateShapePath();
}
BENCHMARK (BM_ShaperCurvePath)->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);

/** One position-bar frame whose position changed (a new bar path), and one where it did not. */
void BM_ShaperPosFrame (benchmark::State& state)
{
    juce::UndoManager um;
    MasterData data (um);
    ShaperPosPanel bar (19100, data);
    bar.setBounds (0, 0, 222, 5);
    const bool changing = state.range (0) == 1;
    float p = 0.0f;
    data.srcDispVals.set (19100 * 100 + 50, 0.3f);
    for (auto _ : state)
    {
        if (changing)
        {
            p = p > 0.99f ? 0.0f : p + 0.001f;
            data.srcDispVals.set (19100 * 100 + 50, p);
        }
        bar.updatePath();
    }
}
BENCHMARK (BM_ShaperPosFrame)->Arg (0)->Arg (1)->Unit (benchmark::kNanosecond);
} // namespace

#include "core/PluginProcessor.h"
#include "gui/modulation/Mod_ShaperPanel.h"
#include "gui/modulation/Mod_StepSeqPanel.h"
#include "gui/widgets/QxDelayedCall.h"

namespace
{
/** Build, bind, lay out and paint one step-sequencer (arg 17) or shaper (arg 19) panel at its
    rack size, 262 x 180, on a restored unit. */
void BM_SequencerPanelBuildBindPaint (benchmark::State& state)
{
    qx::delayed::ScopedTimeScale noDelayedCalls (1000.0);
    AudioPluginAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    const int type = (int) state.range (0);
    const int id = type * 1000 + 100;
    juce::ValueTree unit ("M" + juce::String (id));
    processor.masterTree.appendChild (unit, nullptr);
    juce::Image image (juce::Image::ARGB, 262, 180, true);
    for (auto _ : state)
    {
        std::unique_ptr<Mod_UnitPanelBase> panel;
        if (type == 17)
            panel = std::make_unique<Mod_StepSeqPanel> (id, "STPSQ", unit, processor.undoManager, processor.masterData);
        else
            panel = std::make_unique<Mod_ShaperPanel> (id, "SHAPER", unit, processor.undoManager, processor.masterData);
        panel->fillMissingSettings();
        panel->setAttaches (unit);
        panel->setBounds (0, 0, 262, 180);
        juce::Graphics g (image);
        panel->paintEntireComponent (g, true);
    }
    processor.releaseResources();
}
BENCHMARK (BM_SequencerPanelBuildBindPaint)->Arg (17)->Arg (19)->Unit (benchmark::kMicrosecond);
} // namespace

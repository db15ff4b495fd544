// Cost of the parameter knobs' live modulation display on the message thread: one 60 ms poll
// tick of 300 knob panels (all of them together), one rebuild of a knob's modulation ring, and
// one paint of an assign knob. Times in microseconds.

#include <memory>
#include <vector>

#include "BenchSupport.h"
#include "core/MasterData.h"
#include "gui/lookandfeel/QxLafProps.h"
#include "gui/widgets/AsgmKnob.h"
#include "gui/widgets/MKnobPanel.h"

namespace
{
constexpr int numPanels = 300;

/** 300 knob panels, each with a source in its first slot, bound to units of one tree. */
struct PollingPanels
{
    PollingPanels()
    {
        for (int i = 0; i < numPanels; ++i)
        {
            juce::ValueTree unit ("F" + juce::String (48100 + i));
            unit.setProperty ("b0", 0.5, nullptr);
            unit.setProperty ("b1", "10100", nullptr);
            root.appendChild (unit, nullptr);
            auto panel = std::make_unique<MKnobPanel> (data, undoManager, "Gain", 0);
            panel->setAttaches (unit, undoManager, "b", 0.5f, juce::NormalisableRange<double> (0.0, 1.0), false);
            panel->dispKey = (48100 + i) * 100;
            parent.addAndMakeVisible (*panel);
            panel->setBounds ((i % 20) * 60, (i / 20) * 52, 60, 52);
            panels.push_back (std::move (panel));
        }
    }

    /** Publishes an offset for every panel, as the engines would between two ticks. */
    void publish (float offset)
    {
        for (auto& p : panels)
            data.dispVals.set (p->dispKey, offset);
    }

    void tick()
    {
        for (auto& p : panels)
            p->timerCallback();
    }

    juce::UndoManager undoManager;
    MasterData data { undoManager };
    juce::ValueTree root { "mastertree" };
    juce::Component parent;
    std::vector<std::unique_ptr<MKnobPanel>> panels;
};

// Every offset changed since the last tick: each panel rebuilds its ring.
void BM_PollTick300PanelsMoving (benchmark::State& state)
{
    PollingPanels rig;
    float offset = 0.1f;
    for (auto _ : state)
    {
        state.PauseTiming();
        offset = offset > 0.4f ? 0.1f : offset + 0.01f;
        rig.publish (offset);
        state.ResumeTiming();
        rig.tick();
    }
}
BENCHMARK (BM_PollTick300PanelsMoving)->Unit (benchmark::kMicrosecond);

// Steady offsets: the poll reads the map and finds the ring unchanged.
void BM_PollTick300PanelsSteady (benchmark::State& state)
{
    PollingPanels rig;
    rig.publish (0.25f);
    rig.tick();
    for (auto _ : state)
        rig.tick();
}
BENCHMARK (BM_PollTick300PanelsSteady)->Unit (benchmark::kMicrosecond);

// One ring rebuild of a knob at the interface's knob size.
void BM_RingRebuild (benchmark::State& state)
{
    QxCLAF_Base::DefaultScope look;
    KnobBase knob;
    knob.setRange (0.0, 1.0);
    knob.setValue (0.3, juce::dontSendNotification);
    knob.setSize (49, 44);
    bool flip = false;
    for (auto _ : state)
    {
        knob.setModVal (flip ? 0.4f : -0.2f);
        flip = ! flip;
    }
}
BENCHMARK (BM_RingRebuild)->Unit (benchmark::kMicrosecond);

// One paint of an assigned assign knob (16 x 15, as the knob panels lay them out), into an image
// at scale 1 as the framework paints it.
void BM_AssignKnobPaint (benchmark::State& state)
{
    QxCLAF_Base::DefaultScope look;
    juce::UndoManager undoManager;
    juce::Component owner;
    juce::ValueTree unit ("F48100");
    unit.setProperty ("b1", "10100", nullptr);
    unit.setProperty ("b2", 40.0, nullptr);
    AsgmKnob knob (owner, undoManager);
    knob.setAttachment (unit, undoManager, "b1", "b2");
    // What the display sets inside an editor for an LFO.
    auto& s = knob.depthSlider;
    s.setColour (juce::Slider::trackColourId, juce::Colour (0xff00a960));
    s.setColour (juce::Slider::textBoxTextColourId, AsgmKnob::lightened (juce::Colour (0xff00a960)));
    s.setColour (juce::Slider::textBoxBackgroundColourId, juce::Colour (0xff000000));
    s.setColour (juce::Slider::textBoxOutlineColourId, AsgmKnob::draggingOutline);
    knob.setBounds (0, 0, 16, 15);
    juce::Image image (juce::Image::ARGB, 16, 15, true);
    juce::Graphics g (image);
    for (auto _ : state)
        knob.paintEntireComponent (g, false);
}
BENCHMARK (BM_AssignKnobPaint)->Unit (benchmark::kMicrosecond);
} // namespace

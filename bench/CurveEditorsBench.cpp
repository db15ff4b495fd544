// Cost of the two editor windows over the routing strip on the message thread: one drag step of
// a point on a 199-point curve (limits, constrainer, handles, curve path), the write-back of 199
// changed points into the curve tree, and a paint of each window at 996 x 218. Times in us.

#include <memory>

#include "BenchSupport.h"
#include "core/PluginProcessor.h"
#include "gui/editors/Shaper_AdvancedPanel.h"
#include "gui/editors/StepSeq_AdvancedPanel.h"
#include "modulation/ModShaperHandler.h"

namespace
{
// Each id serves twice: with an "M" in front it names the child tree, as in "M19100", and as a
// plain number it goes to the window. Both uses must stay in step or the lookup by name finds
// nothing.
constexpr int shaperId = 19100, stepId = 17100;

/** A processor whose state holds a shaper with a 199-point curve (a wave with curved segments)
    and a step sequencer with random steps. */
struct EditorsRig
{
    // The order matters: the trees are filled and attached to the processor's state first, then
    // the windows are built on them, and the undo history is emptied last.
    EditorsRig()
    {
        processor.prepareToPlay (48000.0, 512);
        juce::ValueTree shaper ("M" + juce::String (shaperId));
        juce::ValueTree curve (ModShaperHandler::curveTreeType);
        // Point i is stored as property "S" plus i + 1, so the names run from S1 to S199.
        // Positions go from 0 to 198/199, heights stay within 0.1 to 0.9, and the third value
        // cycles through -0.6, 0 and 0.6.
        for (int i = 0; i < 199; ++i)
            curve.setProperty ("S" + juce::String (i + 1),
                               ModShaperHandler::pointText (i / 199.0, 0.5 + 0.4 * std::sin (i * 0.3), (i % 3 - 1) * 0.6), nullptr);
        // The end marker takes the name right after the last point, so changing the number of
        // points means moving it too.
        curve.setProperty ("S200", ModShaperHandler::endMarker, nullptr);
        shaper.appendChild (curve, nullptr);
        processor.masterTree.appendChild (shaper, nullptr);
        processor.masterTree.appendChild (juce::ValueTree ("M" + juce::String (stepId)), nullptr);
        // Runs once the step tree is attached and before its window is built, so the window opens
        // on the tree as this call leaves it.
        processor.stpSqRndRst (stepId, 1);

        // A ValueTree is a handle to shared data, so this refers to the same node as the one
        // appended above, not to a copy.
        auto shaperTree = processor.masterTree.getChildWithName ("M" + juce::String (shaperId));
        curveWindow = std::make_unique<Shaper_AdvancedPanel> (processor.apvts, shaperTree, processor.undoManager, processor.masterData, shaperId,
                                                              unitPanel);
        curveWindow->setBounds (0, 0, 996, 218);
        auto stepTree = processor.masterTree.getChildWithName ("M" + juce::String (stepId));
        stepWindow = std::make_unique<StepSeq_AdvancedPanel> (stepTree, processor.undoManager, processor.masterData, stepId, unitPanel);
        stepWindow->setBounds (0, 0, 996, 218);
        // Drops whatever the setup may have recorded, so a benchmark starts with an empty history.
        processor.undoManager.clearUndoHistory();
    }

    // The windows were given references to the processor's undo manager and data, so they go first
    // and the processor is released after them.
    ~EditorsRig()
    {
        curveWindow.reset();
        stepWindow.reset();
        processor.releaseResources();
    }

    // Builds a left-button event by hand. The press position equals the current position, so the
    // event reports no distance dragged; only its position tells the receiver where the mouse is.
    static juce::MouseEvent event (juce::Component& c, juce::Point<float> at)
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f,
                                 0.0f, 0.0f, 0.0f, &c, &c, now, at, now, 1, false);
    }

    AudioPluginAudioProcessor processor;
    juce::Component unitPanel;
    std::unique_ptr<Shaper_AdvancedPanel> curveWindow;
    std::unique_ptr<StepSeq_AdvancedPanel> stepWindow;
};

void BM_CurveDragStep199Points (benchmark::State& state)
{
    EditorsRig rig;
    auto& canvas = rig.curveWindow->editPanel;
    if (canvas.points.size() != 199)
        state.SkipWithError ("the curve was not loaded");
    auto& point = *canvas.points[100];
    // The press goes to the point in its own local coordinates, while the drags below go to the
    // canvas, so their centre comes from getBounds(), which is relative to the parent.
    point.mouseDown (EditorsRig::event (point, point.getLocalBounds().getCentre().toFloat()));
    const auto centre = point.getBounds().getCentre().toFloat();
    bool up = false;
    for (auto _ : state)
    {
        // Alternates between 30 pixels above and 30 below the starting centre, so consecutive
        // steps never ask for the same position.
        up = ! up;
        canvas.mouseDrag (EditorsRig::event (canvas, centre + juce::Point<float> (0.0f, up ? -30.0f : 30.0f)));
    }
    // Cancels a write-back that may still be waiting, so none fires while the rig is taken down.
    canvas.stopTimer (ShapeEditPanel::writeBackTimer);
}
BENCHMARK (BM_CurveDragStep199Points)->Unit (benchmark::kMicrosecond);

void BM_CurveWriteBack199Points (benchmark::State& state)
{
    EditorsRig rig;
    auto& canvas = rig.curveWindow->editPanel;
    // Clears anything pending from the setup, so the first timed flush has just the changes made
    // in the loop.
    canvas.flushWriteBack();
    bool up = false;
    for (auto _ : state)
    {
        // Moving the points and starting the timer are kept out of the measured time; the flush
        // alone is timed.
        state.PauseTiming();
        up = ! up;
        for (auto& p : canvas.points) // every point moves, so every entry is rewritten
            p->pos.y = up ? 0.25f : 0.75f;
        // Leaves a write-back pending with 100 ms to go. The flush is then called directly, so the
        // run never waits for the timer.
        canvas.startTimer (ShapeEditPanel::writeBackTimer, 100);
        state.ResumeTiming();
        canvas.flushWriteBack();
    }
}
BENCHMARK (BM_CurveWriteBack199Points)->Unit (benchmark::kMicrosecond);

void BM_EditorWindowPaint (benchmark::State& state)
{
    EditorsRig rig;
    // Argument 0 selects the curve window and 1 the step window. Both sides are cast to Component
    // because the conditional needs one common type.
    juce::Component& window = state.range (0) == 0 ? (juce::Component&) *rig.curveWindow : (juce::Component&) *rig.stepWindow;
    juce::Image image (juce::Image::ARGB, window.getWidth(), window.getHeight(), true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        // Paints the window with its children; passing true ignores the window's own alpha.
        window.paintEntireComponent (g, true);
    }
    state.SetLabel (state.range (0) == 0 ? "curve editor" : "step editor");
}
BENCHMARK (BM_EditorWindowPaint)->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);
} // namespace

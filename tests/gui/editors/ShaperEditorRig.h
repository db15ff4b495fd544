#pragma once

#include <functional>
#include <memory>

#include "../rack/PanelFixture.h"
#include "gui/editors/Shaper_AdvancedPanel.h"
#include "modulation/ModShaperHandler.h"
#include "modulation/QxShaperEngine.h"

// A curve editor window over a real, prepared processor whose rack holds shaper 19100: the window
// stands alone at the routing strip's overlay size (996 x 218), opened on the unit's child, with
// a stand-in for the unit panel that opened it. Gestures are synthesized mouse events; the undo
// history starts empty once the opening write-back has run.
namespace qxtest
{
class ShaperEditorRig
{
public:
    static constexpr int unitId = 19100;

    /** prepareUnit shapes the unit's child before the window opens; withChild false opens the
        window on a tree that has no child for the unit. */
    explicit ShaperEditorRig (const std::function<void (juce::ValueTree&)>& prepareUnit = defaultCurve, bool withChild = true)
    {
        processor.prepareToPlay (48000.0, 512);
        if (withChild)
        {
            juce::ValueTree unit ("M" + juce::String (unitId));
            if (prepareUnit)
                prepareUnit (unit);
            processor.masterTree.appendChild (unit, nullptr);
        }
        processor.masterTree.setProperty ("Z_b", "MOD:" + juce::String (unitId), nullptr);
        unitPanel = std::make_unique<juce::Component>();
        auto unitTree = processor.masterTree.getChildWithName ("M" + juce::String (unitId));
        window = std::make_unique<Shaper_AdvancedPanel> (processor.apvts, unitTree, processor.undoManager, processor.masterData, unitId,
                                                         *unitPanel);
        window->setBounds (0, 0, 996, 218);
        settle();
        couldUndoAfterOpening = um().canUndo();
        um().clearUndoHistory();
        um().beginNewTransaction();
    }

    ~ShaperEditorRig()
    {
        window.reset();
        processor.releaseResources();
    }

    /** The initial curve, as the shaper panel's Dice or initialise would have left it. */
    static void defaultCurve (juce::ValueTree& unit)
    {
        juce::ValueTree curve (ModShaperHandler::curveTreeType);
        juce::UndoManager scratch;
        ModShaperHandler().initEditorVt (curve, scratch);
        unit.appendChild (curve, nullptr);
    }

    /** A unit child whose curve holds the given point texts as "S1", "S2" ... */
    static std::function<void (juce::ValueTree&)> curveOf (std::initializer_list<const char*> texts)
    {
        std::vector<juce::String> copy;
        for (auto* t : texts)
            copy.push_back (t);
        return [copy] (juce::ValueTree& unit) {
            juce::ValueTree curve (ModShaperHandler::curveTreeType);
            int n = 1;
            for (const auto& t : copy)
                curve.setProperty ("S" + juce::String (n++), t, nullptr);
            unit.appendChild (curve, nullptr);
        };
    }

    juce::UndoManager& um() { return processor.undoManager; }
    ShapeEditPanel& canvas() { return window->editPanel; }
    juce::ValueTree unit() { return processor.masterTree.getChildWithName ("M" + juce::String (unitId)); }
    juce::ValueTree curve() { return unit().getChildWithName (ModShaperHandler::curveTreeType); }
    int undoSteps() { return um().getUndoDescriptions().size(); }
    juce::String entry (int n) { return curve()["S" + juce::String (n)].toString(); }

    /** Lets the write-back and other short timers run. */
    static void settle (int ms = 160) { pump (ms); }

    /** Undo or redo, then the editor's refresh of the open curve editor. */
    void undo()
    {
        um().undo();
        canvas().loadStateFromVt();
    }

    void redo()
    {
        um().redo();
        canvas().loadStateFromVt();
    }

    /** Centre of point i (or handle i) in canvas pixels. */
    juce::Point<int> pointCentre (int i) { return canvas().points[(size_t) i]->getBounds().getCentre(); }
    juce::Point<int> handleCentre (int i) { return canvas().handles[(size_t) i]->getBounds().getCentre(); }

    /** A plain press on point or handle i, a drag of the mouse to a canvas position, a release. */
    void drag (ShaperPathPoint& p, juce::Point<int> to, bool release = true)
    {
        const auto grab = p.getLocalBounds().getCentre().toFloat();
        p.mouseDown (PanelFixture::event (p, grab, juce::ModifierKeys::leftButtonModifier));
        auto& c = canvas();
        c.mouseDrag (PanelFixture::event (c, to.toFloat(), juce::ModifierKeys::leftButtonModifier));
        if (release)
            c.mouseUp (PanelFixture::event (c, to.toFloat()));
    }

    /** A double-click on the empty canvas at a position, as the framework delivers it. */
    void doubleClickCanvas (juce::Point<int> at)
    {
        auto& c = canvas();
        const auto p = at.toFloat();
        c.mouseDown (PanelFixture::event (c, p, juce::ModifierKeys::leftButtonModifier, 2));
        c.mouseDoubleClick (PanelFixture::event (c, p, juce::ModifierKeys::leftButtonModifier, 2));
        c.mouseUp (PanelFixture::event (c, p, {}, 2));
    }

    /** A right-button press and release on the empty canvas. */
    void rightClickCanvas (juce::Point<int> at)
    {
        auto& c = canvas();
        c.mouseDown (PanelFixture::event (c, at.toFloat(), juce::ModifierKeys::rightButtonModifier));
        c.mouseUp (PanelFixture::event (c, at.toFloat()));
    }

    /** Runs blocks through the processor until the shaper source runs, then once more; the curve
        the audio thread plays (nullptr when the source never came). */
    const QxShaperCurve* playedCurve()
    {
        auto& host = processor.getEngine().getModEngine();
        auto running = [&host] {
            for (int i = 0; host.getActiveSource (i) != nullptr; ++i)
                if (host.getActiveSource (i)->getSourceId() == unitId)
                    return dynamic_cast<QxShaperEngine*> (host.getActiveSource (i));
            return (QxShaperEngine*) nullptr;
        };
        QxShaperEngine* source = nullptr;
        pumpUntil ([&] {
            runBlock();
            source = running();
            return source != nullptr;
        }, 2000);
        if (source == nullptr)
            return nullptr;
        settle (30); // the source's coalesced reread of "S" edits
        runBlock();
        return &source->getCurve();
    }

    void runBlock()
    {
        juce::AudioBuffer<float> buffer (juce::jmax (processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels(), 2), 512);
        juce::MidiBuffer midi;
        buffer.clear();
        processor.processBlock (buffer, midi);
    }

    AudioPluginAudioProcessor processor;
    bool couldUndoAfterOpening = false;
    std::unique_ptr<juce::Component> unitPanel;
    std::unique_ptr<Shaper_AdvancedPanel> window;
};

/** With QX_EDITOR_SNAPSHOTS naming a folder, writes the open editor at scale 1 and 2 there as
    name + "_s1.png" and "_s2.png" (for looking at the windows; nothing is checked). */
inline void writeEditorSnapshotsIfAsked (juce::Component& editor, const juce::String& name)
{
    const auto folder = juce::SystemStats::getEnvironmentVariable ("QX_EDITOR_SNAPSHOTS", {});
    if (folder.isEmpty())
        return;
    const auto size = editor.getBounds();
    for (int scale : { 1, 2 })
    {
        editor.setSize (1276 * scale, 836 * scale);
        pump (100);
        const auto image = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
        juce::File file (juce::File (folder).getChildFile (name + "_s" + juce::String (scale) + ".png"));
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (image, out);
    }
    editor.setSize (size.getWidth(), size.getHeight());
    pump (50);
}

/** Records the names of the properties a tree (and its children) changes. */
struct PropertyLog : juce::ValueTree::Listener
{
    explicit PropertyLog (juce::ValueTree t) : tree (std::move (t)) { tree.addListener (this); }
    ~PropertyLog() override { tree.removeListener (this); }
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& p) override { names.addIfNotAlreadyThere (p.toString()); }
    juce::ValueTree tree;
    juce::StringArray names;
};
} // namespace qxtest

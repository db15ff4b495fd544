#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "core/OrderStrings.h"
#include "gui/EditorTestSupport.h"
#include "gui/rack/FX_BandMainPanel.h"
#include "gui/rack/FX_MainPanel.h"
#include "gui/rack/FX_PlaceholderPnl.h"
#include "gui/rack/FxPanelTable.h"
#include "gui/widgets/WidgetTestSupport.h"

// A lane rack over the real, prepared processor, for the tests of the rack and of every effect
// panel: units are added through the rack or restored from the state, gestures are synthesized
// mouse events, the message loop is pumped until the rack's delayed work is done, undo steps
// are counted, and components are painted into images. The audio side follows the tree as in
// use (the lanes' engines listen to "Z_c" and the units' children).
namespace qxtest
{
class PanelFixture
{
public:
    /** The rack of lane 0 in a lane view of its own (insideEditor false) or lane 0 of an open
        editor's effect area (true; needed by Scope panels, menus and value pop-ups). before
        runs on the processor before anything is built. */
    explicit PanelFixture (bool insideEditor = false, const std::function<void (AudioPluginAudioProcessor&)>& before = {})
        : scope (0.02)
    {
        if (insideEditor)
        {
            editorFixture = std::make_unique<EditorFixture> (0.02, 0.6f, before);
            auto& main = editorFixture->waitForMainPanel();
            view = &main.fxMainPanel.bandMainPanels[0];
        }
        else
        {
            ownProcessor = std::make_unique<AudioPluginAudioProcessor>();
            ownProcessor->prepareToPlay (48000.0, 512);
            if (before)
                before (*ownProcessor);
            auto& p = *ownProcessor;
            ownView = std::make_unique<FX_BandMainPanel> (0, p.apvts, p.masterTree, p.undoManager, p.masterData);
            ownView->setBounds (0, 0, 1004, 202);
            view = ownView.get();
        }
        pumpUntil ([this] { return ! rack().addComps.empty(); }); // the rack's first restore
        settle();
        um().clearUndoHistory();
        um().beginNewTransaction();
    }

    ~PanelFixture()
    {
        ownView.reset();
        editorFixture.reset();
        if (ownProcessor != nullptr)
            ownProcessor->releaseResources();
    }

    AudioPluginAudioProcessor& processor() { return ownProcessor != nullptr ? *ownProcessor : *editorFixture->processor; }
    juce::ValueTree& tree() { return processor().masterTree; }
    juce::UndoManager& um() { return processor().undoManager; }
    MasterData& data() { return processor().masterData; }
    FX_BandMainPanel& laneView() { return *view; }
    FX_CenterContent& rack() { return view->content; }
    AudioPluginAudioProcessorEditor* editor() { return editorFixture != nullptr ? editorFixture->editor : nullptr; }

    /** Deletes the editor as a host does (the processor stays); the rack went with it. */
    void closeEditor()
    {
        if (editorFixture != nullptr)
            editorFixture->close();
        view = nullptr;
    }

    /** The lane's rack-order string. */
    juce::String order() { return tree()[qx::order::laneOrderProperty (0)].toString(); }

    /** A unit's child of the state tree. */
    juce::ValueTree unit (int unitId) { return tree().getChildWithName ("F" + juce::String (unitId)); }

    FX_UnitPanelBase* panel (int unitId) { return rack().findPanel (unitId); }

    std::vector<int> panelIds()
    {
        std::vector<int> ids;
        for (auto& p : rack().unitPanels)
            ids.push_back (p->unitId);
        return ids;
    }

    /** Adds a unit through the rack, as the insert slot's menu does, and waits for the saved
        order; the new panel, or nullptr. */
    FX_UnitPanelBase* add (int type, int position = -1)
    {
        const auto before = panelIds();
        rack().addModule ((qx::fx::FxId) type, position < 0 ? (int) before.size() : position, false);
        FX_UnitPanelBase* added = nullptr;
        for (auto& p : rack().unitPanels)
            if (std::find (before.begin(), before.end(), p->unitId) == before.end())
                added = p.get();
        waitForSave();
        return added;
    }

    /** Puts a unit into the state as a host state would (its child with the given properties,
        or none, and its id appended to the lane's string) and lets the rack restore it. */
    FX_UnitPanelBase* restore (int unitId, std::initializer_list<std::pair<const char*, juce::var>> props = {}, bool withChild = true)
    {
        if (withChild)
        {
            juce::ValueTree child ("F" + juce::String (unitId));
            for (const auto& [name, value] : props)
                child.setProperty (name, value, nullptr);
            tree().appendChild (child, nullptr);
        }
        auto ids = qx::order::parse (order(), qx::order::fxPrefixLength);
        ids.push_back (unitId);
        tree().setProperty (qx::order::laneOrderProperty (0), qx::order::writeFx (ids), nullptr);
        rack().recallModuleState();
        return panel (unitId);
    }

    /** Sets the lane's string and restores the rack from it. */
    void restoreOrder (const juce::String& text)
    {
        tree().setProperty (qx::order::laneOrderProperty (0), text, nullptr);
        rack().recallModuleState();
    }

    /** Waits until the rack's delayed save has run. */
    void waitForSave() { pumpUntil ([this] { return ! rack().isTimerRunning (FX_CenterContent::saveTimerId); }, 1000); }

    /** Steps the undo manager can undo. */
    int undoSteps() { return um().getUndoDescriptions().size(); }

    /** Undo or redo one step and bring the racks in line, as the editor does after a click on
        its Undo or Redo button. */
    void undo()
    {
        um().undo();
        rack().recallModuleState();
        for (auto& p : rack().unitPanels)
            p->undoRedoTrigged();
    }

    void redo()
    {
        um().redo();
        rack().recallModuleState();
        for (auto& p : rack().unitPanels)
            p->undoRedoTrigged();
    }

    /** Lets posted messages and short timers run. */
    static void settle (int ms = 30) { pump (ms); }

    /** Runs blocks of silence through the processor, so that the lanes rebuild and publish. */
    void runAudio (int blocks)
    {
        auto& p = processor();
        juce::AudioBuffer<float> buffer (juce::jmax (p.getTotalNumInputChannels(), p.getTotalNumOutputChannels(), 2), 512);
        juce::MidiBuffer midi;
        for (int i = 0; i < blocks; ++i)
        {
            buffer.clear();
            p.processBlock (buffer, midi);
        }
    }

    //==============================================================================
    /** A mouse event on c at a local position, pressed msSincePress ago. */
    static juce::MouseEvent event (juce::Component& c, juce::Point<float> at, juce::ModifierKeys mods = {}, int clicks = 1,
                                   int msSincePress = 0)
    {
        const auto now = juce::Time::getCurrentTime();
        const auto pressed = now - juce::RelativeTime::milliseconds (msSincePress);
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, at,
                                 pressed, clicks, false);
    }

    /** A press and release in the middle of c, handled at once. */
    static void click (juce::Component& c, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        const auto at = c.getLocalBounds().getCentre().toFloat();
        c.mouseDown (event (c, at, mods));
        c.mouseUp (event (c, at, {}));
    }

    /** A double-click in the middle of c. */
    static void doubleClick (juce::Component& c)
    {
        const auto at = c.getLocalBounds().getCentre().toFloat();
        c.mouseDoubleClick (event (c, at, juce::ModifierKeys::leftButtonModifier, 2));
    }

    /** c painted with its children at a scale into an image of its scaled size. */
    static juce::Image paint (juce::Component& c, float scale)
    {
        return c.createComponentSnapshot (c.getLocalBounds(), true, scale);
    }

    /** Whether an image holds at least two different colours (a panel that drew something). */
    static bool isDrawn (const juce::Image& image)
    {
        if (! image.isValid())
            return false;
        const auto first = image.getPixelAt (0, 0);
        for (int y = 0; y < image.getHeight(); y += 2)
            for (int x = 0; x < image.getWidth(); x += 2)
                if (image.getPixelAt (x, y) != first)
                    return true;
        return false;
    }

private:
    qx::delayed::ScopedTimeScale scope;
    std::unique_ptr<EditorFixture> editorFixture;
    std::unique_ptr<AudioPluginAudioProcessor> ownProcessor;
    std::unique_ptr<FX_BandMainPanel> ownView;
    FX_BandMainPanel* view = nullptr;
};

/** Builds the stand-in panel for a row, whatever panel the row has now: with
    qx::fxpanels::ScopedMaker, the tests of the base classes keep a plain unit panel. */
inline std::unique_ptr<FX_UnitPanelBase> standInPanel (const FxPanelRow& row, int unitId, juce::ValueTree unitTree, juce::UndoManager& um,
                                                       MasterData& md, AudioBufferQueue<float>* scopeQueue)
{
    return std::make_unique<FX_PlaceholderPnl> (row, unitId, unitTree, um, md, scopeQueue);
}

/** A drop of a description onto a target, as the framework delivers it; returns whether the
    target took it. */
inline bool dropOnto (juce::DragAndDropTarget& target, const juce::var& description, juce::Component* source = nullptr)
{
    const juce::DragAndDropTarget::SourceDetails details (description, source, { 2, 2 });
    if (! target.isInterestedInDragSource (details))
        return false;
    target.itemDragEnter (details);
    target.itemDropped (details);
    return true;
}
} // namespace qxtest

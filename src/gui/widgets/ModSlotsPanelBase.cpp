/*
 * Connects three assign knobs to a unit's properties and to two Values shared through the editor.
 * The derived panel calls createAssignKnobs() first, because attachSlots() and bindToEditor() use
 * the knobs without a null check. Once bound, a change of the refresh Value updates the knobs'
 * target display, and a change of the drag-state Value re-reads the drag flag and lays the panel
 * out again through the virtual resized().
 */
#include "ModSlotsPanelBase.h"

#include "core/MasterData.h"
#include "core/PluginProcessor.h"
#include "gui/window/PluginEditor.h"

ModSlotsPanelBase::ModSlotsPanelBase (MasterData& md) : masterData (md) {}

ModSlotsPanelBase::~ModSlotsPanelBase()
{
    stopTimer();
    refreshValue.removeListener (this);
    dragStateValue.removeListener (this);
}

void ModSlotsPanelBase::createAssignKnobs (juce::UndoManager& undoManager)
{
    for (auto& a : asgmKnobs)
    {
        a = std::make_unique<AsgmKnob> (*this, undoManager);
        addAndMakeVisible (*a);
    }
}

void ModSlotsPanelBase::attachSlots (juce::ValueTree& unitTree, juce::UndoManager& undoManager, const juce::String& letter)
{
    for (int i = 0; i < 3; ++i)
    {
        auto& a = *asgmKnobs[(size_t) i];
        // For letter "a" the slots use a1 and a2, a3 and a4, a5 and a6; a0 is left for the main
        // control.
        a.setAttachment (unitTree, undoManager, letter + juce::String (2 * i + 1), letter + juce::String (2 * i + 2));
        a.depthSlider.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0x00000000));
    }
}

AudioPluginAudioProcessorEditor* ModSlotsPanelBase::findEditor() const
{
    return findParentComponentOfClass<AudioPluginAudioProcessorEditor>();
}

bool ModSlotsPanelBase::anySlotActive() const
{
    for (auto& a : asgmKnobs)
        if (a != nullptr && a->isModActive())
            return true;
    return false;
}

bool ModSlotsPanelBase::showsAssignLayout() const
{
    return dragFlag || anySlotActive();
}

bool ModSlotsPanelBase::bindToEditor()
{
    // Repeated calls are expected, as each change of the parent hierarchy may try again; the
    // listeners are added once.
    if (bound)
        return true;
    auto* editor = findEditor();
    if (editor == nullptr)
        return false;
    bound = true;
    // Refer first, listen second: referTo() notifies existing listeners at once, which would run
    // valueChanged() halfway through the binding.
    refreshValue.referTo (editor->refreshValue);
    dragStateValue.referTo (editor->dragStateValue);
    refreshValue.addListener (this);
    dragStateValue.addListener (this);
    // Every panel listening re-reads the source-drag flag when this changes the shared value;
    // this one reads it at once, in case it does not.
    dragStateValue = 0.2;
    readDragFlag();
    for (auto& a : asgmKnobs)
        a->updateModTargetDisp();
    return true;
}

void ModSlotsPanelBase::readDragFlag()
{
    auto* editor = findEditor();
    // The Value is just a signal; the state itself is read from the editor's MasterData, and
    // without an editor it counts as not dragging.
    dragFlag = editor != nullptr && editor->masterData.isDragging;
    for (auto& a : asgmKnobs)
    {
        a->depthSlider.setColour (juce::Slider::textBoxOutlineColourId, dragFlag ? AsgmKnob::draggingOutline : juce::Colour (0x00000000));
        a->depthSlider.repaint();
    }
    resized();
}

void ModSlotsPanelBase::valueChanged (juce::Value& v)
{
    // Compared by source, not by address, because JUCE hands listeners a copy of the Value.
    if (v.refersToSameSourceAs (refreshValue))
    {
        for (auto& a : asgmKnobs)
            a->updateModTargetDisp();
    }
    else if (v.refersToSameSourceAs (dragStateValue))
    {
        readDragFlag();
    }
}

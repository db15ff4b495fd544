#include "MyDocumentWindow.h"

#include "gui/window/PluginEditor.h"

MyDocumentWindow::MyDocumentWindow (int id, const juce::String& title, juce::Colour background, int, bool)
    : juce::DocumentWindow (title, background, maximiseButton, false), unitId (id)
{
}

MyDocumentWindow::~MyDocumentWindow()
{
    stopTimer (0);
}

bool MyDocumentWindow::keyPressed (const juce::KeyPress& key)
{
    if (key.getKeyCode() == juce::KeyPress::backspaceKey)
        closeButtonPressed();
    return false;
}

void MyDocumentWindow::moved()
{
    juce::DocumentWindow::moved();
    startTimer (0, 100);
}

void MyDocumentWindow::childBoundsChanged (juce::Component*)
{
}

void MyDocumentWindow::closeButtonPressed()
{
    if (getComponentID() != juce::String (unitId))
        return;
    auto* editor = findParentComponentOfClass<AudioPluginAudioProcessorEditor>();
    if (editor == nullptr)
        return;
    // Only the window itself, and only while it is the editor's own child: another child that
    // happens to carry the same ID is left alone.
    if (auto* child = editor->findChildWithID (getComponentID()); child == this)
        editor->removeChildComponent (this);
}

void MyDocumentWindow::timerCallback (int timerID)
{
    stopTimer (timerID);
}

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The floating window of a note-pad unit: a document window inside the editor (never on the
    desktop), with the maximise button only until its owner asks for others. Its owner adds it
    to the editor with the unit id as component ID; closing it (the close button, or a backspace
    that no child has used) only removes it from the editor again, so its owner keeps it and
    shows its own text once it notices. It does not follow its content's size. Message thread
    only. */
class MyDocumentWindow : public juce::DocumentWindow,
                         public juce::MultiTimer
{
public:
    /** The last two arguments are kept for the owners' calls and do not change the window. */
    MyDocumentWindow (int unitId, const juce::String& title, juce::Colour background, int requiredButtons = maximiseButton,
                      bool addToDesktop = false);
    ~MyDocumentWindow() override;

    /** A backspace closes the window as the close button does; the key is reported unused. */
    bool keyPressed (const juce::KeyPress&) override;

    /** Starts timer 0 (100 ms), whose tick only stops it. */
    void moved() override;

    void childBoundsChanged (juce::Component*) override;

    /** When the window's component ID is its unit id in decimal and it is a child of the editor
        above it, removes it from the editor (without deleting it); otherwise does nothing. */
    void closeButtonPressed() override;

    void timerCallback (int timerID) override;

    int getUnitId() const noexcept { return unitId; }

private:
    const int unitId;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyDocumentWindow)
};

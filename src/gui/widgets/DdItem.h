#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include "gui/widgets/QxPathLayers.h"

class AudioPluginAudioProcessorEditor;

/** The drag handle of a modulation source: a four-way move arrow that the user drags onto an
    assign knob beside a parameter. While the pointer is over it, the editor's drag indicator
    names its source (so that the assign knobs that hold it blink); dragging starts the
    framework's drag and drop with the description ("MA" followed by the source id) and raises the
    source-drag flag in MasterData, which every knob and button panel reads to show its assign
    knobs. Releasing the button or leaving the handle lowers the flag.

    Without an editor among its ancestors the handle leaves the indicator and the flag alone;
    without a drag-and-drop container it starts no drag. Message thread only. */
class DdItem : public juce::Component,
               public juce::SettableTooltipClient
{
public:
    DdItem (juce::String description, juce::Colour colour, juce::Colour secondColour, bool flag);
    ~DdItem() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void enablementChanged() override;
    void resized() override;

    /** Gives the icon its colour (halfway to white under the pointer) and the fitted outline;
        a handle in a disabled panel shows no icon. */
    void updateDrawable();

    /** The icon colour moved halfway to white: 255 - (255 - c) x 0.5 per channel, alpha kept. */
    static juce::Colour hoverColourFor (juce::Colour colour) noexcept;

    /** The drag description: "MA" followed by the source id. The owner sets it once it knows the
        unit's id. */
    juce::String description;

    juce::Colour iconColour;
    juce::Colour secondColour; // kept for the owner; the handle draws nothing with it
    bool flag;                 // kept for the owner; the handle does not read it

    juce::Path iconPath;
    QxStaticPath iconDrawable;

    /** Whether the pointer is over the handle (between enter and exit). */
    bool hovered = false;

    /** Image scale of the drag image: shown at 1 / 0.85 of the handle's size. */
    static constexpr float dragImageScale = 0.85f;

    /** Opacity of the drag image relative to the handle. */
    static constexpr float dragImageAlpha = 0.7f;

    static inline const juce::String tooltipText { "Drag and drop this modulator to a circle next to a parameter for assignment" };

private:
    AudioPluginAudioProcessorEditor* findEditor() const;

    /** Sets MasterData's source-drag flag and lets the processor's drag-state timer tell the
        panels in 10 ms. */
    void setSourceDragFlag (AudioPluginAudioProcessorEditor& editor, bool dragging);

    /** The editor whose flag this handle raised, so that a handle deleted mid-drag lowers it. */
    juce::Component::SafePointer<AudioPluginAudioProcessorEditor> flagOwner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DdItem)
};

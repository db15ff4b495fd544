#pragma once

#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

/** Binds a slider or a button to a property of a juce::ValueTree, with undo.

    The binding listens both ways instead of making the widget's value refer to the property: the
    framework's slider writes its constrained value back into a Value it refers to, so binding a
    property that holds an out-of-range, off-interval or non-finite value would rewrite the stored
    state (through the undo manager) merely because a panel was opened. Here:
    - the widget shows the stored value held to its range (a value that is not a finite number,
      or a text that does not start with one, shows the default) and never writes because it was
      bound or because the tree changed;
    - a user gesture (or a set with notification) writes the widget's value into the tree through
      the undo manager;
    - every change of the property (undo, redo, preset, host state) moves the widget.

    The binding belongs to the widget: it lives in the widget's properties and ends when the
    widget is destroyed or bound again. Message thread only. */
class QxParamAttacher2
{
public:
    /** Binds a slider. A missing property is created with the default (as a double) without the
        undo manager, so creating defaults leaves no undo step. The slider takes the range (skew
        and interval included); a double-click, or a click with alt held, returns it to the
        default. */
    static void attachToSlider (juce::ValueTree& tree, juce::UndoManager& undoManager, juce::Identifier& property,
                                float defaultValue, juce::NormalisableRange<double> range, juce::Slider& slider);

    /** The same, with the property given by name. */
    static void attachToSlider (juce::ValueTree& tree, juce::UndoManager& undoManager, const juce::String& property,
                                float defaultValue, juce::NormalisableRange<double> range, juce::Slider& slider);

    /** Binds a button's toggle state. A missing property is created as the integer 0 or 1 of the
        default state, without the undo manager; a click writes the integer 0 or 1. */
    static void attachToButton (juce::ValueTree& tree, juce::UndoManager& undoManager, juce::Identifier& property,
                                bool defaultState, juce::TextButton& button);

    /** How a binding turns a stored value into what its widget shows, given the fallback (the
        default); the widget still holds the result to its range. Bindings that need to show
        what an engine decodes (a switch that is on above 0.5, a choice truncated) give one. */
    using ShownValue = std::function<double (const juce::var& stored, double fallback)>;
    using ShownState = std::function<bool (const juce::var& stored, bool fallback)>;

    /** attachToSlider, showing what `shown` makes of the stored value. */
    static void attachToSlider (juce::ValueTree& tree, juce::UndoManager& undoManager, const juce::String& property,
                                float defaultValue, juce::NormalisableRange<double> range, juce::Slider& slider, ShownValue shown);

    /** attachToButton, showing what `shown` makes of the stored value. */
    static void attachToButton (juce::ValueTree& tree, juce::UndoManager& undoManager, juce::Identifier& property,
                                bool defaultState, juce::TextButton& button, ShownState shown);

    /** Ends a widget's binding (nothing when it has none). */
    static void detach (juce::Component& widget);

    /** True while the widget holds a binding. */
    static bool isAttached (const juce::Component& widget);

    /** A stored value as a number to show: a finite number as it stands, a text by its leading
        number, anything else (missing, not finite, no number) the fallback. */
    static double numberToShow (const juce::var& stored, double fallback);

    /** A stored switch as a state to show: a number other than 0 is on, 0 off; anything that is
        no finite number gives the fallback. */
    static bool stateToShow (const juce::var& stored, bool fallback);

    /** The widget property that holds the binding object. */
    static const juce::Identifier bindingProperty;
};

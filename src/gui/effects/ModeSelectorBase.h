#pragma once

#include <functional>
#include <vector>

#include "gui/lookandfeel/QxCLAF_FilterModeButton.h"
#include "gui/lookandfeel/QxCLAF_ModeButton.h"
#include "gui/widgets/QxGuiBase.h"

/** A row or column of radio buttons, exactly one lit, in front of a hidden index slider that
    carries the binding to a unit's choice property (its undo and its range).

    A click writes the lit button's index through the slider, one undoable change (a click on the
    lit button writes nothing). Any change of the property (undo, redo, preset, state, another
    editor) relights the buttons through an asynchronous update on the message thread, without
    writing. The buttons light what the unit decodes: the stored value truncated, then held to
    the choices.

    The members of the family give only their texts, their look, their font height and their
    layout; the owning panel sets the bounds, the enablement and, through onClick and onRelight,
    what follows a click or a relight. Message thread only. */
class ModeSelectorBase : public QxGuiBase,
                         public juce::Slider::Listener,
                         public juce::Button::Listener,
                         public juce::Value::Listener,
                         public juce::AsyncUpdater
{
public:
    enum class Look
    {
        text,       // QxCLAF_ModeButton
        filterIcon  // QxCLAF_FilterModeButton
    };

    enum class Layout
    {
        column,      // N rows of int ((h - 2) / N) (factor 0.25 or 0.333333)
        rowThirds,   // three cells of int ((w - 2) x 0.333333), 2 pixels apart
        rowSevenths, // seven touching cells of int ((w - 2) x 0.1425)
        rowFixed21   // cells 21 wide at any width
    };

    /** fontHeight 0 leaves "fnth" unset (the icon looks do not read it). */
    ModeSelectorBase (juce::StringArray labels, Look look, float fontHeight, Layout layout);
    ~ModeSelectorBase() override;

    /** Binds the index slider to a property of the unit: range 0 .. N - 1, step 1, default 0 (a
        missing property is created at the default without undo); lights the button of the
        choice the unit decodes from the stored value. Writes nothing else. */
    void bind (juce::ValueTree& unitTree, juce::UndoManager& undoManager, const juce::String& property = "b");

    void resized() override;
    void sliderValueChanged (juce::Slider*) override;
    void buttonClicked (juce::Button*) override;
    void valueChanged (juce::Value&) override;
    void handleAsyncUpdate() override;

    /** The index last lit by a click, an update or the binding. */
    int getCurrentIndex() const noexcept { return currentIndex; }
    int getNumChoices() const noexcept { return (int) buttons.size(); }

    /** The button bounds of a layout for N buttons in a selector of w x h (negative sizes are 0). */
    static std::vector<juce::Rectangle<int>> buttonBounds (Layout layout, int numButtons, int w, int h);

    /** Called after every click on a button, lit or not (the clipper redraws its curve). */
    std::function<void()> onClick;
    /** Called after every relight by the asynchronous update, with the lit index. */
    std::function<void (int)> onRelight;

    juce::SharedResourcePointer<QxCLAF_ModeButton> modeLaf;
    juce::SharedResourcePointer<QxCLAF_FilterModeButton> filterModeLaf;

    /** The hidden carrier of the mode value; never a child. */
    juce::Slider valueSlider;
    std::vector<std::unique_ptr<juce::TextButton>> buttons;
    const juce::StringArray labels;
    const Layout layout;

    static constexpr int radioGroup = 1000;
    static inline const char* const tooltip = "Selects the filter type";

private:
    void light (int index);

    int currentIndex = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModeSelectorBase)
};

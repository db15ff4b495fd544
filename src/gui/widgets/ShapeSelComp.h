#pragma once

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "ShapeSelCompOverlay.h"
#include "gui/lookandfeel/QxCLAF_PlyFxMenu.h"
#include "gui/lookandfeel/QxZELMAR_ColorTheme.h"

/** Chooses one shape of a family: 0 the 24 wave shapes of an LFO (items "1" to "24"), 1 the six
    curves of a two-dimensional LFO ("101" to "106"), 2 the ten step orders of a gate sequencer
    ("201" to "210"); item ids run from 1 in each family. It looks like a combo box that shows
    the chosen shape (QxCLAF_PlyFxMenu); a click on the overlay above it opens a grid of previews
    (PlyFxPanel) in a call-out box inside the editor, and choosing one stores its id in the
    bound tree property as one undo step.

    The binding listens both ways and never writes by itself: a stored value that is no id of the
    family (out of range, not a number, not finite) shows no selection, drawn as the first wave
    shape, and stays as it is until the user chooses. Message thread only. */
class ShapeSelComp : public juce::Component
{
public:
    /** family 0, 1 or 2 (others are held to that range). */
    explicit ShapeSelComp (int family);
    ~ShapeSelComp() override;

    void resized() override;

    /** Binds the choice to tree's property through undo: a missing property is created as
        defaultId (an integer) without undo; the stored id is shown; every later change of the
        property (undo, redo, a load) is shown; a choice is written as one undoable change.
        Binding again replaces the previous binding. */
    void setAttaches (juce::ValueTree& tree, juce::UndoManager& undo, juce::String property, int defaultId);

    /** Opens the grid of this selector's family in a call-out box in editor, pointing at the
        combo box; the button of the current choice (the first one when there is none) is lit.
        The box owns the grid. */
    juce::CallOutBox& openGrid (juce::Component& editor);

    /** Selects the shape at grid position index (0-based) with an asynchronous change
        notification, through which the binding stores it. Positions outside the family do
        nothing. */
    void choose (int index);

    /** Number of shapes in family (24, 6 or 10; 0 for another family). */
    static int numShapes (int family) noexcept;

    /** The number in the item text of the family's first shape: 1, 101 or 201. */
    static int firstItemNumber (int family) noexcept;

    /** The item id a stored value shows in family: a finite number (or a text starting with
        one) whose integer part is 1 to numShapes; 0 (no selection) for anything else. */
    static int idToShow (const juce::var& stored, int family);

    const int family;
    juce::SharedResourcePointer<QxZELMAR_ColorTheme> colorTheme;

private:
    juce::SharedResourcePointer<QxCLAF_PlyFxMenu> look; // outlives the combo box that uses it

public:
    juce::ComboBox comboBox;
    ShapeSelCompOverlay overlay;

private:
    class Binding;
    std::unique_ptr<Binding> binding;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ShapeSelComp)
};

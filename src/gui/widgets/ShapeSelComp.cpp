/*
 * Keeps a combo box and one tree property in step. A choice sets the box's id, whose change
 * message reaches the Binding, and that writes the tree. A change in the tree goes the other way:
 * the Binding turns the stored value into an id through idToShow and selects it without
 * notification, so the two directions do not feed each other.
 */
#include "ShapeSelComp.h"

#include <cmath>
#include <limits>

#include "PlyFxPanel.h"
#include "QxParamAttacher2.h"
#include "gui/lookandfeel/QxLafProps.h"

//==============================================================================
/** Keeps the combo box and one tree property in step without referring the box's value to the
    property: the framework's combo box writes its id back into a Value it refers to, which would
    rewrite (through the undo manager) a stored value the family does not know. */
class ShapeSelComp::Binding : private juce::ValueTree::Listener,
                              private juce::ComboBox::Listener
{
public:
    // Listeners belong to a ValueTree object, not to the data it shares, so the binding registers
    // on its own member copy, which lives as long as it does. The undo manager is held by
    // reference and must outlive the binding.
    Binding (ShapeSelComp& s, juce::ValueTree& t, juce::UndoManager& um, const juce::Identifier& p)
        : selector (s), tree (t), undoManager (um), property (p)
    {
        tree.addListener (this);
        selector.comboBox.addListener (this);
        show();
    }

    ~Binding() override
    {
        tree.removeListener (this);
        selector.comboBox.removeListener (this);
    }

private:
    void show() { selector.comboBox.setSelectedId (idToShow (tree[property], selector.family), juce::dontSendNotification); }

    void comboBoxChanged (juce::ComboBox*) override
    {
        const int id = selector.comboBox.getSelectedId();
        // Id 0 means no selection; returning here leaves an unknown stored value as it is.
        if (id < 1 || id > numShapes (selector.family))
            return;
        // The shape the tree already holds: choosing it again is no change.
        if (id == idToShow (tree[property], selector.family))
            return;
        // The undo manager drops actions performed while it undoes or redoes.
        if (undoManager.isPerformingUndoRedo())
        {
            // Without the undo manager the choice is still stored, but it forms no undo step.
            tree.setProperty (property, id, nullptr);
            return;
        }
        // Each choice gets its own transaction: after choosing 3 and then 5, one undo returns to
        // 3.
        undoManager.beginNewTransaction();
        tree.setProperty (property, id, &undoManager);
    }

    void valueTreePropertyChanged (juce::ValueTree& changed, const juce::Identifier& changedProperty) override
    {
        // The tree also reports changes in its children, so a property of the same name there must
        // be told apart.
        if (changed == tree && changedProperty == property)
            show();
    }

    void valueTreeRedirected (juce::ValueTree&) override { show(); }

    ShapeSelComp& selector;
    juce::ValueTree tree;
    juce::UndoManager& undoManager;
    const juce::Identifier property;
};

//==============================================================================
ShapeSelComp::ShapeSelComp (int familyNumber) : family (juce::jlimit (0, 2, familyNumber))
{
    // Texts and ids differ: family 2 shows "201" to "210" for ids 1 to 10.
    const int first = firstItemNumber (family);
    for (int i = 0; i < numShapes (family); ++i)
        comboBox.addItem (juce::String (first + i), i + 1);

    comboBox.setLookAndFeel (&look.get());
    comboBox.getProperties().set (qx::props::fontsize, 0.5);
    comboBox.getProperties().set (qx::props::arrowsize, 0.2);
    comboBox.getProperties().set (qx::props::typ, family);
    comboBox.setColour (juce::ComboBox::outlineColourId, juce::Colour (0xff4a4a4a));
    comboBox.setColour (juce::ComboBox::textColourId, juce::Colour (0xffc0c0c0));
    comboBox.setColour (juce::ComboBox::arrowColourId, juce::Colour (0xff909090));
    // The box lets presses through, so the mouse never opens its own menu; the overlay is added
    // after it and lies on top.
    comboBox.setInterceptsMouseClicks (false, false);
    comboBox.setWantsKeyboardFocus (false);

    addAndMakeVisible (comboBox);
    addAndMakeVisible (overlay);
}

ShapeSelComp::~ShapeSelComp()
{
    binding.reset();
    comboBox.setLookAndFeel (nullptr);
}

void ShapeSelComp::resized()
{
    comboBox.setBounds (getLocalBounds());
    overlay.setBounds (getLocalBounds());
}

void ShapeSelComp::setAttaches (juce::ValueTree& tree, juce::UndoManager& undo, juce::String property, int defaultId)
{
    // The old binding goes even when the new arguments are unusable, which leaves the selector
    // unbound.
    binding.reset();
    if (! tree.isValid() || property.isEmpty())
        return;
    const juce::Identifier id (property);
    // The default is written before the new binding exists, so its first show already finds a
    // value.
    if (! tree.hasProperty (id))
        tree.setProperty (id, defaultId, nullptr);
    binding = std::make_unique<Binding> (*this, tree, undo, id);
}

juce::CallOutBox& ShapeSelComp::openGrid (juce::Component& editor)
{
    auto grid = std::make_unique<PlyFxPanel> (family, *this);
    // With no selection the index is -1, which is raised to 0.
    grid->lightButton (juce::jmax (0, comboBox.getSelectedItemIndex()));
    const auto size = PlyFxPanel::sizeFor (family, editor.getWidth(), editor.getHeight());
    grid->setSize (size.x, size.y);

    // The call-out box becomes a child of the editor, so its target must be in the editor's
    // coordinates. The box deletes itself when dismissed, so the returned reference is good only
    // while it is open.
    const auto target = editor.getLocalArea (&comboBox, comboBox.getLocalBounds());
    auto& box = juce::CallOutBox::launchAsynchronously (std::move (grid), target, &editor);
    box.setColour (juce::BubbleComponent::backgroundColourId, colorTheme->colours[29]);
    box.setColour (juce::BubbleComponent::outlineColourId, juce::Colour (0xff707070));
    return box;
}

void ShapeSelComp::choose (int index)
{
    if (index < 0 || index >= numShapes (family))
        return;
    // Grid positions count from 0 and ids from 1, so position 4 selects id 5.
    comboBox.setSelectedId (index + 1, juce::sendNotificationAsync);
}

int ShapeSelComp::numShapes (int familyNumber) noexcept
{
    switch (familyNumber)
    {
        case 0: return 24;
        case 1: return 6;
        case 2: return 10;
        default: return 0;
    }
}

int ShapeSelComp::firstItemNumber (int familyNumber) noexcept
{
    return familyNumber * 100 + 1;
}

int ShapeSelComp::idToShow (const juce::var& stored, int familyNumber)
{
    // NaN as the fallback lets the finite test below catch values that give no number.
    const double number = QxParamAttacher2::numberToShow (stored, std::numeric_limits<double>::quiet_NaN());
    if (! std::isfinite (number))
        return 0;
    // The range is tested as a double, before the cast, since converting a number too large for
    // int is undefined. In family 1, 6.9 gives 6, while 7 and 0.5 give 0.
    const double whole = std::trunc (number);
    return (whole >= 1.0 && whole <= (double) numShapes (familyNumber)) ? (int) whole : 0;
}

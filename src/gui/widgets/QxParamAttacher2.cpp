/*
 * Connects a widget to a tree property through a reference-counted binding object stored among the
 * widget's own properties. Tree changes reach the widget through show(), which sends no
 * notification, and user changes reach the tree through write() and the undo manager. The attach
 * functions follow one order: drop the old binding, create a missing property, prepare the widget,
 * then create the new binding, whose constructor shows the stored value at once. Stored values are
 * turned into shown ones by a caller's function if given, otherwise by numberToShow or
 * stateToShow.
 */
#include "QxParamAttacher2.h"

#include <cmath>
#include <limits>

#include "gui/lookandfeel/QxLafProps.h"

const juce::Identifier QxParamAttacher2::bindingProperty { "qxbinding" };

namespace
{
/** What a binding shares: the tree handle it listens on, the property and the undo manager, and
    a guard that keeps the widget's own echo of a tree change from being written back. Held by
    the widget's properties, so it is released with the widget. It may outlive the widget's own
    parts (properties are destroyed last), so it reaches the widget only through a SafePointer,
    which the component clears before that. */
class BindingBase : public juce::ReferenceCountedObject,
                    private juce::ValueTree::Listener
{
public:
    // The tree is kept as a handle of its own, because listeners are registered on a particular
    // handle and the caller's may go away. The undo manager is held by reference and must outlive
    // the binding.
    BindingBase (juce::ValueTree& t, juce::UndoManager& um, const juce::Identifier& p)
        : tree (t), undoManager (um), property (p)
    {
    }

    ~BindingBase() override { tree.removeListener (this); }

protected:
    // Called from the derived constructors rather than from this base's, because a tree callback
    // runs the virtual show(), which needs the derived members.
    void startListening() { tree.addListener (this); }

    /** Writes a user's value as one undoable property change. */
    void write (const juce::var& value)
    {
        // The resulting property change comes straight back through valueTreePropertyChanged;
        // show() then sets the widget without notification, so the round ends there.
        if (! showing)
            tree.setProperty (property, value, &undoManager);
    }

    /** Runs a display update with writing turned off. */
    template <typename Fn>
    void showWithoutWriting (Fn&& fn)
    {
        const juce::ScopedValueSetter<bool> guard (showing, true);
        fn();
    }

    virtual void show() = 0;

    juce::ValueTree tree;
    juce::UndoManager& undoManager;
    const juce::Identifier property;

private:
    void valueTreePropertyChanged (juce::ValueTree& changed, const juce::Identifier& changedProperty) override
    {
        // A tree's listeners also hear of changes in its descendants, so a child with a property
        // of the same name must be told apart here.
        if (changed == tree && changedProperty == property)
            show();
    }

    void valueTreeRedirected (juce::ValueTree&) override { show(); }

    bool showing = false;
};

class SliderBinding final : public BindingBase,
                            private juce::Slider::Listener
{
public:
    SliderBinding (juce::ValueTree& t, juce::UndoManager& um, const juce::Identifier& p, double fallbackValue, juce::Slider& s,
                   QxParamAttacher2::ShownValue shownValue)
        : BindingBase (t, um, p), slider (&s), fallback (fallbackValue), shown (std::move (shownValue))
    {
        s.addListener (this);
        startListening();
        // Comes last, when all members are set. The class is final, so the virtual call made
        // during construction reaches this class's show().
        show();
    }

    ~SliderBinding() override
    {
        // The pointer is null once the widget is being destroyed, and then there is nothing left
        // to unregister from.
        if (auto* s = slider.getComponent())
            s->removeListener (this);
    }

private:
    void show() override
    {
        if (auto* s = slider.getComponent())
            showWithoutWriting ([&] {
                const double v = shown ? shown (tree[property], fallback) : QxParamAttacher2::numberToShow (tree[property], fallback);
                // A caller's function may return a value that is not finite, so the result is
                // checked here as well. The slider holds the value to its range, while the tree
                // keeps what was stored.
                s->setValue (std::isfinite (v) ? v : fallback, juce::dontSendNotification);
            });
    }

    void sliderValueChanged (juce::Slider* s) override { write (s->getValue()); }

    juce::Component::SafePointer<juce::Slider> slider;
    const double fallback;
    const QxParamAttacher2::ShownValue shown;
};

class ButtonBinding final : public BindingBase,
                            private juce::Button::Listener
{
public:
    ButtonBinding (juce::ValueTree& t, juce::UndoManager& um, const juce::Identifier& p, bool fallbackState, juce::Button& b,
                   QxParamAttacher2::ShownState shownState)
        : BindingBase (t, um, p), button (&b), fallback (fallbackState), shown (std::move (shownState))
    {
        b.addListener (this);
        startListening();
        show();
    }

    ~ButtonBinding() override
    {
        if (auto* b = button.getComponent())
            b->removeListener (this);
    }

private:
    void show() override
    {
        if (auto* b = button.getComponent())
            showWithoutWriting ([&] {
                const bool on = shown ? shown (tree[property], fallback) : QxParamAttacher2::stateToShow (tree[property], fallback);
                b->setToggleState (on, juce::dontSendNotification);
            });
    }

    // Reads the state as it is after the click. The button must be set to toggle on clicks by its
    // owner, as attaching does not do that.
    void buttonClicked (juce::Button* b) override { write (b->getToggleState() ? 1 : 0); }

    juce::Component::SafePointer<juce::Button> button;
    const bool fallback;
    const QxParamAttacher2::ShownState shown;
};

void holdBinding (juce::Component& widget, BindingBase* binding)
{
    // The var holds a counted reference, so nobody deletes the binding by hand: it goes when the
    // property is removed or the widget's properties are destroyed.
    widget.getProperties().set (QxParamAttacher2::bindingProperty, juce::var (static_cast<juce::ReferenceCountedObject*> (binding)));
}
} // namespace

double QxParamAttacher2::numberToShow (const juce::var& stored, double fallback)
{
    double value = fallback;
    if (stored.isString())
    {
        if (auto parsed = qx::props::parseNumber (stored.toString()))
            value = *parsed;
    }
    else if (stored.isDouble() || stored.isInt() || stored.isInt64() || stored.isBool())
    {
        value = (double) stored;
    }
    // A fallback that is itself not finite is returned unchanged, which stateToShow relies on.
    return std::isfinite (value) ? value : fallback;
}

bool QxParamAttacher2::stateToShow (const juce::var& stored, bool fallback)
{
    // NaN serves as the mark for "no number", so a real 0 stays distinct from a missing value: 0
    // gives off, 0.3 gives on, and a missing value gives the fallback.
    const double number = numberToShow (stored, std::numeric_limits<double>::quiet_NaN());
    return std::isfinite (number) ? number != 0.0 : fallback;
}

void QxParamAttacher2::attachToSlider (juce::ValueTree& tree, juce::UndoManager& undoManager, juce::Identifier& property,
                                       float defaultValue, juce::NormalisableRange<double> range, juce::Slider& slider)
{
    // Done before the checks, so a call with an invalid tree or a null property leaves the slider
    // unbound instead of still tied to its former property.
    detach (slider);
    if (! tree.isValid() || property.isNull())
        return;
    if (! tree.hasProperty (property))
        tree.setProperty (property, (double) defaultValue, nullptr);

    // The range must be in place before the binding shows the stored value: with a range of 0 to
    // 10 still set, a stored 440 would show as 10.
    slider.setNormalisableRange (range);
    slider.setDoubleClickReturnValue (true, (double) defaultValue);
    holdBinding (slider, new SliderBinding (tree, undoManager, property, (double) defaultValue, slider, {}));
}

void QxParamAttacher2::attachToSlider (juce::ValueTree& tree, juce::UndoManager& undoManager, const juce::String& property,
                                       float defaultValue, juce::NormalisableRange<double> range, juce::Slider& slider)
{
    if (property.isEmpty())
    {
        detach (slider);
        return;
    }
    // A named variable is needed because the Identifier overload takes a non-const reference,
    // which a temporary cannot bind to.
    juce::Identifier id (property);
    attachToSlider (tree, undoManager, id, defaultValue, range, slider);
}

void QxParamAttacher2::attachToButton (juce::ValueTree& tree, juce::UndoManager& undoManager, juce::Identifier& property,
                                       bool defaultState, juce::TextButton& button)
{
    detach (button);
    if (! tree.isValid() || property.isNull())
        return;
    if (! tree.hasProperty (property))
        tree.setProperty (property, defaultState ? 1 : 0, nullptr);

    holdBinding (button, new ButtonBinding (tree, undoManager, property, defaultState, button, {}));
}

void QxParamAttacher2::attachToSlider (juce::ValueTree& tree, juce::UndoManager& undoManager, const juce::String& property,
                                       float defaultValue, juce::NormalisableRange<double> range, juce::Slider& slider, ShownValue shown)
{
    detach (slider);
    if (! tree.isValid() || property.isEmpty())
        return;
    // Made only after the empty check, since an Identifier must not be built from an empty name.
    const juce::Identifier id (property);
    if (! tree.hasProperty (id))
        tree.setProperty (id, (double) defaultValue, nullptr);

    slider.setNormalisableRange (range);
    slider.setDoubleClickReturnValue (true, (double) defaultValue);
    holdBinding (slider, new SliderBinding (tree, undoManager, id, (double) defaultValue, slider, std::move (shown)));
}

void QxParamAttacher2::attachToButton (juce::ValueTree& tree, juce::UndoManager& undoManager, juce::Identifier& property,
                                       bool defaultState, juce::TextButton& button, ShownState shown)
{
    detach (button);
    if (! tree.isValid() || property.isNull())
        return;
    // Stored as an integer, the same form that a click writes later.
    if (! tree.hasProperty (property))
        tree.setProperty (property, defaultState ? 1 : 0, nullptr);

    holdBinding (button, new ButtonBinding (tree, undoManager, property, defaultState, button, std::move (shown)));
}

void QxParamAttacher2::detach (juce::Component& widget)
{
    // Releasing the reference runs the binding's destructors, which unregister it from the widget
    // and the tree. The property keeps its value in the tree.
    widget.getProperties().remove (bindingProperty);
}

bool QxParamAttacher2::isAttached (const juce::Component& widget)
{
    return widget.getProperties().contains (bindingProperty);
}

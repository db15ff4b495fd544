/*
 * Keeps a group of radio buttons in step with one choice property, using a hidden slider as the
 * go-between. A click runs buttonClicked, which writes the index to the slider and so to the
 * property. A change of the value comes back through valueChanged, which queues handleAsyncUpdate
 * to light the matching button. Lighting sends no notification, so a relight cannot start another
 * write. Nothing reaches a property until bind has been called.
 */
#include "ModeSelectorBase.h"

#include <cmath>

#include "gui/lookandfeel/QxLafProps.h"
#include "gui/rack/FxPanelKit.h"
#include "gui/widgets/QxParamAttacher2.h"

ModeSelectorBase::ModeSelectorBase (juce::StringArray texts, Look look, float fontHeight, Layout l) : labels (std::move (texts)), layout (l)
{
    const auto& c = colorTheme->colours;
    // The casts give both branches the common base type, which the conditional expression needs.
    juce::LookAndFeel* laf = look == Look::text ? (juce::LookAndFeel*) &modeLaf.getObject() : (juce::LookAndFeel*) &filterModeLaf.getObject();
    for (int i = 0; i < labels.size(); ++i)
    {
        auto b = std::make_unique<juce::TextButton>();
        addAndMakeVisible (*b);
        b->setButtonText (labels[i]);
        // Radio groups work among the children of one parent, so several selectors can use the
        // same id without switching each other off.
        b->setRadioGroupId (radioGroup);
        b->setLookAndFeel (laf);
        b->setClickingTogglesState (true);
        b->setTooltip (tooltip);
        b->setColour (juce::TextButton::buttonOnColourId, c[13]);
        b->setColour (juce::TextButton::buttonColourId, c[7]);
        b->setColour (juce::TextButton::textColourOnId, c[15]);
        b->setColour (juce::TextButton::textColourOffId, c[16]);
        if (fontHeight > 0.0f)
            b->getProperties().set (qx::props::fnth, fontHeight);
        b->addListener (this);
        buttons.push_back (std::move (b));
    }

    valueSlider.setName ("Waveform");
    valueSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    valueSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
}

ModeSelectorBase::~ModeSelectorBase()
{
    // The queued relight, the value listener and the binding go first, so none of them can ask for
    // a relight while the buttons are taken apart.
    cancelPendingUpdate();
    valueSlider.getValueObject().removeListener (this);
    QxParamAttacher2::detach (valueSlider);
    for (auto& b : buttons)
    {
        b->removeListener (this);
        b->setLookAndFeel (nullptr);
    }
}

void ModeSelectorBase::bind (juce::ValueTree& unitTree, juce::UndoManager& undoManager, const juce::String& property)
{
    // The listener is off while the attachment sets up the slider, and a relight still queued is
    // cancelled below; bind lights the button itself, at once.
    valueSlider.getValueObject().removeListener (this);
    const int n = getNumChoices();
    // With a single choice the upper end stays 1, because a range from 0 to 0 would have no
    // length.
    QxParamAttacher2::attachToSlider (unitTree, undoManager, property, 0.0f, juce::NormalisableRange<double> (0.0, (double) juce::jmax (1, n - 1), 1.0),
                                      valueSlider, qx::fxkit::choiceAsDecoded (n));
    valueSlider.getValueObject().addListener (this);
    cancelPendingUpdate();
    const double v = valueSlider.getValue();
    // With four choices, 2.7 lights button 2 and 9 lights button 3. The finite test must precede
    // the cast, since converting a NaN to int is undefined.
    light (std::isfinite (v) ? juce::jlimit (0, n - 1, (int) v) : 0);
}

void ModeSelectorBase::light (int index)
{
    for (int i = 0; i < getNumChoices(); ++i)
        buttons[(size_t) i]->setToggleState (i == index, juce::dontSendNotification);
    currentIndex = index;
}

void ModeSelectorBase::buttonClicked (juce::Button*)
{
    // Looks for the lit button instead of using the argument, so the result is the same whichever
    // button of the group reports the click.
    for (int i = 0; i < getNumChoices(); ++i)
    {
        if (buttons[(size_t) i]->getToggleState())
        {
            // The slider writes only when the index changes: a click on the lit button adds no step.
            valueSlider.setValue ((double) i, juce::sendNotificationSync);
            // Set here already, so onClick sees the new index without waiting for the asynchronous
            // relight.
            currentIndex = i;
            break;
        }
    }
    if (onClick)
        onClick();
}

void ModeSelectorBase::valueChanged (juce::Value&)
{
    // Only queues the work. The slider is read when the update runs, so a burst of changes ends in
    // one relight with the latest value.
    cancelPendingUpdate();
    triggerAsyncUpdate();
}

void ModeSelectorBase::sliderValueChanged (juce::Slider*)
{
    cancelPendingUpdate();
    triggerAsyncUpdate();
}

void ModeSelectorBase::handleAsyncUpdate()
{
    const double v = valueSlider.getValue();
    // A value that is not finite, like -1 below, leaves the lit button and currentIndex as they
    // were and skips onRelight.
    if (! std::isfinite (v))
        return;
    const int i = (int) v;
    if (i == -1)
        return;
    // Lights first, so getCurrentIndex already agrees with the index handed to onRelight.
    light (i);
    if (onRelight)
        onRelight (i);
}

std::vector<juce::Rectangle<int>> ModeSelectorBase::buttonBounds (Layout layout, int n, int w, int h)
{
    std::vector<juce::Rectangle<int>> out;
    const int w2 = juce::jmax (w - 2, 0), h2 = juce::jmax (h - 2, 0);
    for (int i = 0; i < n; ++i)
    {
        switch (layout)
        {
            case Layout::column:
            {
                // Four buttons share the height in quarters, any other count uses thirds. Four in
                // a height of 82 give steps of 20: tops at 2, 22, 42 and 62, each 18 high.
                const float factor = n == 4 ? 0.25f : 0.333333f;
                const int c = (int) ((float) h2 * factor);
                out.emplace_back (1, 2 + i * c, w2, juce::jmax (c - 2, 0));
                break;
            }
            case Layout::rowThirds:
            {
                // The factor lies just under a third and the product is cut: a width of 152 gives
                // 49, so cells 47 wide start at 2, 51 and 100.
                const int c = (int) ((float) w2 * 0.333333f);
                out.emplace_back (2 + i * c, 1, juce::jmax (c - 2, 0), h2);
                break;
            }
            case Layout::rowSevenths:
            {
                // A width of 142 gives 19.95, cut to 19; seven cells take 133 of the 140 pixels
                // and the rest stays free on the right.
                const int c = (int) ((float) w2 * 0.1425f);
                out.emplace_back (1 + i * c, 1, c, h2);
                break;
            }
            case Layout::rowFixed21:
                // The width is not consulted: four buttons end at 85 even in a narrower selector.
                out.emplace_back (1 + 21 * i, 1, 21, h2);
                break;
        }
    }
    return out;
}

void ModeSelectorBase::resized()
{
    const auto bounds = buttonBounds (layout, getNumChoices(), getWidth(), getHeight());
    // buttonBounds returns one rectangle per button in every layout, so the index fits both lists.
    for (size_t i = 0; i < bounds.size(); ++i)
        buttons[i]->setBounds (bounds[i]);
}

/*
 * Joins a switch button to three modulation slots and moves between two states. Command 1000 picks
 * the state: with a slot in use a timer feeds the live offset to the button, otherwise polling
 * stops and the normal colours return. Each such command also lays the panel out again, because
 * the slots' place depends on that state and not on the panel's size alone.
 */
#include "MBtnPanel.h"

#include "QxDelayedCall.h"
#include "QxParamAttacher2.h"
#include "core/MasterData.h"

MBtnPanel::MBtnPanel (MasterData& md, juce::UndoManager& undoManager, juce::String name, int)
    : ModSlotsPanelBase (md)
{
    qx::delayed::call (button, buttonRefreshDelayMs, [this] { button.refresh(); });

    sharedFuncs->initButton (button, name, true, 12.0f, 2.0f, 0, juce::Colour (0x00ffffff), juce::Colour (0x00ffffff),
                             BtnBase::onTextColour, BtnBase::offTextColour, {}, this);
    button.setLookAndFeel (&buttonLook.getObject());

    createAssignKnobs (undoManager);

    qx::delayed::call (*this, enableDelayMs, [this] { enablementChanged(); });
    // Until this delay has passed, a change of parent does not bind; an enablement change may bind
    // earlier.
    qx::delayed::call (*this, bindDelayMs, [this] {
        bindDue = true;
        updateListeners();
    });
}

MBtnPanel::~MBtnPanel()
{
    stopTimer();
    QxParamAttacher2::detach (button);
    button.setLookAndFeel (nullptr);
}

void MBtnPanel::setAttaches (juce::ValueTree& unitTree, juce::UndoManager& undoManager, juce::String letter, bool, bool)
{
    juce::Identifier switchProperty (letter + "0");
    QxParamAttacher2::attachToButton (unitTree, undoManager, switchProperty, false, button);
    attachSlots (unitTree, undoManager, letter);
}

//==============================================================================
void MBtnPanel::parentHierarchyChanged()
{
    if (bindDue)
        updateListeners();
}

void MBtnPanel::updateListeners()
{
    bindToEditor();
}

void MBtnPanel::enablementChanged()
{
    // Retries a binding that has not succeeded yet, for instance because no editor was among the
    // ancestors.
    if (! bound)
        updateListeners();
    button.repaint();
}

void MBtnPanel::handleCommandMessage (int commandId)
{
    if (commandId != 1000)
        return;
    if (anySlotActive())
    {
        startTimer (pollIntervalMs);
    }
    else
    {
        stopTimer();
        // Nothing polls from here on, so the last modulated colours would otherwise stay on the
        // button.
        button.setModVal (0.0f);
        button.restoreTextColours();
    }
    resized();
}

void MBtnPanel::timerCallback()
{
    button.setModVal (masterData.dispVals.get (dispKey));
}

//==============================================================================
void MBtnPanel::resized()
{
    const int w = getWidth(), h = getHeight();
    const int L = colorTheme->layout16;

    if (showsAssignLayout())
    {
        const int s = juce::jmin (h, assignRowHeight);
        const int b = h - s;
        button.setBounds (0, 0, w, juce::jmin (b, L));
        // With a width of 100 the pitch is 33: the knobs start at 1, 34 and 67, each 31 wide.
        const int p = juce::jmin (w, (int) (w * 0.333333));
        for (int i = 0; i < 3; ++i)
        {
            auto& a = *asgmKnobs[(size_t) i];
            a.setBounds (1 + i * p, b + 3, juce::jmax (p - 2, 0), juce::jmax (s - 4, 0));
            // Undoes the click blocking that the plain layout below leaves on the knobs.
            a.setInterceptsMouseClicks (true, true);
        }
        return;
    }

    // The margins shrink before the button width can go negative: a width of 100 gives 5 + 90 + 5,
    // a width of 7 gives 5 + 0 + 2.
    const int k = juce::jmin (h, L);
    const int e = juce::jmin (w, 5);
    const int q = w - e;
    const int f = juce::jmin (q, 5);
    button.setBounds (e, h / 2 - k / 2, q - f, k);
    // Empty and unmarked here: they must not take the clicks meant for the button.
    for (auto& a : asgmKnobs)
        a->setInterceptsMouseClicks (false, false);
}

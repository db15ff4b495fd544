/*
 * Assembles the simple delay's panel around a DelayControls object, which builds, binds, resets
 * and lays out the knobs, switches and boxes. The panel itself adds a painted backdrop, the title
 * bar colours and the visibility of the note-character selector, which depends on both the power
 * and the sync button. The constructor creates the children, setAttaches() ties them to the unit's
 * tree, and pwrStateChanged() brings them in line with the buttons.
 */
#include "FX_SmpDlPnl.h"

#include "gui/widgets/QxDelayedCall.h"

FX_SmpDlPnl::FX_SmpDlPnl (int id, juce::String t, juce::ValueTree tree, juce::UndoManager& um, MasterData& md)
    : FX_UnitPanelBase (id, std::move (t), tree, um, md), controls (md, um)
{
    presetExt = ".fxsdl";
    pnlW = panelWidth;

    decoPath.setFill (colorTheme->colours[7]);
    decoPath.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (decoPath); // over the body, under the controls
    controls.build (*this);

    panelColour = colorTheme->colours[6];
    for (auto* b : { &titleBar.powerButton, &titleBar.delButton, &foldButton })
    {
        b->setColour (juce::TextButton::buttonColourId, panelColour);
        b->setColour (juce::TextButton::buttonOnColourId, panelColour);
    }

    // pwrStateChanged() runs last, so its stricter test, power and sync both on, settles whether
    // the selector shows.
    qx::delayed::call (*this, startupDelayMs, [this] {
        controls.delayCharBtn.setVisible (controls.syncBtn.getToggleState());
        pwrStateChanged();
    });
}

FX_SmpDlPnl::~FX_SmpDlPnl() = default;

void FX_SmpDlPnl::setAttaches (juce::ValueTree& tree)
{
    titleBar.srcHandle.description = unitKeyPrefix + juce::String (unitId);
    attachPowerButton (tree);
    controls.attach (*this, tree);
    controls.duckSensSlider.setTooltip ("The higher this value, the ducking will occur at a lower threshold level.");
    controls.duckRelSlider.setTooltip ("Sets the time it takes the ducking signal to return to initial value.");
}

void FX_SmpDlPnl::initialize()
{
    titleBar.powerButton.setToggleState (true, juce::sendNotificationSync);
    if (unitTree.isValid())
        unitTree.setProperty (foldProperty, 0, &undoManager); // unfolds without the fold button's action
    controls.initialize();
    controls.delayCharBtn.buttons[0].setToggleState (true, juce::sendNotificationSync);
}

void FX_SmpDlPnl::pwrStateChanged()
{
    const bool on = titleBar.powerButton.getToggleState();
    controls.applyPower (on);
    // Set after applyPower() so that this test has the last word: power on with sync off still
    // hides the selector.
    controls.delayCharBtn.setVisible (on && controls.syncBtn.getToggleState());
}

void FX_SmpDlPnl::resized()
{
    // The base's items are placed even when folded; the controls and backdrop then keep their last
    // bounds.
    resizedGlobalItems();
    if (isFolded())
        return;
    const auto& theme = *colorTheme;
    const auto area = contentArea.reduced (theme.layout14);
    const auto areas = controls.layout (area, theme.layout15);
    juce::Path deco;
    DelayControls::addDecoShapes (deco, areas, theme.layout17);
    decoPath.setPath (deco);
}

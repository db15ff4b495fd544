/*
 * Runs the tape stop panel: a trigger, a sync switch and a time knob, all bound to the panel's own
 * unitTree, with resets, texts and outlines delegated to the qx::glitch helpers. The constructor
 * creates the children, and setAttaches() binds them and then refreshes their enabled state.
 * pwrStateChanged() only enables or disables, so the delayed refresh and undo can call it freely;
 * releasing the trigger is kept apart in powerClicked().
 */
#include "FX_TapeStpPnl.h"

#include "GlitchKit.h"
#include "GlitchTexts.h"
#include "effects/TapeStpEngine.h"
#include "gui/rack/FxPanelKit.h"
#include "gui/widgets/QxDelayedCall.h"

namespace
{
constexpr float timeDefault = 0.5f;
} // namespace

FX_TapeStpPnl::FX_TapeStpPnl (int id, juce::String title, juce::ValueTree tree, juce::UndoManager& um, MasterData& md)
    : FX_UnitPanelBase (id, std::move (title), tree, um, md), timeKnobPnl (md, um, "Time", 0), trigBtnPnl (md, um, "---", 0)
{
    presetExt = ".fxtape";
    pnlW = panelWidth;

    const auto& theme = *colorTheme;
    panelColour = theme.colours[6];
    decoPath.setFill (theme.colours[7]);
    decoPath.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (decoPath);

    addAndMakeVisible (timeKnobPnl);
    addAndMakeVisible (trigBtnPnl);
    // The trigger keeps the look's own icon, the pause sign.

    qx::glitch::initSyncButton (syncBtn, *this, iconBtnLaf.getObject(), "0011");
    qx::glitch::colourTitleButtons (*this);
    titleBar.powerButton.onClick = [this] { powerClicked(); };

    qx::delayed::call (*this, 300, [this] { pwrStateChanged(); });
}

// Lets go of the shared look before the members are destroyed, so the button holds no pointer to
// it by then.
FX_TapeStpPnl::~FX_TapeStpPnl() { syncBtn.setLookAndFeel (nullptr); }

std::unique_ptr<FX_UnitPanelBase> FX_TapeStpPnl::make (const FxPanelRow& row, int unitId, juce::ValueTree unitTree,
                                                       juce::UndoManager& undoManager, MasterData& masterData, AudioBufferQueue<float>*)
{
    return std::make_unique<FX_TapeStpPnl> (unitId, row.title, std::move (unitTree), undoManager, masterData);
}

//==============================================================================
void FX_TapeStpPnl::setAttaches (juce::ValueTree&)
{
    auto& tree = unitTree;
    titleBar.srcHandle.description = unitKeyPrefix + juce::String (unitId);

    attachPowerButton (tree);
    juce::Identifier sync (juce::String::charToString (TapeStpEngine::sync));
    // The table holds a number, so only a default above 0.5 counts as on.
    QxParamAttacher2::attachToButton (tree, undoManager, sync, tableDefault (TapeStpEngine::sync) > 0.5f, syncBtn,
                                      qx::fxkit::toggleAsDecoded());
    // Interval 0 leaves the knob continuous and skew 1 keeps it linear.
    timeKnobPnl.setAttaches (tree, undoManager, juce::String::charToString (TapeStpEngine::time), timeDefault,
                             juce::NormalisableRange<double> (0.0, 1.0, 0.0, 1.0), false);
    trigBtnPnl.setAttaches (tree, undoManager, juce::String::charToString (TapeStpEngine::trigger), false, false);

    auto& knob = timeKnobPnl.knob;
    knob.setTooltip ("Sets the amout of time until tape reel stops.");
    const auto* names = &timeData.getObject();
    // The text function keeps plain pointers to the switch and the name table, so it is valid only
    // as long as the panel.
    auto* syncButton = &syncBtn;
    knob.textFromValueFunction = [names, syncButton] (double v) {
        return qx::glitch::stopText (v, syncButton->getToggleState(), *names); // sync as it is when the text is made
    };

    trigBtnPnl.dispKey = displayKey (TapeStpEngine::trigger);
    timeKnobPnl.dispKey = displayKey (TapeStpEngine::time);

    // Binding may have changed the power button, so the enabled states are brought up to date
    // last.
    pwrStateChanged();
}

void FX_TapeStpPnl::initialize()
{
    titleBar.powerButton.setToggleState (true, juce::sendNotification);
    // The button is changed silently and the property written directly, so unfolding does not go
    // through the button's action but is still recorded for undo.
    foldButton.setToggleState (false, juce::dontSendNotification);
    if (unitTree.isValid())
        qx::glitch::writeValue (unitTree, undoManager, foldProperty, 0);
    qx::glitch::resetKnob (timeKnobPnl, unitTree, undoManager);
    qx::glitch::releaseTrigger (trigBtnPnl);
    qx::glitch::clearSlots (trigBtnPnl.asgmKnobs);
    syncBtn.setToggleState (true, juce::sendNotification);
}

void FX_TapeStpPnl::checkMacroAssignState (std::array<int, 8>& used) { qx::glitch::checkMacros ({ &timeKnobPnl }, used); }

void FX_TapeStpPnl::powerClicked()
{
    // Only the user's click releases the trigger, so the release joins the undo step of "a".
    if (! titleBar.powerButton.getToggleState())
        qx::glitch::releaseTrigger (trigBtnPnl);
    pwrStateChanged();
}

void FX_TapeStpPnl::pwrStateChanged()
{
    const bool on = titleBar.powerButton.getToggleState();
    syncBtn.setEnabled (on);
    trigBtnPnl.setEnabled (on);
    timeKnobPnl.setEnabled (on);
}

void FX_TapeStpPnl::visibilityChanged()
{
    // isShowing() also requires every parent to be visible, so becoming visible inside a hidden
    // parent does nothing here.
    if (isShowing())
        qx::glitch::showTrigger (trigBtnPnl);
}

// The value passed in is not read; whichever one changed, the same relayout follows.
void FX_TapeStpPnl::valueChanged (juce::Value&) { qx::glitch::relayoutModSection (*this); }

//==============================================================================
void FX_TapeStpPnl::resized()
{
    resizedGlobalItems();
    if (isFolded())
        return;
    layoutContent();
}

void FX_TapeStpPnl::layoutContent()
{
    const auto& theme = *colorTheme;
    const int X = contentArea.getX(), Y = contentArea.getY(), W = contentArea.getWidth(), H = contentArea.getHeight();
    const int m = theme.layout14, kh = theme.layout15;
    const float r = theme.layout17;

    const int X1 = X + m, Y1 = Y + m;
    const int w = W - 2 * m, w1 = juce::jmax (w, 0);
    const int h = H - 2 * m, h1 = h >= 2 ? h - 1 : 0;

    // Height is dealt out from the bottom: knob, gap of 6, sync share, and the frame gets the
    // rest, so the frame is the first to vanish in a low panel. With h = 161 and kh = 60, h1 is
    // 160, A 60, B 100, C 94, D 25 and U 69.
    const int A = juce::jmin (h1, kh); // knob
    const int B = h1 - A;
    const int C = B - juce::jmin (B, 6);
    const int D = juce::jmin (C, 25); // sync share
    const int U = C - D;              // framed area

    // With those numbers the switch runs from 73 to 95 below Y1, between the frame's end at 70 and
    // the knob's start at 101.
    syncBtn.setBounds (X1, Y1 + U + 4, w1, juce::jmax (D - 3, 0));

    frameRect = { (float) X1, (float) Y1 + 1.0f, (float) w1, (float) U };
    juce::Path frame;
    // Only the top corners are rounded; the edge facing the sync switch stays square.
    frame.addRoundedRectangle (frameRect.getX(), frameRect.getY(), frameRect.getWidth(), frameRect.getHeight(), r, r, true, true, false,
                               false);
    decoPath.setPath (qx::glitch::outlineOf (frame));

    // Leaves 12 pixels inside the frame above and below: U = 69 puts the trigger at 13 to 58
    // within a frame from 1 to 70.
    trigBtnPnl.setBounds (X1 + 2, Y1 + 13, w >= 5 ? w - 4 : 0, juce::jmax (U - 24, 0));
    // Centres the 56 pixel knob with whole-number halves: w1 = 77 gives an offset of 38 - 28 = 10.
    timeKnobPnl.setBounds (X1 + w1 / 2 - 28, Y1 + B + 1, 56, A);
}

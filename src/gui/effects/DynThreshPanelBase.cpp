/*
 * Carries the controls and the display updates that two dynamics panels have in common.
 * initChrome() sets up the children and schedules the first push, and attachTimes() later binds
 * the two time sliders to the unit's tree. Pushes all pass through pushToDisplay(), which counts
 * them and leaves the content to the subclass's sendToDisplay(); they run at once after an undo or
 * redo, and after a delay when the panel is built, shown or enabled.
 */
#include "DynThreshPanelBase.h"

#include "GlitchKit.h"
#include "gui/lookandfeel/QxLafProps.h"
#include "gui/rack/FxPanelKit.h"
#include "gui/widgets/QxDelayedCall.h"
#include "gui/widgets/QxParamAttacher2.h"

namespace
{
// From 0 to 1 with no step (interval 0) and no skew (1), so the sliders work on the stored
// normalised value and the text functions do the conversion to a time.
const juce::NormalisableRange<double> unitRange (0.0, 1.0, 0.0, 1.0);
} // namespace

DynThreshPanelBase::DynThreshPanelBase (int id, juce::String title, juce::ValueTree& tree, juce::UndoManager& um, MasterData& md)
    : FX_UnitPanelBase (id, std::move (title), tree, um, md)
{
}

DynThreshPanelBase::~DynThreshPanelBase()
{
    // JUCE expects a look-and-feel to be let go by its components before it is deleted, and
    // numboxLaf may hold the last reference to it.
    attackSlider.setLookAndFeel (nullptr);
    releaseSlider.setLookAndFeel (nullptr);
}

void DynThreshPanelBase::initChrome (juce::Component& display, const juce::String& attackName, const juce::String& releaseName,
                                     int numLines, int startupDelayMs)
{
    const auto& theme = *colorTheme;
    panelColour = theme.colours[6];
    decoPath.setFill (theme.colours[7]);
    labelPath.setFill (juce::Colour (labelColour));
    for (auto* d : { &decoPath, &labelPath })
    {
        addAndMakeVisible (*d);
        d->setInterceptsMouseClicks (false, false);
    }
    // Added after the two paths, so the display lies in front of the decoration and captions.
    addAndMakeVisible (display);

    qx::fxkit::initNumberBox (attackSlider, attackName, "Sets the attack time.", *this, numboxLaf.getObject(), theme);
    qx::fxkit::initNumberBox (releaseSlider, releaseName, "Sets the release time.", *this, numboxLaf.getObject(), theme);
    for (auto* s : { &attackSlider, &releaseSlider })
    {
        s->getProperties().set (qx::props::numlines, numLines);
        s->setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    }

    // initChrome() is called from the subclass's constructor, so work that goes through the
    // subclass's overrides waits until the panel is complete. The power state is applied before
    // the display gets its values.
    qx::delayed::call (*this, startupDelayMs, [this] {
        pwrStateChanged();
        pushToDisplay();
    });
}

void DynThreshPanelBase::attachTimes (const juce::String& attackKey, float attackDefault, const juce::String& releaseKey,
                                      float releaseDefault, std::function<juce::String (double)> attackText,
                                      std::function<juce::String (double)> releaseText)
{
    // A restored unit was filled at what its engine plays; a new one gets these from initialize().
    QxParamAttacher2::attachToSlider (unitTree, undoManager, attackKey, attackDefault, unitRange, attackSlider, qx::glitch::valueAsDecoded());
    QxParamAttacher2::attachToSlider (unitTree, undoManager, releaseKey, releaseDefault, unitRange, releaseSlider,
                                      qx::glitch::valueAsDecoded());
    attackSlider.textFromValueFunction = std::move (attackText);
    releaseSlider.textFromValueFunction = std::move (releaseText);
    // Assigning a text function does not refresh a slider's text, so both are updated by hand
    // after the change.
    attackSlider.updateText();
    releaseSlider.updateText();
    qx::fxkit::enableValuePopup (attackSlider, *this);
    qx::fxkit::enableValuePopup (releaseSlider, *this);
}

bool DynThreshPanelBase::showTimesForPower()
{
    const bool on = titleBar.powerButton.getToggleState();
    labelPath.setVisible (on);
    attackSlider.setEnabled (on);
    releaseSlider.setEnabled (on);
    return on;
}

void DynThreshPanelBase::pushToDisplay()
{
    ++numPushes;
    sendToDisplay();
}

void DynThreshPanelBase::pushWhenShown() { qx::delayed::call (*this, shownDelayMs, [this] { pushToDisplay(); }); }

void DynThreshPanelBase::undoRedoTrigged()
{
    // An undo or redo may have changed the power state as well as the values, so both are applied
    // again, without a delay.
    pwrStateChanged();
    pushToDisplay();
}

void DynThreshPanelBase::enablementChanged()
{
    // JUCE also calls this when a parent's state changes, and isEnabled() takes the parents into
    // account. Disabling schedules no push.
    if (isEnabled())
        qx::delayed::call (*this, enabledDelayMs, [this] { pushToDisplay(); });
}

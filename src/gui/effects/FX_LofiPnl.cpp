/*
 * Builds the lo-fi effect's panel and ties its controls to the unit's value tree. The constructor
 * creates and styles the children, setAttaches binds them to keys in the tree, and resized places
 * them with a ClipLayout. The power button's toggle state is the one source for what is enabled:
 * pwrStateChanged reads it after attaching, after an undo or redo, and once shortly after
 * construction.
 */
#include "FX_LofiPnl.h"

#include "gui/rack/FxPanelKit.h"
#include "gui/widgets/QxDelayedCall.h"
#include "gui/widgets/QxParamAttacher2.h"

using namespace qx::dist;

FX_LofiPnl::FX_LofiPnl (int id, juce::String t, juce::ValueTree tree, juce::UndoManager& um, MasterData& md)
    : FX_UnitPanelBase (id, std::move (t), tree, um, md),
      knobs (md, um,
             { { 'c', "SR", 1.0f, "Sets the sampling rate.", false, sampleRateText },
               { 'd', "Bit", 1.0f, "Sets the bit depth.", false, bitText },
               { 'e', "Quality", 1.0f, "Sets the the quality of the bit reduction.", false, amountText },
               { 'f', "Mix", 1.0f, "Adjusts the mix balance.", false, percentText } }),
      display (id, *this, md)
{
    presetExt = ".fxlof";
    pnlW = panelWidth;
    setUpBase (*this);

    labelDrawable.setFill (juce::Colour (captionColour));
    labelDrawable.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (labelDrawable);
    addAndMakeVisible (display);
    addAndMakeVisible (modeSelector);
    knobs.addTo (*this);
    initBox (hpBox, "HP", "Sets the highpass cutoff", *this, numboxLaf.getObject(), *colorTheme, false);
    initBox (lpBox, "LP", "Sets the lowpass cutoff", *this, numboxLaf.getObject(), *colorTheme, false);

    // The first refresh is delayed by 300 ms, so it runs after the constructor has returned and
    // reads the power button as it stands then.
    qx::delayed::call (*this, startupDelayMs, [this] { pwrStateChanged(); });
}

FX_LofiPnl::~FX_LofiPnl()
{
    for (auto* s : { &hpBox, &lpBox })
    {
        // Both boxes drop their parameter link and look-and-feel here, while the boxes and
        // numboxLaf still exist; JUCE expects no component to refer to a LookAndFeel that is being
        // destroyed.
        QxParamAttacher2::detach (*s);
        s->setLookAndFeel (nullptr);
    }
}

std::unique_ptr<FX_UnitPanelBase> FX_LofiPnl::make (const FxPanelRow& row, int unitId, juce::ValueTree unitTree, juce::UndoManager& um,
                                                    MasterData& md, AudioBufferQueue<float>*)
{
    return std::make_unique<FX_LofiPnl> (unitId, row.title, std::move (unitTree), um, md);
}

void FX_LofiPnl::setAttaches (juce::ValueTree&)
{
    // The argument is ignored and the panel's own unitTree is bound, the same tree that initialize
    // passes to the knobs.
    auto& tree = unitTree;
    titleBar.srcHandle.description = unitKeyPrefix + juce::String (unitId);
    attachPowerButton (tree);
    modeSelector.bind (tree, undoManager);
    knobs.attach (*this, tree);
    // The defaults 0 and 1 match the values initialize sets; change both places together.
    attachBox (hpBox, tree, undoManager, 'g', 0.0f, highPass1500Text);
    attachBox (lpBox, tree, undoManager, 'h', 1.0f, lowPass100Text);
    hpBox.setTooltip ("Sets the cutoff frequency of the highpass filter.");
    lpBox.setTooltip ("Sets the cutoff frequency of the lowpass filter.");
    qx::fxkit::enableValuePopup (hpBox, *this);
    qx::fxkit::enableValuePopup (lpBox, *this);
    pwrStateChanged();
}

void FX_LofiPnl::initialize()
{
    powerOnUnfolded (*this);
    knobs.initialize (unitTree, undoManager);
    // Synchronous notification means the listeners have run by the time setValue returns.
    hpBox.setValue (0.0, juce::sendNotificationSync);
    lpBox.setValue (1.0, juce::sendNotificationSync);
    modeSelector.valueSlider.setValue (0.0, juce::sendNotificationSync);
}

void FX_LofiPnl::pwrStateChanged()
{
    const bool on = titleBar.powerButton.getToggleState();
    labelDrawable.setVisible (on);
    // The casts give the braced list a single element type; with mixed pointer types the loop
    // would not compile.
    for (auto* c : { (juce::Component*) &display, (juce::Component*) &hpBox, (juce::Component*) &lpBox, (juce::Component*) &modeSelector })
        c->setEnabled (on);
    knobs.setEnabled (on);
}

void FX_LofiPnl::resized()
{
    resizedGlobalItems();
    // While folded, the children keep their last bounds, and only the global items are laid out.
    if (isFolded())
        return;
    const auto& theme = *colorTheme;
    const ClipLayout lay (contentArea, theme.layout14, theme.layout15, 0.15f);
    const auto& D = lay.display;
    decoPath.setPath (lay.decoShapes (theme.layout17));
    // The display sits 2 px inside its frame on each side; jmax stops a frame narrower than 4 px
    // from giving a negative size.
    display.setBounds (D.getX() + 2, D.getY() + 2, juce::jmax (D.getWidth() - 4, 0), juce::jmax (D.getHeight() - 4, 0));
    modeSelector.setBounds (lay.selector);
    layoutKnobRow ({ &knobs[0], &knobs[1], &knobs[2], &knobs[3] }, lay.L, lay.T + lay.Hr, lay.W, lay.K);
    hpBox.setBounds (lay.hpBox);
    lpBox.setBounds (lay.lpBox);
    // Both captions share one path, so a single drawable shows or hides them together.
    juce::Path labels = caption ("HP", lay.hpLabel, 11.0f, juce::Justification::centred);
    labels.addPath (caption ("LP", lay.lpLabel, 11.0f, juce::Justification::centred));
    labelDrawable.setPath (labels);
}

/*
 * Draws a clipping curve with the DSP's own function, beside controls bound to the unit's tree.
 * createShapePath is the hub: layout, clicks, relights, undo, binding and re-enabling lead to it,
 * and it either builds the path from the selector's index and displayRect or declines. resized
 * must therefore set displayRect before calling it. curveSamples yields the points, curvePath fits
 * and strokes them, and retryPending holds deferred attempts to one at a time.
 */
#include "FX_ClipPnl.h"

#include "dsp/QxClip.h"
#include "gui/rack/FxPanelKit.h"
#include "gui/widgets/QxDelayedCall.h"
#include "gui/widgets/QxParamAttacher2.h"

using namespace qx::dist;

FX_ClipPnl::FX_ClipPnl (int id, juce::String t, juce::ValueTree tree, juce::UndoManager& um, MasterData& md)
    : FX_UnitPanelBase (id, std::move (t), tree, um, md),
      knobs (md, um,
             { { 'c', "Drive", 0.0f, "Sets the drive level.", false, amountText },
               { 'd', "Gain", 0.5f, "Sets the output gain.", true, gainText },
               { 'e', "Mix", 1.0f, "Adjusts the mix balance.", false, percentText } })
{
    presetExt = ".fxclp";
    pnlW = panelWidth;
    setUpBase (*this);

    curveDrawable.setFill (juce::Colour (curveColour));
    axesDrawable.setFill (juce::Colour (axesColour));
    labelDrawable.setFill (juce::Colour (captionColour));
    // The order sets the stacking: captions lowest, then the axes, with the curve on top. None of
    // them takes mouse clicks.
    for (auto* d : { &labelDrawable, &axesDrawable, &curveDrawable })
    {
        d->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*d);
    }
    addAndMakeVisible (modeSelector);
    knobs.addTo (*this);
    initBox (hpBox, "HP", "Sets the highpass cutoff", *this, numboxLaf.getObject(), *colorTheme, false);
    initBox (lpBox, "LP", "Sets the lowpass cutoff", *this, numboxLaf.getObject(), *colorTheme, false);

    modeSelector.onClick = [this] { createShapePath(); };
    modeSelector.onRelight = [this] (int) { createShapePath(); };

    qx::delayed::call (*this, startupDelayMs, [this] { pwrStateChanged(); });
}

FX_ClipPnl::~FX_ClipPnl()
{
    // Runs while the boxes and the shared look-and-feel still exist, so both boxes let go of their
    // parameters and of the look-and-feel before the members are destroyed.
    for (auto* s : { &hpBox, &lpBox })
    {
        QxParamAttacher2::detach (*s);
        s->setLookAndFeel (nullptr);
    }
}

std::unique_ptr<FX_UnitPanelBase> FX_ClipPnl::make (const FxPanelRow& row, int unitId, juce::ValueTree unitTree, juce::UndoManager& um,
                                                    MasterData& md, AudioBufferQueue<float>*)
{
    return std::make_unique<FX_ClipPnl> (unitId, row.title, std::move (unitTree), um, md);
}

//==============================================================================
void FX_ClipPnl::setAttaches (juce::ValueTree&)
{
    auto& tree = unitTree;
    titleBar.srcHandle.description = unitKeyPrefix + juce::String (unitId);
    attachPowerButton (tree);
    modeSelector.bind (tree, undoManager);
    knobs.attach (*this, tree);
    // The defaults 0 and 1 given for the two boxes are repeated in initialize; change them
    // together.
    attachBox (hpBox, tree, undoManager, 'f', 0.0f, highPass1500Text);
    attachBox (lpBox, tree, undoManager, 'g', 1.0f, lowPass100Text);
    hpBox.setTooltip ("Sets the cutoff frequency of the highpass filter.");
    lpBox.setTooltip ("Sets the cutoff frequency of the lowpass filter.");
    qx::fxkit::enableValuePopup (hpBox, *this);
    qx::fxkit::enableValuePopup (lpBox, *this);
    pwrStateChanged();
    createShapePath();
}

void FX_ClipPnl::initialize()
{
    powerOnUnfolded (*this);
    knobs.initialize (unitTree, undoManager);
    hpBox.setValue (0.0, juce::sendNotificationSync);
    lpBox.setValue (1.0, juce::sendNotificationSync);
    modeSelector.valueSlider.setValue (0.0, juce::sendNotificationSync);
}

void FX_ClipPnl::pwrStateChanged()
{
    // The axes are left alone, so the cross stays visible while the unit is off. This concerns the
    // unit's power button; createShapePath looks at the component's enabled state instead.
    const bool on = titleBar.powerButton.getToggleState();
    curveDrawable.setVisible (on);
    labelDrawable.setVisible (on);
    for (auto* c : { (juce::Component*) &hpBox, (juce::Component*) &lpBox, (juce::Component*) &modeSelector })
        c->setEnabled (on);
    knobs.setEnabled (on);
}

void FX_ClipPnl::undoRedoTrigged()
{
    pwrStateChanged();
    createShapePath();
}

//==============================================================================
void FX_ClipPnl::resized()
{
    resizedGlobalItems();
    if (isFolded())
        return;
    const auto& theme = *colorTheme;
    const ClipLayout lay (contentArea, theme.layout14, theme.layout15, 0.2f);
    const auto D = lay.display.toFloat();
    decoPath.setPath (lay.decoShapes (theme.layout17));
    modeSelector.setBounds (lay.selector);

    juce::Path axes;
    // Both lines are centred on the middle of the display by stepping back half their thickness.
    // With a height of 60 the horizontal one covers 29.5 to 30.5 below the top.
    axes.addRectangle (D.getX(), (float) lay.T + 0.5f * D.getHeight() - 0.5f, D.getWidth(), 1.0f);
    axes.addRectangle (D.getX() + 0.5f * D.getWidth() - 0.25f, (float) lay.T, 0.5f, D.getHeight());
    axesDrawable.setPath (axes);

    layoutKnobRow ({ &knobs[0], &knobs[1], &knobs[2] }, lay.L, lay.T + lay.Hr, lay.W, lay.K);
    hpBox.setBounds (lay.hpBox);
    lpBox.setBounds (lay.lpBox);
    juce::Path labels = caption ("HP", lay.hpLabel, 11.0f, juce::Justification::centred);
    labels.addPath (caption ("LP", lay.lpLabel, 11.0f, juce::Justification::centred));
    labelDrawable.setPath (labels);

    // Inset by one pixel on each side and held at zero size when there is no room. It has to be
    // stored before createShapePath, which fits the curve into it.
    displayRect = { D.getX() + 1.0f, D.getY() + 1.0f, juce::jmax (D.getWidth() - 2.0f, 0.0f), juce::jmax (D.getHeight() - 2.0f, 0.0f) };
    createShapePath();
}

void FX_ClipPnl::enablementChanged()
{
    FX_UnitPanelBase::enablementChanged();
    if (isEnabled())
        createShapePath();
}

// The loop stops at the component without a parent and does not test that one. A panel that has no
// parent yet is its own top level, so the answer is true.
bool FX_ClipPnl::isVisibleUpToTheTop() const
{
    // The top level's own visibility is the host's business (it shows the editor's window).
    for (auto* c = static_cast<const juce::Component*> (this); c->getParentComponent() != nullptr; c = c->getParentComponent())
        if (! c->isVisible())
            return false;
    return true;
}

//==============================================================================
std::array<float, FX_ClipPnl::numPoints> FX_ClipPnl::curveSamples (int mode)
{
    // The inputs run from -3 at i = 0 through 0 at i = 512 to about 2.994 at i = 1023. They are
    // then replaced in place by the shaped outputs.
    std::array<float, numPoints> y {};
    for (int i = 0; i < numPoints; ++i)
        y[(size_t) i] = inputAt (i);
    float previous = y[0]; // the first point is the curve itself
    QxClip::shape (juce::jlimit (0, 3, mode), y.data(), y.size(), previous);
    return y;
}

juce::Path FX_ClipPnl::curvePath (int mode, juce::Rectangle<float> r)
{
    // The margin is 11 % of the height at top and bottom: a height of 100 leaves 78 for the curve.
    const float margin = 0.11f * r.getHeight();
    const juce::Rectangle<float> target (r.getX() + 1.0f, r.getY() + margin, juce::jmax (r.getWidth() - 2.0f, 0.0f),
                                         juce::jmax (r.getHeight() - 2.0f * margin, 0.0f));
    if (target.getWidth() <= 0.0f || target.getHeight() <= 0.0f)
        return {};

    const auto y = curveSamples (mode);
    juce::Path p;
    p.preallocateSpace (3 * numPoints + 3);
    for (int i = 0; i < numPoints; ++i)
    {
        // The scale here is provisional, since the bounds are stretched to the target below; only
        // the proportions along each axis matter. The output is negated because screen y grows
        // downwards.
        const juce::Point<float> pt (r.getX() + inputAt (i) * r.getWidth(), -y[(size_t) i] * r.getHeight());
        if (i == 0)
            p.startNewSubPath (pt);
        else
            p.lineTo (pt);
    }
    const auto bounds = p.getBounds();
    // A curve without width or height cannot be stretched onto the target, so it yields an empty
    // path.
    if (bounds.getWidth() <= 0.0f || bounds.getHeight() <= 0.0f)
        return {};
    // Three matching corners fix a pure scale and shift. The curve thereby fills the target
    // whatever its peak level, so the drawing shows a mode's shape and not its loudness.
    p.applyTransform (juce::AffineTransform::fromTargetPoints (bounds.getTopLeft(), target.getTopLeft(), bounds.getTopRight(), target.getTopRight(),
                                                               bounds.getBottomLeft(), target.getBottomLeft()));
    const float thickness = juce::jlimit (1.0f, 3.0f, 0.03f * target.getHeight());
    juce::Path stroke;
    // Stroked after the fit, so the line keeps an even thickness instead of being stretched with
    // the curve. A target height of 78 gives 2.34 pixels.
    juce::PathStrokeType (thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt).createStrokedPath (stroke, p);
    return stroke;
}

bool FX_ClipPnl::createShapePath()
{
    // Without room the curve waits for the layout that gives it some: resized builds it then,
    // and nothing is scheduled meanwhile.
    if (displayRect.getWidth() - 2.0f <= 0.0f)
        return false;
    if (! isEnabled()) // isEnabled covers the ancestors
    {
        // A panel that is not on show (a lane collapsed: its view hidden and disabled) schedules
        // nothing: enablementChanged builds the curve when the lane is enabled again.
        if (! retryPending && isVisibleUpToTheTop())
        {
            // Set before the call is scheduled, so further clicks or layouts in the meantime do
            // not queue more. The callback clears it first, which lets createShapePath schedule
            // the next attempt if the panel is still disabled.
            retryPending = true;
            qx::delayed::call (*this, retryDelayMs, [this] {
                retryPending = false;
                createShapePath();
            });
        }
        return false;
    }
    // The mode is read at this moment, so a late retry draws the current selection and not the one
    // that asked for it.
    curveDrawable.setPath (curvePath (modeSelector.getCurrentIndex(), displayRect));
    ++rebuilds;
    return true;
}

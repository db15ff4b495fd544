/*
 * Draws what the fold function makes of a sine segment at the current drive, above two filter
 * boxes and a knob row. A slow timer decides whether the fast one runs; the fast one reads the
 * published drive into cachedDrive and has createShapePath rebuild the curve when it has changed.
 * Layout and enablement changes call createShapePath directly, so the curve follows them without a
 * new drive. resized must set displayRect before that call, as the curve is fitted to it.
 */
#include "FX_FoldPnl.h"

#include <cmath>

#include "core/MasterData.h"
#include "gui/rack/FxPanelKit.h"
#include "gui/widgets/QxDelayedCall.h"
#include "gui/widgets/QxParamAttacher2.h"
#include "platform/QxMath.h"

using namespace qx::dist;

FX_FoldPnl::FX_FoldPnl (int id, juce::String t, juce::ValueTree tree, juce::UndoManager& um, MasterData& md)
    : FX_UnitPanelBase (id, std::move (t), tree, um, md),
      knobs (md, um,
             { { 'b', "Drive", 0.0f, "Sets the drive level.", false, amountText },
               { 'c', "Gain", 0.5f, "Sets the output gain.", true, gainText },
               { 'd', "Mix", 1.0f, "Adjusts the mix balance.", false, percentText } })
{
    presetExt = ".fxfld";
    pnlW = panelWidth;
    setUpBase (*this);

    curveDrawable.setFill (juce::Colour (curveColour));
    axesDrawable.setFill (juce::Colour (axesColour));
    labelDrawable.setFill (juce::Colour (captionColour));
    // Later children paint in front, so the curve lies over the axes. None of the three takes
    // clicks.
    for (juce::Component* d : std::initializer_list<juce::Component*> { &labelDrawable, &axesDrawable, &curveDrawable })
    {
        d->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*d);
    }
    knobs.addTo (*this);
    initBox (hpBox, "HP", "Sets the highpass cutoff", *this, numboxLaf.getObject(), *colorTheme, false);
    initBox (lpBox, "LP", "Sets the lowpass cutoff", *this, numboxLaf.getObject(), *colorTheme, false);

    startTimer (checkTimerId, checkIntervalMs);
    qx::delayed::call (*this, startupDelayMs, [this] { pwrStateChanged(); });
}

FX_FoldPnl::~FX_FoldPnl()
{
    stopTimer (pollTimerId);
    stopTimer (checkTimerId);
    for (auto* s : { &hpBox, &lpBox })
    {
        QxParamAttacher2::detach (*s);
        // The boxes let go of the shared look-and-feel here, while numboxLaf still holds it;
        // members are destroyed after this body.
        s->setLookAndFeel (nullptr);
    }
}

std::unique_ptr<FX_UnitPanelBase> FX_FoldPnl::make (const FxPanelRow& row, int unitId, juce::ValueTree unitTree, juce::UndoManager& um,
                                                    MasterData& md, AudioBufferQueue<float>*)
{
    return std::make_unique<FX_FoldPnl> (unitId, row.title, std::move (unitTree), um, md);
}

// The argument is ignored: everything is bound to the panel's own unitTree.
void FX_FoldPnl::setAttaches (juce::ValueTree&)
{
    auto& tree = unitTree;
    titleBar.srcHandle.description = unitKeyPrefix + juce::String (unitId);
    attachPowerButton (tree);
    knobs.attach (*this, tree);
    attachBox (hpBox, tree, undoManager, 'e', 0.0f, highPass1000Text);
    attachBox (lpBox, tree, undoManager, 'f', 1.0f, lowPass500Text);
    hpBox.setTooltip ("Sets the cutoff frequency of the highpass filter.");
    lpBox.setTooltip ("Sets the cutoff frequency of the lowpass filter.");
    qx::fxkit::enableValuePopup (hpBox, *this);
    qx::fxkit::enableValuePopup (lpBox, *this);
    pwrStateChanged();
}

void FX_FoldPnl::initialize()
{
    powerOnUnfolded (*this);
    knobs.initialize (unitTree, undoManager);
    // These two values repeat the defaults given to attachBox in setAttaches, so change them
    // together.
    hpBox.setValue (0.0, juce::sendNotificationSync);
    lpBox.setValue (1.0, juce::sendNotificationSync);
}

// The axes are left out, so an empty display with its cross remains while the unit is off.
void FX_FoldPnl::pwrStateChanged()
{
    const bool on = titleBar.powerButton.getToggleState();
    curveDrawable.setVisible (on);
    labelDrawable.setVisible (on);
    hpBox.setEnabled (on);
    lpBox.setEnabled (on);
    knobs.setEnabled (on);
}

// Has an effect when the panel becomes enabled; on disabling, createShapePath declines and the old
// curve stays.
void FX_FoldPnl::enablementChanged() { createShapePath(); }

bool FX_FoldPnl::mayPoll() const { return qx::dist::mayShowLiveData (*this) && ! isFolded(); }

void FX_FoldPnl::timerCallback (int timerId)
{
    if (timerId == checkTimerId)
    {
        if (! mayPoll())
            stopTimer (pollTimerId);
        else if (! isTimerRunning (pollTimerId))
            startTimer (pollTimerId, pollIntervalMs);
    }
    else if (timerId == pollTimerId && mayPoll())
    {
        // mayPoll is tested here too, because the check may come up to 800 ms after the panel was
        // folded or hidden, and the poll would tick about 13 times in between.
        pollDrive();
    }
}

bool FX_FoldPnl::pollDrive()
{
    // For unit 3 the key is 350.
    const int key = unitId * 100 + 50;
    // Until the unit has run, it plays its knob's value as soon as it does.
    float drive = masterData.dispVals.contains (key) ? masterData.dispVals.get (key) : (float) knobs[0].knob.getValue();
    // NaN never compares equal, so without this it would force a rebuild on every poll.
    if (! std::isfinite (drive))
        drive = 0.0f;
    if (qx::approxEqual (drive, cachedDrive))
        return false;
    // Stored even if createShapePath then declines; the next layout or enablement change draws
    // from this value. The initial -1 lies outside the 0..1 drive range, so the first reading
    // counts as a change.
    cachedDrive = drive;
    return createShapePath();
}

//==============================================================================
float FX_FoldPnl::inputGain (float drive) const noexcept
{
    const float d = juce::jlimit (0.0f, 1.0f, std::isfinite (drive) ? drive : 0.0f);
    return QxWavefolder::inputScale * folder.foldAmountFor (d);
}

float FX_FoldPnl::foldedAt (int k, float gain) noexcept
{
    // Maps k from 0..127 to -3..3 radians. There is no sample at exactly 0: points 63 and 64 fall
    // at about -0.024 and 0.024. curvePath repeats this formula for x, so both must change
    // together.
    const float v = ((float) k / (float) (numPoints - 1) - 0.5f) * 6.0f;
    return QxWavefolder::fold3 (-gain * std::sin (v));
}

juce::Path FX_FoldPnl::curvePath (juce::Rectangle<float> r, float drive) const
{
    // Leaves 11 % of the height free above and below. A display 100 high gets a target 78 high and
    // a stroke of 0.03 x 78 = 2.34.
    const float c = 0.11f * r.getHeight();
    const juce::Rectangle<float> target (r.getX() + 1.0f, r.getY() + c, juce::jmax (r.getWidth() - 2.0f, 0.0f), juce::jmax (r.getHeight() - 2.0f * c, 0.0f));
    if (target.getWidth() <= 0.0f || target.getHeight() <= 0.0f)
        return {};
    const float gain = inputGain (drive);
    juce::Path p;
    p.preallocateSpace (3 * numPoints + 3);
    for (int k = 0; k < numPoints; ++k)
    {
        const float v = ((float) k / (float) (numPoints - 1) - 0.5f) * 6.0f;
        // These coordinates are provisional: the transform below maps the path's bounding box onto
        // the target. The curve therefore fills the same height at any drive, and only its shape
        // tells of the drive.
        const juce::Point<float> pt (v * r.getWidth() + r.getX(), foldedAt (k, gain) * r.getHeight());
        if (k == 0)
            p.startNewSubPath (pt);
        else
            p.lineTo (pt);
    }
    // A box without width or height cannot be mapped onto the target, as the transform would have
    // to divide by zero.
    const auto bounds = p.getBounds();
    if (bounds.getWidth() <= 0.0f || bounds.getHeight() <= 0.0f)
        return {};
    p.applyTransform (juce::AffineTransform::fromTargetPoints (bounds.getTopLeft(), target.getTopLeft(), bounds.getTopRight(), target.getTopRight(),
                                                               bounds.getBottomLeft(), target.getBottomLeft()));
    juce::Path stroke;
    // Stroked after the transform, so that the line keeps an even width instead of being stretched
    // with the curve.
    juce::PathStrokeType (juce::jmin (juce::jmax (0.03f * target.getHeight(), 1.0f), 3.0f), juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
        .createStrokedPath (stroke, p);
    return stroke;
}

bool FX_FoldPnl::createShapePath()
{
    if (displayRect.getWidth() - 2.0f <= 0.0f || ! isEnabled())
        return false;
    // Before the first reading the curve shows the drive the knob stands at.
    const float drive = cachedDrive >= 0.0f ? cachedDrive : (float) knobs[0].knob.getValue();
    curveDrawable.setPath (curvePath (displayRect, drive));
    ++rebuilds;
    return true;
}

//==============================================================================
void FX_FoldPnl::resized()
{
    resizedGlobalItems();
    if (isFolded())
        return;
    const auto& theme = *colorTheme;
    const int m = theme.layout14;
    const int X = contentArea.getX() + m, Y = contentArea.getY() + m;
    const int W = juce::jmax (contentArea.getWidth() - 2 * m, 0), H = juce::jmax (contentArea.getHeight() - 2 * m, 0);
    // Height is given out in order: knob row, gap, box band, and what is left to the display. With
    // H 150 and a knob row of 50, rest is 100, the gap 6, the band 23 and D 71. The limits keep
    // each part from going negative in a small panel.
    const int k = juce::jmin (H, theme.layout15), rest = H - k;
    const int gap = juce::jmin (rest, 6), b = juce::jmin (rest - gap, 23), D = rest - gap - b;

    juce::Path deco;
    addRounded (deco, juce::Rectangle<int> (X, Y, W, D).toFloat(), theme.layout17, true, true, false, false);
    addRounded (deco, juce::Rectangle<int> (X, Y + D + 1, W, juce::jmax (b - 1, 0)).toFloat(), theme.layout17, false, false, true, true);
    decoPath.setPath (deco);
    displayRect = juce::Rectangle<int> (X + 1, Y + 1, juce::jmax (W - 2, 0), juce::jmax (D - 2, 0)).toFloat();

    juce::Path axes;
    const float halfD = (float) D / 2.0f, halfW = (float) W / 2.0f;
    axes.addRectangle ((float) X, (float) Y + halfD - 0.5f, (float) W, 1.0f);
    axes.addRectangle ((float) X + halfW - 0.25f, (float) Y, 0.5f, (float) D);
    axesDrawable.setPath (axes);

    layoutKnobRow ({ &knobs[0], &knobs[1], &knobs[2] }, X, Y + rest, W, k);

    // An odd width gives its spare pixel to the "LP" half: W 185 splits into 92 and 93, and both
    // captions get 27.
    const int half = W / 2, l1 = (int) (0.3f * (float) half), W2 = W - half, l2 = (int) (0.3f * (float) W2);
    const int bandY = Y + D + 1, bandH = juce::jmax (b - 1, 0);
    juce::Path labels = caption ("HP", juce::Rectangle<int> (X, bandY, l1, bandH).toFloat(), 11.0f, juce::Justification::centred);
    labels.addPath (caption ("LP", juce::Rectangle<int> (X + half, bandY, l2, bandH).toFloat(), 11.0f, juce::Justification::centred));
    labelDrawable.setPath (labels);
    // With those numbers the box is 92 - 27 - 7 = 58 wide and ends 3 pixels short of the "LP"
    // half. In a 23 pixel band it is 16 high, with 3 pixels of the band above and below.
    hpBox.setBounds (X + l1 + 4, Y + D + 4, juce::jmax (half - l1 - 7, 0), juce::jmax (b - 7, 0));
    lpBox.setBounds (X + half + l2 + 4, Y + D + 4, juce::jmax (W2 - l2 - 7, 0), juce::jmax (b - 7, 0));
    // Last, because it reads the displayRect set above.
    createShapePath();
}

/*
 * Draws sixteen step levels as vertical bars and lets one stroke of the mouse set several of them.
 * setAttaches binds levels, shapes and joins to the tree; resized then turns the join states into
 * bar widths and into the hit areas that the mouse methods search through sliderAt. Levels live in
 * the sliders, while gate, output, shape and run length are passed on as slider properties
 * followed by a repaint or a new layout. A watchdog timer starts and stops a second timer, which
 * marks the step that the engine publishes.
 */
#include "Mslider.h"

#include <cmath>
#include <utility>

#include "ModPanelKit.h"
#include "core/MasterData.h"
#include "gui/lookandfeel/QxLafProps.h"
#include "gui/widgets/QxMouseHelpers.h"
#include "gui/widgets/QxParamAttacher2.h"

namespace
{
// The offset of 10 keeps the number at two digits: 'h' gives "h10" for step 0 and "h25" for step
// 15.
juce::String stepProperty (char letter, int step) { return juce::String::charToString (letter) + juce::String (step + 10); }

juce::Colour dividedBy (juce::Colour c, float d) noexcept
{
    // Fractions are cut, so 200 divided by 1.1 gives 181. A divisor of at least 1 keeps the
    // channels within 0..255.
    return juce::Colour ((juce::uint8) ((float) c.getRed() / d), (juce::uint8) ((float) c.getGreen() / d),
                         (juce::uint8) ((float) c.getBlue() / d), c.getAlpha());
}
} // namespace

Mslider::Mslider (int id, MasterData& md) : unitId (id), keyBase (id * 100), masterData (md)
{
    stepColour = colorTheme->colours[22];
    lightColour = qx::modkit::brighten (stepColour, 0.2f);
    darkColour = dividedBy (stepColour, 1.1f);

    for (int s = 0; s < numSteps; ++s)
    {
        auto& slider = stepSliders[(size_t) s];
        slider.setName (juce::String (s + 1));
        slider.setSliderStyle (juce::Slider::LinearBarVertical);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        slider.setInterceptsMouseClicks (false, false);
        // Velocity mode stays off; holding ctrl, alt or command swaps to it for a drag.
        slider.setVelocityModeParameters (1.0, 1, 0.05, true,
                                          (juce::ModifierKeys::Flags) (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier
                                                                       | juce::ModifierKeys::commandModifier));
        slider.setLookAndFeel (&look.get());
        // The cast selects the overload that takes alpha as 0..255 rather than as a fraction; 0x1a
        // is 26, about a tenth.
        slider.setColour (juce::Slider::backgroundColourId, stepColour.withAlpha ((juce::uint8) 0x1a));
        slider.setColour (juce::Slider::rotarySliderOutlineColourId, stepColour.withAlpha ((juce::uint8) 0x14));
        slider.setColour (juce::Slider::trackColourId, stepColour);
        // The thumb colour carries the step mark: refreshHighlight swaps it and later puts this
        // normal colour back.
        slider.setColour (juce::Slider::thumbColourId, normalColourOf (s));
        slider.setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
        slider.setColour (juce::Slider::textBoxTextColourId, stepColour.withAlpha ((juce::uint8) 0xe6));
        slider.getProperties().set (qx::props::gate, 1.0);
        slider.getProperties().set (qx::props::shape, 0);
        addAndMakeVisible (slider);
    }
    startTimer (watchdogTimerId, watchdogMs);
}

Mslider::~Mslider()
{
    stopTimer (highlightTimerId);
    stopTimer (watchdogTimerId);
    // Detaches the bars from the shared look before the members are destroyed, so none still
    // refers to it, whatever order they go in.
    for (auto& s : stepSliders)
        s.setLookAndFeel (nullptr);
}

// Steps 0, 4, 8 and 12 get the lighter colour, which marks the start of each group of four.
juce::Colour Mslider::normalColourOf (int step) const noexcept { return step % 4 == 0 ? lightColour : darkColour; }

//==============================================================================
void Mslider::setAttaches (juce::ValueTree& tree, juce::UndoManager& um)
{
    const juce::NormalisableRange<double> levelRange (0.0, 1.0, 0.0, 1.0), shapeRange (0.0, 6.0, 1.0, 1.0);
    // A shape is played truncated and held to 0..6; a join is on above 0.5 (as the engine reads them).
    const QxParamAttacher2::ShownValue shapeShown = [] (const juce::var& stored, double fallback) {
        const double v = QxParamAttacher2::numberToShow (stored, fallback);
        // Limited first, then cut: 2.9 shows as 2, 9 as 6 and -3 as 0.
        return std::trunc (juce::jlimit (0.0, 6.0, v));
    };
    const QxParamAttacher2::ShownState joinShown = [] (const juce::var& stored, bool fallback) {
        const double v = QxParamAttacher2::numberToShow (stored, fallback ? 1.0 : 0.0);
        return v > 0.5;
    };

    for (int s = 0; s < numSteps; ++s)
    {
        auto& slider = stepSliders[(size_t) s];
        QxParamAttacher2::attachToSlider (tree, um, stepProperty ('h', s), 0.0f, levelRange, slider);
        QxParamAttacher2::attachToSlider (tree, um, stepProperty ('i', s), 0.0f, shapeRange, shapeHolders[(size_t) s], shapeShown);
        // Read after the attachment, which gives the holder its stored value. The copy is made
        // once here; later shapes reach the bar through setStepShape or setStepShapeList.
        slider.getProperties().set (qx::props::shape, (int) shapeHolders[(size_t) s].getValue());
        slider.repaint();
    }
    for (int j = 0; j < numJoins; ++j)
    {
        // Join j links step j with step j + 1, so there is one join fewer than steps.
        juce::Identifier join (stepProperty ('j', j));
        auto& holder = joinHolders[(size_t) j];
        holder.setClickingTogglesState (true);
        QxParamAttacher2::attachToButton (tree, um, join, false, holder, joinShown);
    }
    // The widths depend on the join holders, so the layout can be made only after they are bound.
    resized();
}

void Mslider::setGateFactor (float g)
{
    for (auto& s : stepSliders)
    {
        s.getProperties().set (qx::props::gate, g);
        s.repaint();
    }
}

void Mslider::setOutputFactor (float o)
{
    for (auto& s : stepSliders)
    {
        s.getProperties().set (qx::props::output, o);
        s.repaint();
    }
}

void Mslider::setBiFlag (bool b)
{
    for (auto& s : stepSliders)
    {
        s.getProperties().set (qx::props::biflag, b ? 1 : 0);
        s.repaint();
    }
}

void Mslider::setStepShapeList (std::array<int, 16>& shapes)
{
    for (int s = 0; s < numSteps; ++s)
    {
        stepSliders[(size_t) s].getProperties().set (qx::props::shape, shapes[(size_t) s]);
        stepSliders[(size_t) s].repaint();
    }
}

void Mslider::setStepShape (int step, int shape)
{
    // A step outside the row is ignored; the shape is passed on unchecked.
    if (step < 0 || step >= numSteps)
        return;
    stepSliders[(size_t) step].getProperties().set (qx::props::shape, shape);
    stepSliders[(size_t) step].repaint();
}

void Mslider::setStepConnectStates (std::array<bool, 15> flags)
{
    joinFlags = flags;
    for (int j = 0; j < numSteps; ++j)
    {
        // Counts the unbroken joins that start at step j. With joins 2 and 3 on, step 2 gets 2,
        // step 3 gets 1 and step 4 gets 0; the last step has no join after it and gets 0.
        int run = 0;
        for (int k = j; k < numJoins && flags[(size_t) k]; ++k)
            ++run;
        stepSliders[(size_t) j].getProperties().set (qx::props::numconnect, (double) run);
    }
    // The layout reads joinHolders, not the flags given here, so both must describe the same joins
    // for the run lengths to fit the bar widths.
    resized();
}

//==============================================================================
void Mslider::resized()
{
    const int cell = cellWidthFor (getWidth());
    const int rowH = juce::jmax (getHeight() - 4, 0);
    // The two lists run in parallel: entry i of hitSteps is the step whose bar fills entry i of
    // hitAreas, so they must be cleared and filled together.
    hitAreas.clear();
    hitSteps.clear();

    for (int k = 0; k < numSteps; ++k)
    {
        auto& slider = stepSliders[(size_t) k];
        if (k > 0)
        {
            // A step joined to the one before it is hidden and gets no hit area, because the first
            // bar of the run stands for it. Step 0 has no predecessor and stays visible.
            const bool joined = joinHolders[(size_t) k - 1].getToggleState();
            slider.setVisible (! joined);
            if (joined)
            {
                slider.setBounds ({});
                continue;
            }
        }
        // With cells 20 wide and joins 2 and 3 on, step 2 starts at 40 and is 60 wide, steps 3 and
        // 4 are hidden, and step 5 starts at 100.
        int width = cell;
        for (int j = k; j < numJoins && joinHolders[(size_t) j].getToggleState(); ++j)
            width += cell;
        const juce::Rectangle<int> area (k * cell, 2, width, rowH);
        if (! area.isEmpty())
        {
            hitAreas.push_back (area);
            hitSteps.push_back (k);
            slider.setBounds (area);
        }
        else
        {
            slider.setBounds ({});
        }
    }

    dragY = 2 + rowH / 2;
    // The limits lie one pixel inside the outer edges; a rectangle's right edge is not part of it,
    // so the last point that still hits is right - 1. Without bars they are 1 and -1, and a drag
    // finds nothing.
    dragMinX = hitAreas.empty() ? 1 : hitAreas.front().getX() + 1;
    dragMaxX = hitAreas.empty() ? -1 : hitAreas.back().getRight() - 1;
}

juce::Slider* Mslider::sliderAt (juce::Point<int> p)
{
    for (size_t i = 0; i < hitAreas.size(); ++i)
        if (hitAreas[i].contains (p))
        {
            auto& slider = stepSliders[(size_t) hitSteps[i]];
            return slider.isVisible() ? &slider : nullptr;
        }
    return nullptr;
}

int Mslider::stepOf (const juce::Slider* slider) const noexcept
{
    for (int s = 0; s < numSteps; ++s)
        if (&stepSliders[(size_t) s] == slider)
            return s;
    // Reached for nullptr and for a slider that is not one of the step bars.
    return -1;
}

//==============================================================================
// The bars take no clicks of their own: every gesture arrives here and is handed to the bar under
// it, in the bar's own coordinates, so its level follows the pointer exactly.
void Mslider::sendToSlider (juce::Slider& slider, void (juce::Component::*handler) (const juce::MouseEvent&), const juce::MouseEvent& e)
{
    (slider.*handler) (e.getEventRelativeTo (&slider));
}

void Mslider::releaseActive (const juce::MouseEvent& e)
{
    // The pointer is cleared before the bar hears of the release, so a nested call finds nothing
    // to release and the bar does not get it twice.
    if (auto* s = std::exchange (activeSlider, nullptr))
        sendToSlider (*s, &juce::Component::mouseUp, e);
}

void Mslider::mouseDown (const juce::MouseEvent& e)
{
    // Ends a press whose release did not arrive, so that no bar stays held when the next one
    // begins.
    releaseActive (e);
    activeSlider = sliderAt (e.getPosition());
    if (activeSlider != nullptr)
        sendToSlider (*activeSlider, &juce::Component::mouseDown, e);
}

void Mslider::mouseDrag (const juce::MouseEvent& e)
{
    if (qx::mouse::isPopupClick (e.mods) || qx::mouse::isPopupClick (juce::ModifierKeys::getCurrentModifiers()))
        return;
    // Chooses the bar by x alone, at mid-height and within the row, so a stroke may leave the
    // component and still set levels. With 16 cells of 20, a pointer at x = 400 is taken as 319
    // and hits the last bar. The forwarded event keeps the true position.
    const juce::Point<int> probe (juce::jlimit (dragMinX, juce::jmax (dragMinX, dragMaxX), e.getPosition().x), dragY);
    auto* hit = sliderAt (probe);
    if (hit == nullptr)
        return;
    if (hit == activeSlider)
    {
        sendToSlider (*hit, &juce::Component::mouseDrag, e);
        return;
    }
    // On crossing into another bar the old one gets its release and the new one a press, so each
    // has a complete gesture. Bars jumped over between two mouse events keep their level.
    releaseActive (e);
    activeSlider = hit;
    sendToSlider (*hit, &juce::Component::mouseDown, e);
}

void Mslider::mouseUp (const juce::MouseEvent& e) { releaseActive (e); }

void Mslider::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        return;
    activeSlider = sliderAt (e.getPosition());
    if (activeSlider != nullptr)
        sendToSlider (*activeSlider, &juce::Component::mouseDoubleClick, e);
}

void Mslider::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // A bar that does not take the wheel (disabled) hands it back to its parent, this component:
    // the guard keeps that from coming round again.
    if (forwardingWheel || e.mouseWasDraggedSinceMouseDown())
        return;
    activeSlider = sliderAt (e.getPosition());
    if (activeSlider == nullptr || ! activeSlider->isEnabled())
        return;
    const juce::ScopedValueSetter<bool> guard (forwardingWheel, true);
    activeSlider->mouseWheelMove (e.getEventRelativeTo (activeSlider), wheel);
}

void Mslider::mouseExit (const juce::MouseEvent& e)
{
    releaseActive (e);
    // The bars do not intercept the mouse, so JUCE does not send them the exit itself; each is
    // told here, in its own coordinates.
    for (auto& s : stepSliders)
    {
        const auto local = e.getEventRelativeTo (&s);
        s.mouseUp (local);
        s.mouseExit (local);
    }
}

//==============================================================================
void Mslider::refreshHighlight()
{
    // Unit 10100 publishes its step under key 1010050. The conversion cuts fractions, and a value
    // that is not finite counts as step 0.
    const float published = masterData.srcDispVals.get (keyBase + 50);
    // Held to the steps before the conversion, so that no value can overflow it.
    const int step = std::isfinite (published) ? (int) juce::jlimit (-1.0e6f, 1.0e6f, published) : 0;
    if (step == lastHighlighted)
        return;
    const int previous = juce::jlimit (0, numSteps - 1, lastHighlighted);
    // The old mark is removed before the new one is set. Steps 20 and 21 both fall on the last
    // bar, and in the reverse order that bar would lose its mark. lastHighlighted keeps the
    // unlimited step, so limit it before using it as an index.
    stepSliders[(size_t) previous].setColour (juce::Slider::thumbColourId, normalColourOf (previous));
    const int now = juce::jlimit (0, numSteps - 1, step);
    stepSliders[(size_t) now].setColour (juce::Slider::thumbColourId, juce::Colour (highlightColour));
    lastHighlighted = step;
}

void Mslider::applyActivity()
{
    const bool active = qx::modkit::isShowingAndEnabled (*this);
    // Starts the timer only if it is not running, since the watchdog calls this again and again
    // and each start would begin the wait anew.
    if (active && ! isTimerRunning (highlightTimerId))
        startTimer (highlightTimerId, highlightMs);
    else if (! active && isTimerRunning (highlightTimerId))
        stopTimer (highlightTimerId);
}

// These three hooks react at once to changes of this component. Hiding a parent does not call
// visibilityChanged here, so the watchdog catches that at its next tick.
void Mslider::visibilityChanged() { applyActivity(); }
void Mslider::parentHierarchyChanged() { applyActivity(); }
void Mslider::enablementChanged() { applyActivity(); }

void Mslider::timerCallback (int timerId)
{
    if (timerId == highlightTimerId)
        refreshHighlight();
    else if (timerId == watchdogTimerId)
        applyActivity();
}

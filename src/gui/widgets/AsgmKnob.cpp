/*
 * Shows and edits one modulation slot: a source id and a depth, kept as two properties of a unit's
 * tree. The tree is the master: a drop or a clear writes the properties, and the tree listener
 * then refreshes the slider, whose colours, popup and cursor depend on whether the id is above 0.
 * Three Values shared with the editor make the knob refresh, blink while its source is the
 * indicated one, or empty itself when its source has left the rack. They are bound only after the
 * start delay, with a tree attached and an editor above the knob.
 */
#include "AsgmKnob.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "MKnobPanel.h"
#include "QxDelayedCall.h"
#include "QxMouseHelpers.h"
#include "QxParamAttacher2.h"
#include "core/OrderStrings.h"
#include "core/PluginProcessor.h"
#include "gui/lookandfeel/QxLafProps.h"
#include "gui/rack/RackPanelBase.h"
#include "gui/window/PluginEditor.h"

namespace
{
// Compared with a source id divided by 1000: 20103 / 1000 is 20, so that id is a macro.
constexpr int macroType = 20;
constexpr double minDepth = -100.0, maxDepth = 100.0;

/** True when a stored value is the number 0 (so that writing 0 would change nothing). */
bool isStoredZero (const juce::var& v)
{
    // A text "0" or a missing property does not count as zero, so clearSlot replaces either with a
    // real number.
    return (v.isInt() || v.isInt64() || v.isDouble()) && (double) v == 0.0;
}

/** The knob's text for a value, through its own value-to-text function. */
juce::String knobText (juce::Slider& knob, double value)
{
    return knob.getTextFromValue (value);
}
} // namespace

//==============================================================================
AsgmKnob::PopupSlider::PopupSlider (AsgmKnob& owner) : asgm (owner) {}

// The press decides for the whole gesture: editing records whether the slider saw it, so that a
// drag or release never reaches the slider without its press. A popup click leaves editing false
// and opens the menu instead.
void AsgmKnob::PopupSlider::mouseDown (const juce::MouseEvent& e)
{
    editing = false;
    if (! qx::mouse::isPopupClick (e))
    {
        editing = asgm.isModActive();
        if (editing)
            juce::Slider::mouseDown (e);
        return;
    }
    if (! asgm.isEnabled())
        return;
    auto* main = findParentComponentOfClass<Plugin_MainPanel>();
    auto* editor = findParentComponentOfClass<AudioPluginAudioProcessorEditor>();
    if (main == nullptr || editor == nullptr)
        return;

    auto menu = main->assignMenu; // a copy: the rack may rebuild its menu while this one is open
    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent (this)
                             .withMousePosition()
                             .withMinimumWidth ((int) (main->getWidth() * 0.1))
                             .withStandardItemHeight ((int) (main->getHeight() * 0.028))
                             .withMaximumNumColumns (8)
                             .withParentComponent (editor);
    // The result arrives after this method has returned, so it goes through a weak pointer and is
    // dropped if the knob has been deleted meanwhile.
    menu.showMenuAsync (options, [safe = juce::Component::SafePointer<AsgmKnob> (&asgm)] (int result) {
        if (safe != nullptr)
            safe->menuResult (result);
    });
}

void AsgmKnob::PopupSlider::mouseDrag (const juce::MouseEvent& e)
{
    if (editing)
        juce::Slider::mouseDrag (e);
}

void AsgmKnob::PopupSlider::mouseUp (const juce::MouseEvent& e)
{
    if (editing)
        juce::Slider::mouseUp (e);
    editing = false;
}

void AsgmKnob::PopupSlider::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (asgm.isModActive())
        juce::Slider::mouseDoubleClick (e);
}

// On an empty slot the slider's own handler is bypassed; the Component version hands the wheel on
// to the parents, so a scrolling view above can still use it.
void AsgmKnob::PopupSlider::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (asgm.isModActive())
        juce::Slider::mouseWheelMove (e, wheel);
    else
        juce::Component::mouseWheelMove (e, wheel);
}

//==============================================================================
AsgmKnob::AsgmKnob (juce::Component& o, juce::UndoManager& um) : owner (o), undoManager (&um), depthSlider (*this)
{
    sharedFuncs->initKnob (depthSlider, "Test", juce::Colours::white, juce::Colours::white, juce::Colours::white, 12.0f, this);
    depthSlider.setLookAndFeel (&lookAndFeel.getObject());
    depthSlider.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (0xff202020));
    depthSlider.setRotaryParameters (juce::MathConstants<float>::pi * 1.05f, juce::MathConstants<float>::pi * 2.95f, true);
    depthSlider.setMouseCursor (juce::MouseCursor::NormalCursor);
    depthSlider.getProperties().set (qx::props::modsrc, "-");
    // The slider covers the whole knob, so the pointer enters the slider and not the knob.
    // Listening to it is what keeps the hovered flag up to date.
    depthSlider.addMouseListener (this, false);

    addAndMakeVisible (highlightRing);
    // The ring is added after the slider and lies over it, so it would swallow the slider's clicks
    // if it took any.
    highlightRing.setInterceptsMouseClicks (false, false);
    highlightRing.setFill (juce::Colour (0xffffffff));
    highlightRing.setVisible (false);

    qx::delayed::call (*this, bindDelayMs, [this] {
        bindDue = true;
        tryToBind();
    });
}

AsgmKnob::~AsgmKnob()
{
    stopTimer (blinkTimer);
    depthSlider.removeMouseListener (this);
    refreshValue.removeListener (this);
    indicatorValue.removeListener (this);
    rackListValue.removeListener (this);
    unitTree.removeListener (this);
    QxParamAttacher2::detach (depthSlider);
    // The slider has to let go of the look before the shared look can be released; JUCE asserts
    // when a look is deleted while in use.
    depthSlider.setLookAndFeel (nullptr);
}

AudioPluginAudioProcessorEditor* AsgmKnob::findEditor() const
{
    return findParentComponentOfClass<AudioPluginAudioProcessorEditor>();
}

// The delay, the attachment and the editor can arrive in a varying order, so each of these events
// calls this method and the last one does the binding. The bound flag keeps the listeners from
// being added again when the hierarchy changes later.
void AsgmKnob::tryToBind()
{
    if (! bindDue || bound || ! attached)
        return;
    auto* editor = findEditor();
    if (editor == nullptr)
        return;
    refreshValue.referTo (editor->refreshValue);
    indicatorValue.referTo (editor->dragIndicatorValue);
    rackListValue.referTo (editor->rackListValue);
    refreshValue.addListener (this);
    indicatorValue.addListener (this);
    rackListValue.addListener (this);
    bound = true;
    updateModTargetDisp();
}

//==============================================================================
void AsgmKnob::setAttachment (juce::ValueTree& tree, juce::UndoManager& um, juce::String sourceName, juce::String depthName)
{
    undoManager = &um;
    // Assigning to a ValueTree that has listeners redirects them and announces it; removing this
    // one first keeps the swap silent.
    unitTree.removeListener (this);
    // JUCE does not allow an Identifier made from an empty name, so an empty name becomes a null
    // one. A null source property reads as an empty slot, and write ignores null properties.
    sourceProperty = sourceName.isNotEmpty() ? juce::Identifier (sourceName) : juce::Identifier();
    depthProperty = depthName.isNotEmpty() ? juce::Identifier (depthName) : juce::Identifier();
    QxParamAttacher2::attachToSlider (tree, um, depthName, 0.0f, juce::NormalisableRange<double> (minDepth, maxDepth, 1.0), depthSlider);
    unitTree = tree;
    unitTree.addListener (this);
    // showDepth sets the slider without notification, so its display updates do not get here and
    // cannot scroll the rack.
    depthSlider.onValueChange = [this] { revealSource(); };
    updateModTargetDisp();
    attached = true;
    tryToBind();
}

void AsgmKnob::parentHierarchyChanged()
{
    tryToBind();
}

// Cuts off the fraction and clamps before the cast, because converting an out-of-range double to
// int is undefined. A number of 20103.9 becomes 20103, and 1e12 is held at 2147483647.
int AsgmKnob::readSourceId (const juce::var& stored)
{
    const double n = std::trunc (QxParamAttacher2::numberToShow (stored, 0.0));
    return (int) juce::jlimit ((double) std::numeric_limits<int>::min(), (double) std::numeric_limits<int>::max(), n);
}

int AsgmKnob::getSourceId() const
{
    if (! unitTree.isValid() || sourceProperty.isNull())
        return 0;
    return readSourceId (unitTree[sourceProperty]);
}

bool AsgmKnob::isModActive() const
{
    return getSourceId() > 0;
}

// Marks the macro this slot uses and leaves the other entries alone, so one array can be handed to
// several knobs to collect the macros in use. The last digit is the index: 20103 marks entry 3,
// while 20108 marks nothing.
void AsgmKnob::checkMacroAssignState (std::array<int, 8>& used) const
{
    const int src = getSourceId();
    if (src >= 20000 && src <= 20999 && src % 10 <= 7)
        used[(size_t) (src % 10)] = 1;
}

//==============================================================================
juce::String AsgmKnob::sourceName (int type)
{
    // Types 11 and 12 are two outputs of one unit, and so are 15 and 16; dropVanishedSource relies
    // on the same pairing. An unlisted type gives an empty name.
    switch (type)
    {
        case 10: return "LFO";
        case 11: return "2DLFO-X";
        case 12: return "2DLFO-Y";
        case 13: return "RND";
        case 14: return "ENV";
        case 15: return "XY-X";
        case 16: return "XY-Y";
        case 17: return "STPSQ";
        case 18: return "GATESQ";
        case 19: return "SHAPER";
        case 20: return "MACRO";
        case 21: return "M-Note";
        case 22: return "M-Vel";
        case 23: return "M-CC";
        case 24: return "M-MW";
        default: return {};
    }
}

int AsgmKnob::sourceColourIndex (int type)
{
    // Both outputs of a unit share a colour, the four M- types share another, and an unlisted type
    // falls back to the LFO's.
    switch (type)
    {
        case 10: return 17;
        case 11: case 12: return 18;
        case 13: return 19;
        case 14: return 20;
        case 15: case 16: return 21;
        case 17: return 22;
        case 18: return 23;
        case 19: return 24;
        case 20: return 25;
        case 21: case 22: case 23: case 24: return 27;
        default: return 17;
    }
}

juce::Colour AsgmKnob::lightened (juce::Colour c) noexcept
{
    // Moves each channel a sixth of the way to white and rounds down: 0 becomes 42, 135 becomes
    // 155 and 255 stays. Alpha is kept.
    auto f = [] (juce::uint8 v) { return (juce::uint8) (255.0 - 0.8333333 * (255.0 - (double) v)); };
    return juce::Colour (f (c.getRed()), f (c.getGreen()), f (c.getBlue()), c.getAlpha());
}

juce::String AsgmKnob::sourceLabel (double depth) const
{
    // Numbers shown start at 1 for an id ending in 100, so 10101 at depth 40 reads "LFO2: +40".
    // The depth is rounded down, so -0.5 reads -1, and a depth that is not finite counts as 0.
    const int src = getSourceId();
    const double d = std::isfinite (depth) ? juce::jlimit (minDepth, maxDepth, depth) : 0.0;
    auto text = sourceName (src / 1000) + juce::String (src % 1000 - 99) + ": " + (d > 0.0 ? "+" : "")
                + juce::String ((int) std::floor (d));

    if (auto* panel = findParentComponentOfClass<MKnobPanel>())
    {
        auto& knob = panel->knob;
        const double v = knob.getValue();
        const auto base = knobText (knob, v);
        // Index 0 moves the value one way by the depth as a fraction of the range; other indices
        // spread it both ways by half of that. A knob at 0.5 with depth 25 shows 0.75 in the first
        // case, 0.375 and 0.625 in the second. The ends are held within 0 to 1, and a negative
        // depth swaps the two.
        if (qx::props::getInt (depthSlider, qx::props::polindex, 0) == 0)
        {
            const double end = juce::jlimit (0.0, 1.0, v + d / 100.0);
            text << " ( " << base << " > " << knobText (knob, end) << " )";
        }
        else
        {
            const double lo = juce::jlimit (0.0, 1.0, v - d / 200.0), hi = juce::jlimit (0.0, 1.0, v + d / 200.0);
            text << " ( " << base << " -> " << knobText (knob, lo) << " | " << knobText (knob, hi) << " )";
        }
    }
    return text;
}

//==============================================================================
void AsgmKnob::showDepth()
{
    const double shown = isModActive() && unitTree.isValid() ? QxParamAttacher2::numberToShow (unitTree[depthProperty], 0.0) : 0.0;
    depthSlider.setValue (shown, juce::dontSendNotification); // display only: the slider is not bound by reference
}

void AsgmKnob::stopBlinking()
{
    stopTimer (blinkTimer);
    // The default of 1 makes a slider without the property count as lit, so it gets an explicit 0
    // the first time. Later calls find 0 and skip the repaint.
    if (qx::props::getInt (depthSlider, qx::props::indicator, 1) != 0)
    {
        depthSlider.getProperties().set (qx::props::indicator, 0);
        depthSlider.repaint();
    }
}

// Brings the slider in line with the stored id. Without an editor only the source property and the
// depth are updated, because the source flags and the popup's parent come from the editor;
// tryToBind calls this again once there is one.
void AsgmKnob::updateModTargetDisp()
{
    const int src = getSourceId();
    depthSlider.getProperties().set (qx::props::modsrc, src < 1 ? juce::String ("-") : juce::String (src));
    if (src < 1 && isTimerRunning (blinkTimer))
        stopBlinking();

    if (auto* editor = findEditor())
    {
        if (src > 0)
        {
            const auto colour = colorTheme->colours[(size_t) sourceColourIndex (src / 1000)];
            depthSlider.getProperties().set (qx::props::polindex, editor->masterData.srcFlags.get (src));
            depthSlider.setColour (juce::Slider::trackColourId, colour);
            depthSlider.setColour (juce::Slider::textBoxTextColourId, lightened (colour));
            depthSlider.setColour (juce::Slider::textBoxBackgroundColourId, juce::Colour (0xff000000));
            depthSlider.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
            depthSlider.setPopupDisplayEnabled (true, true, editor, -1);
            // The popup text depends on the knob's current value and on the flag set above, so it
            // is composed anew whenever the slider asks for it.
            depthSlider.textFromValueFunction = [this] (double d) { return sourceLabel (d); };
        }
        else
        {
            for (auto id : { juce::Slider::trackColourId, juce::Slider::textBoxTextColourId, juce::Slider::textBoxBackgroundColourId })
                depthSlider.setColour (id, juce::Colour (0x00000000));
            depthSlider.setMouseCursor (juce::MouseCursor::NormalCursor);
            depthSlider.setPopupDisplayEnabled (false, false, nullptr);
        }
    }
    showDepth();
    depthSlider.repaint();
    // Posted and not called, so the owner reacts from the message loop, after this refresh and the
    // tree change that led to it are finished.
    owner.postCommandMessage (1000);
}

//==============================================================================
void AsgmKnob::write (const juce::Identifier& property, const juce::var& value)
{
    if (! unitTree.isValid() || property.isNull())
        return;
    // While the undo manager replays a step, a write must not be recorded as a new action, so it
    // then goes to the tree directly.
    const bool undoable = undoManager != nullptr && ! undoManager->isPerformingUndoRedo();
    unitTree.setProperty (property, value, undoable ? undoManager : nullptr);
}

// Writes only what is not already zero, so clearing an empty slot records nothing. The source goes
// first: when the depth changes, the slot already counts as empty and the listener shows 0. With
// asOwnUndoStep the clear can be undone by itself; otherwise it joins the current transaction.
void AsgmKnob::clearSlot (bool asOwnUndoStep)
{
    if (asOwnUndoStep && undoManager != nullptr && ! undoManager->isPerformingUndoRedo())
        undoManager->beginNewTransaction();
    if (unitTree.isValid() && ! isStoredZero (unitTree[sourceProperty]))
        write (sourceProperty, 0);
    if (unitTree.isValid() && ! isStoredZero (unitTree[depthProperty]))
        write (depthProperty, 0.0);
    // Needed when both values were already zero, since the tree listener is not called then.
    updateModTargetDisp();
}

void AsgmKnob::init()
{
    clearSlot (false);
}

void AsgmKnob::menuResult (int result)
{
    // 0 means the menu was closed without a choice; another result clears the slot, whichever item
    // it came from.
    if (result != 0)
        clearSlot (true);
}

//==============================================================================
void AsgmKnob::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
}

void AsgmKnob::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
}

void AsgmKnob::enablementChanged() {}

void AsgmKnob::resized()
{
    depthSlider.setBounds (getLocalBounds());
    juce::Path ring;
    // The half-pixel inset keeps the ellipse inside the bounds, and jmax prevents a size of -1
    // when the knob has no size yet.
    ring.addEllipse (0.5f, 0.5f, (float) juce::jmax (getWidth() - 1, 0), (float) juce::jmax (getHeight() - 1, 0));
    highlightRing.setPath (ring);
}

// Scrolls the modulation rack just far enough to show the unit behind this slot. It acts only for
// knobs inside an effect unit, and only on a change made while the pointer is over the knob, so a
// change from elsewhere does not move the view.
void AsgmKnob::revealSource()
{
    if (! hovered)
        return;
    hovered = false; // once per hover

    auto* unitPanel = findParentComponentOfClass<RackPanelBase>();
    auto* editor = findEditor();
    if (unitPanel == nullptr || ! unitPanel->isFxUnit || editor == nullptr || editor->getMainPanel() == nullptr)
        return;
    auto& section = editor->getMainPanel()->modMainPanel;
    const int src = getSourceId();
    for (auto& panel : section.content.modPanels)
    {
        if (panel == nullptr || panel->unitId != src)
            continue;
        const auto b = panel->getBounds();
        if (b.getX() <= 0 || b.getRight() <= 0)
            return;
        const auto view = section.viewport.getViewArea();
        const int gap = Mod_CenterContent::unitGap;
        // The nearer edge decides, with two gaps to spare. With a view from 0 to 800 and a unit
        // from 900 to 1100, x becomes 300 plus two gaps; a unit already wholly in view leaves the
        // position alone. Near the left end x can turn negative, which is why it is held at 0
        // below.
        int x = view.getX();
        if (b.getX() < view.getX())
            x = b.getX() - 2 * gap;
        else if (b.getRight() > view.getRight())
            x = b.getRight() + 2 * gap - view.getWidth();
        else
            return;
        section.viewport.setViewPosition (juce::jmax (0, x), view.getY());
        return;
    }
}

//==============================================================================
bool AsgmKnob::isInterestedInDragSource (const SourceDetails& details)
{
    return isEnabled() && details.description.toString().startsWith ("MA");
}

void AsgmKnob::itemDragEnter (const SourceDetails& details)
{
    if (details.description.toString().startsWith ("MA"))
        highlightRing.setVisible (true);
}

void AsgmKnob::itemDragExit (const SourceDetails&)
{
    highlightRing.setVisible (false);
}

bool AsgmKnob::shouldDrawDragImageWhenOver()
{
    return true;
}

void AsgmKnob::itemDropped (const SourceDetails& details)
{
    highlightRing.setVisible (false);
    // A description of "MA20103" leaves "20103". The limit of nine digits below keeps the number
    // within an int.
    const auto id = details.description.toString().replace ("MA", "");
    // Only a source id is stored: a description without one changes nothing.
    if (id.isEmpty() || id.length() > 9 || ! id.containsOnly ("0123456789") || id.getIntValue() <= 0)
        return;
    if (undoManager != nullptr && ! undoManager->isPerformingUndoRedo())
        undoManager->beginNewTransaction();
    // The id is stored as text, which getSourceId turns back into a number. The depth is not
    // touched, so dropping another source on a filled slot keeps the depth.
    write (sourceProperty, id); // the tree listener updates the display
}

//==============================================================================
// The framework hands listeners a copy of the Value, so the source tells which one changed.
void AsgmKnob::valueChanged (juce::Value& v)
{
    if (v.refersToSameSourceAs (refreshValue))
    {
        updateModTargetDisp();
    }
    else if (v.refersToSameSourceAs (indicatorValue))
    {
        if (! isEnabled())
            return;
        const int src = getSourceId();
        // The indicator holds a source id as text. A match starts the blink timer with its first
        // delay; another id, an empty text or one with other characters ends the blinking and
        // turns the light off.
        const auto indicator = indicatorValue.toString();
        if (src < 1)
            stopTimer (blinkTimer);
        else if (indicator.isNotEmpty() && indicator.containsOnly ("0123456789") && readSourceId (indicator) == src)
            startTimer (blinkTimer, blinkFirstMs);
        else
            stopBlinking();
    }
    else if (v.refersToSameSourceAs (rackListValue))
    {
        dropVanishedSource();
    }
}

// Empties the slot once the unit behind its source is missing from the editor's modulation order.
// Macros are exempt from the lookup. A second output is looked up under its unit's first: 16103 as
// 15103, 12100 as 11100.
void AsgmKnob::dropVanishedSource()
{
    const int src = getSourceId();
    auto* editor = findEditor();
    if (src <= 0 || editor == nullptr)
        return;
    const int type = src / 1000;
    if (type == macroType)
        return;
    // A second output lives as long as its unit.
    const int unit = type == 16 ? 15000 + src % 1000 : type == 12 ? 11000 + src % 1000 : src;
    const auto ids = qx::order::parse (editor->stateTree.getProperty (qx::order::modOrderProperty()).toString(), qx::order::modPrefixLength);
    if (std::find (ids.begin(), ids.end(), unit) != ids.end())
        return;
    // No transaction is begun here, so this clear is undone together with the step that is
    // current.
    clearSlot (false);
}

void AsgmKnob::timerCallback (int timerID)
{
    if (timerID != blinkTimer)
        return;
    // The first tick came after blinkFirstMs; restarting the timer here gives the later ones the
    // steady period. A missing property counts as unlit, so blinking begins with the light on.
    startTimer (blinkTimer, blinkPeriodMs);
    const int lit = qx::props::getInt (depthSlider, qx::props::indicator, 0);
    depthSlider.getProperties().set (qx::props::indicator, lit == 1 ? 0 : 1);
    depthSlider.repaint();
}

void AsgmKnob::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    // A ValueTree listener also hears of changes in the tree's children, which may use the same
    // property names.
    if (tree != unitTree)
        return;
    // A new source changes the whole display. A new depth on a filled slot needs nothing here,
    // because the depth binding shows it.
    if (property == sourceProperty)
        updateModTargetDisp();
    else if (property == depthProperty && ! isModActive())
        showEmptyDepth();
}

// An empty slot shows 0 whatever depth arrives. The depth binding shows the stored value from
// its own tree listener, and the framework calls a tree's listeners in no fixed order: show 0 now
// (the binding came first) and once more when the change has been handled (it came after).
void AsgmKnob::showEmptyDepth()
{
    showDepth();
    juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<AsgmKnob> (this)] {
        // A source may have been assigned before this runs; the depth then shown is the right one
        // and is left alone.
        if (safe != nullptr && ! safe->isModActive())
            safe->showDepth();
    });
}

/*
 * Connects one macro's controls to two stores: the knob reaches its host parameter through a
 * slider attachment, and the name lives in a property of the state tree. An edited name goes from
 * the label through nameEdited into the tree, and the tree's callback brings it back through
 * showName, the way an undo also reaches the label. showName sets the text without notification,
 * which ends that loop. The active state comes from outside through setActiveState and affects
 * only the knob and the colours.
 */
#include "MacroUnit.h"

#include "gui/widgets/SharedFuncs.h"

namespace
{
juce::String nameToShow (const juce::var& stored, int unitId)
{
    // Only a missing property gives the default name; a stored empty text stays empty.
    return stored.isVoid() ? MacroUnit::defaultName (unitId) : stored.toString(); // a number shows as its text
}
} // namespace

juce::Colour MacroUnit::scaled (juce::Colour c, float f) noexcept
{
    // The products are cut, not rounded: 200 x 0.5882353 gives 117. f has to stay within 0 to 1,
    // since a larger product may not fit a byte. Alpha is kept.
    return juce::Colour ((juce::uint8) (c.getRed() * f), (juce::uint8) (c.getGreen() * f), (juce::uint8) (c.getBlue() * f), c.getAlpha());
}

MacroUnit::MacroUnit (int id, juce::AudioProcessorValueTreeState& apvts, juce::ValueTree& tree, MasterData& md, juce::UndoManager& um)
    : unitId (id),
      dragHandle ({}, juce::Colour (0xffb0b0b0), juce::Colour (0xff3c3c3c), true),
      masterData (md),
      stateTree (tree),
      undoManager (um)
{
    setComponentID (juce::String (unitId));
    const auto& c = colorTheme->colours;
    // Needed before setActiveState at the end of the constructor, which fills the header from it.
    headerColour = scaled (c[25], 0.5555556f);
    dragHandle.secondColour = c[6];

    // Body and header are added first, so they lie behind the handle, label and knob.
    body.setFill (juce::Colour (bodyFill));
    body.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (body);
    header.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (header);

    dragHandle.description = "MA" + juce::String (unitId);
    addAndMakeVisible (dragHandle);

    nameLabel.setColour (juce::Label::textColourId, labelColour);
    nameLabel.getProperties().set ("fnth", 10.5);
    nameLabel.getProperties().set ("fontface", "Medium");
    nameLabel.setLookAndFeel (&labelLook.getObject());
    nameLabel.setJustificationType (juce::Justification::centred);
    // The last argument keeps a typed name when the editor loses the focus instead of discarding
    // it.
    nameLabel.setEditable (true, false, false);
    nameLabel.setColour (juce::Label::backgroundWhenEditingColourId, juce::Colour (0xff101010));
    nameLabel.setColour (juce::Label::textWhenEditingColourId, juce::Colour (0xffd0d0d0));
    addAndMakeVisible (nameLabel);

    // A state without the name gets the default one, without undo; a name is edited with undo.
    const auto nameId = nameProperty (unitId);
    if (stateTree.isValid() && ! stateTree.hasProperty (nameId))
        stateTree.setProperty (nameId, defaultName (unitId), nullptr);
    showName();
    // Both connections come after the default name is stored and shown, so this setup does not
    // call back into the unit.
    nameLabel.onTextChange = [this] { nameEdited(); };
    stateTree.addListener (this);

    juce::SharedResourcePointer<SharedFuncs> funcs;
    funcs->initKnob (knob, "-", juce::Colour (0xffeeeeee), juce::Colour (0xff909090), juce::Colour (0xff707070), 0.8f, this);
    knob.setLookAndFeel (&knobLook.getObject());
    knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 10);
    knob.setTooltip ("Sets the macro know value.");
    // An attachment needs an existing parameter; without one the knob stays unbound.
    if (apvts.getParameter (parameterId (unitId)) != nullptr)
        attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (apvts, parameterId (unitId), knob);
    setActiveState (false);
}

MacroUnit::~MacroUnit()
{
    stateTree.removeListener (this);
    // The attachment refers to the knob, so it goes while the knob is still whole.
    attachment.reset();
    knob.setLookAndFeel (nullptr);
    nameLabel.setLookAndFeel (nullptr);
}

void MacroUnit::showName() { nameLabel.setText (nameToShow (stateTree[nameProperty (unitId)], unitId), juce::dontSendNotification); }

void MacroUnit::nameEdited()
{
    if (! stateTree.isValid())
        return;
    const auto nameId = nameProperty (unitId);
    const auto text = nameLabel.getText();
    // An unchanged name adds no undo step. A number stored as the name fails the isString test, so
    // it is replaced by its text even when both look the same.
    if (stateTree[nameId].isString() && stateTree[nameId].toString() == text)
        return;
    undoManager.beginNewTransaction();
    stateTree.setProperty (nameId, text, &undoManager);
}

void MacroUnit::valueTreePropertyChanged (juce::ValueTree& changed, const juce::Identifier& property)
{
    // A tree also reports changes in its children; == on value trees compares identity, so a child
    // with a property of the same name is ignored.
    if (changed == stateTree && property == nameProperty (unitId))
        showName();
}

void MacroUnit::setActiveState (bool isNowActive)
{
    active = isNowActive;
    knob.setEnabled (active);
    const float f = active ? 1.0f : inactiveFactor;
    header.setFill (scaled (headerColour, f));
    nameLabel.setColour (juce::Label::textColourId, scaled (labelColour, f));
}

void MacroUnit::resized()
{
    // At 100 x 60 the label is 96 x 14, the knob 60 x 41 at (3, 23) and the handle 24 x 34 at (69,
    // 22). The header takes 16 pixels of height and the body the 43 below it. The limits against 0
    // keep a small unit from getting negative sizes.
    const int w = getWidth(), h = getHeight();
    const int lw = juce::jmax (w - 4, 0), t = juce::jmax (h - 2, 0), lh = juce::jmin (t, 14);
    const int kw = (int) (0.65 * lw);
    nameLabel.setBounds (2, 2, lw, lh);
    const float fw = (float) juce::jmax (w - 1, 0), hh = (float) juce::jmin (juce::jmax (h - 1, 0), 16);
    juce::Path hp;
    hp.addRectangle (0.5f, 0.5f, fw, hh);
    header.setPath (hp);
    juce::Path bp;
    bp.addRectangle (0.5f, hh + 0.5f, fw, juce::jmax (0.0f, (float) juce::jmax (h - 1, 0) - hh));
    body.setPath (bp);
    knob.setBounds (3, lh + 9, juce::jmax (kw - 2, 0), juce::jmax (t - lh - 3, 0));
    dragHandle.setBounds (kw + 7, lh + 8, juce::jmax (lw - kw - 10, 0), juce::jmax (t - lh - 10, 0));
}

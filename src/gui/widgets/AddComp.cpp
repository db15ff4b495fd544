/*
 * Draws an insertion slot and turns a click on it into a rack call. A click builds a menu from a
 * table whose item ids are the unit types themselves, and the chosen id comes back later to a
 * static function that finds the rack again by walking up the parents. Hover is a plain flag that
 * the mouse callbacks change and paint reads.
 */
#include "AddComp.h"

#include "gui/lookandfeel/QxIcons.h"
#include "gui/modulation/Mod_CenterContent.h"
#include "gui/rack/FX_CenterContent.h"
#include "gui/window/PluginEditor.h"

namespace
{
struct InsertItem
{
    // The type doubles as the menu item id, so it has to be above 0: JUCE reports 0 for a menu
    // closed without a choice.
    const char* text;
    int type;
};

// The unit types a slot offers; the other types come only from presets, duplicates and states.
constexpr InsertItem modulationItems[] = { { "LFO", qx::mod::Lfo }, { "RND", qx::mod::Rnd }, { "XY", qx::mod::Xy },
                                           { "NOTEPAD", qx::mod::NotePad } };
constexpr InsertItem effectItems[] = { { "Simple Delay", qx::fx::SmpDl }, { "Chorus", qx::fx::Chorus }, { "Biquad", qx::fx::Biquad },
                                       { "OD/Dist", qx::fx::OdDist },     { "Compressor", qx::fx::Comp }, { "Reverb", qx::fx::Reverb },
                                       { "Utility", qx::fx::Util } };

template <std::size_t N>
juce::PopupMenu menuOf (const InsertItem (&items)[N])
{
    juce::PopupMenu menu;
    for (const auto& item : items)
        menu.addItem (item.type, item.text, true, false);
    return menu;
}
} // namespace

AddComp::AddComp (int p) : position (p)
{
    menuAnchor.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (menuAnchor);
    setTooltip ("Click to insert an audio effect module here");
}

AddComp::~AddComp() = default;

void AddComp::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void AddComp::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}

void AddComp::componentBeingDeleted (juce::Component&)
{
    hovered = false;
    repaint();
}

juce::PopupMenu AddComp::createInsertMenu() const
{
    // insertChosen looks for the racks in the same order, so an id is read back as the kind of
    // type it was taken from.
    if (findParentComponentOfClass<Mod_CenterContent>() != nullptr)
        return menuOf (modulationItems);
    if (findParentComponentOfClass<FX_CenterContent>() != nullptr)
        return menuOf (effectItems);
    return {};
}

void AddComp::mouseDown (const juce::MouseEvent&)
{
    if (! isEnabled()) // false as well when an ancestor is disabled
        return;
    auto* editor = findParentComponentOfClass<AudioPluginAudioProcessorEditor>();
    if (editor == nullptr)
        return;

    auto menu = createInsertMenu();
    if (menu.getNumItems() > 0)
    {
        const auto options = juce::PopupMenu::Options().withParentComponent (editor).withTargetComponent (&menuAnchor);
        // The call returns at once and the choice arrives from the message loop, when the slot may
        // be gone; hence the weak pointer and a static handler.
        menu.showMenuAsync (options, [slot = juce::Component::SafePointer<AddComp> (this)] (int result) { insertChosen (slot, result); });
    }
    // The menu takes the pointer: the slot no longer sees it leave.
    hovered = false;
    repaint();
}

void AddComp::insertChosen (juce::Component::SafePointer<AddComp> slot, int result)
{
    if (result <= 0 || slot == nullptr)
        return;
    if (auto* rack = slot->findParentComponentOfClass<Mod_CenterContent>())
    {
        // The rack re-creates its slots when its units change, which can delete this one, so
        // nothing may touch the slot after the call.
        rack->addModule ((ModId) result, slot->position, false);
        return;
    }
    if (auto* rack = slot->findParentComponentOfClass<FX_CenterContent>())
        rack->addModule ((qx::fx::FxId) result, slot->position, false);
}

void AddComp::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    if (hovered)
    {
        g.setColour (juce::Colour (hoverColour));
        g.fillRoundedRectangle (1.0f, 1.0f, (float) juce::jmax (0, w - 2), (float) juce::jmax (0, h - 2), 2.0f);
    }
    g.setColour (juce::Colour (plusColour));
    g.fillPath (plusPath);
}

void AddComp::resized()
{
    const int w = getWidth(), h = getHeight();
    // Loaded afresh at each resize, so that fitting starts from the icon's own outline and not
    // from one already scaled.
    plusPath = qx::icons::loadIcon (qx::icons::svgPlus);
    qx::icons::fitInto (plusPath, getLocalBounds().toFloat());

    const int e = (int) ((float) h * 0.33f);
    int inner = h - 2 * e;
    if (inner < 1)
        inner = 0;
    // With a width of 20 and a height of 100, e is 33 and inner 34, which puts the anchor at x 18,
    // y -69.
    menuAnchor.setBounds ((int) ((float) w * 0.9f), e - (int) ((float) inner * 3.0f), w, inner);
}

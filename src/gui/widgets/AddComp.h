#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/lookandfeel/QxCLAF_Base.h"
#include "gui/lookandfeel/QxCLAF_PopupMenu2.h"
#include "gui/lookandfeel/QxZELMAR_ColorTheme.h"

/** The thin plus slot that a rack puts before, between and after its units. A click opens the
    menu of the unit types that can be inserted at the slot's position: the four modulation
    sources inside the modulation rack, seven effects inside a lane rack. The chosen type goes to
    the enclosing rack's addModule together with the slot's position; the rack builds the unit.

    The rack owns its slots and re-creates them all whenever its units change, so a slot's
    position never changes; a choice that arrives after its slot was deleted is dropped. The menu
    opens inside the editor and draws with the editor's default look. Message thread only. */
class AddComp : public juce::Component,
                public juce::ComponentListener,
                public juce::SettableTooltipClient
{
public:
    explicit AddComp (int position);
    ~AddComp() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

    /** Opens the insert menu (nothing when the slot or an ancestor is disabled, or there is no
        editor or no rack above it), then clears the hover. */
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    /** Clears the hover. */
    void componentBeingDeleted (juce::Component&) override;

    /** The insert menu for the rack the slot sits in: the modulation types inside the modulation
        rack, else the effect types inside a lane rack, else an empty menu. */
    juce::PopupMenu createInsertMenu() const;

    /** Hands a menu result to the rack above the slot: results above 0 go to the modulation
        rack's addModule if there is one, else to the lane rack's; nothing when the slot is gone. */
    static void insertChosen (juce::Component::SafePointer<AddComp> slot, int result);

    /** The insert position: 0 before the first unit, n after the last of n units. */
    int getPosition() const noexcept { return position; }
    bool isHovered() const noexcept { return hovered; }

    /** Where the menu opens: an invisible child, right of and above the slot's middle. */
    const juce::Component& getMenuAnchor() const noexcept { return menuAnchor; }
    const juce::Path& getPlusPath() const noexcept { return plusPath; }

    static constexpr juce::uint32 hoverColour = 0x1affffff;
    static constexpr juce::uint32 plusColour = 0xff505050;

private:
    const int position;
    bool hovered = false;
    juce::Path plusPath;
    juce::Component menuAnchor;

    juce::SharedResourcePointer<QxZELMAR_ColorTheme> colorTheme;
    juce::SharedResourcePointer<QxCLAF_Base> baseLook;
    juce::SharedResourcePointer<QxCLAF_PopupMenu2> menuLook;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AddComp)
};

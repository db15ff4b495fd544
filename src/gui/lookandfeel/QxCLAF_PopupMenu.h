#pragma once

#include "QxCLAF_Base.h"

/** The items of the unit panels' menus: highlighted rows in the look's own popup-menu colours
    (the panel base sets them on the shared instance), inactive items at 30 % opacity, the
    framework's tick, a filled sub-menu triangle and right-aligned shortcut texts. The menu window
    draws its background through the base (0xff40434a); the older background operation defined
    here (0xff282828, framed) is kept but not reached. Shared instance:
    juce::SharedResourcePointer<QxCLAF_PopupMenu>. */
class QxCLAF_PopupMenu : public QxCLAF_Base
{
public:
    QxCLAF_PopupMenu() = default;
    ~QxCLAF_PopupMenu() override = default;

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive, bool isHighlighted,
                            bool isTicked, bool hasSubMenu, const juce::String& text, const juce::String& shortcutKeyText,
                            const juce::Drawable* icon, const juce::Colour* textColour) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QxCLAF_PopupMenu)
};

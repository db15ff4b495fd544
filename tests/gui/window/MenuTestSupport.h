#pragma once

#include <typeinfo>

#include <juce_gui_basics/juce_gui_basics.h>

// Helpers of the tests that open real popup menus (they need a display: run under xvfb-run).
namespace qxtest
{
inline bool displayAvailable()
{
    return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}

inline bool isMenuWindow (const juce::Component* c)
{
    return c != nullptr && c->isVisible() && juce::String (typeid (*c).name()).contains ("MenuWindow");
}

/** The open menu window: a desktop window, or a child of root when the menu was given root as its
    parent component; nullptr when none is open. */
inline juce::Component* findMenuWindow (juce::Component* root = nullptr)
{
    if (root != nullptr)
        for (auto* child : root->getChildren())
            if (isMenuWindow (child))
                return child;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = desktop.getNumComponents(); --i >= 0;)
        if (isMenuWindow (desktop.getComponent (i)))
            return desktop.getComponent (i);
    return nullptr;
}

/** Waits, running the message loop, until a menu window is open (see findMenuWindow) and returns
    it; nullptr when none opened within maxMs. Showing a menu makes a window on the display, which a
    loaded machine (the display server starved too) can take seconds to do: the wait is long, and
    costs nothing when the menu comes at once. */
inline juce::Component* waitForMenuWindow (juce::Component* root = nullptr, int maxMs = 20000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) maxMs;
    auto* menu = findMenuWindow (root);
    while (menu == nullptr && juce::Time::getMillisecondCounter() < end)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (2);
        menu = findMenuWindow (root);
    }
    return menu;
}

/** Chooses an item of an open menu as a user does with the keyboard: `downs` presses of the down
    arrow (separators are skipped, 1 selects the first item), then return. */
inline void chooseWithKeys (juce::Component& menuWindow, int downs)
{
    for (int i = 0; i < downs; ++i)
        menuWindow.keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    menuWindow.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
}
} // namespace qxtest

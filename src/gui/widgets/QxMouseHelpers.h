#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Mouse helpers that the widgets and panels share. Message thread only. */
namespace qx::mouse
{
/** A popup click, the one that opens a context menu or marks a modified click: the right
    button, or the left button with ctrl held. The framework's isPopupMenu() would also take
    ctrl on macOS only and ignore ctrl elsewhere, so every widget asks this instead. */
inline bool isPopupClick (const juce::ModifierKeys& mods) noexcept
{
    return mods.isRightButtonDown() || mods.isCtrlDown();
}

inline bool isPopupClick (const juce::MouseEvent& e) noexcept
{
    return isPopupClick (e.mods);
}
} // namespace qx::mouse

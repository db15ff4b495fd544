/*
 * Turns a folder tree of presets into a popup menu and steps through the same presets with arrow
 * buttons. While the menu is built, each preset's path is appended to presetPaths and its item
 * gets the new size as id, so id n stands for presetPaths[n - 1]. The arrows rebuild that list and
 * return such an id without selecting anything. Menu results arrive asynchronously and go through
 * handleMenuResult to menuItemSelected.
 */
#include "QxMainMenuHandler.h"

#include "platform/QxLauncher.h"

void QxLinkButton::clicked()
{
    if (address.isNotEmpty())
        qx::openWithSystem (address);
}

QxMainMenuHandler::QxMainMenuHandler()
{
    // Until a menu is first built the list holds 1000 empty entries, which numPresets skips;
    // getMyPresetPopupMenu clears them.
    for (int i = 0; i < 1000; ++i)
        presetPaths.add ({});
    // The maker's pages; one place to change them.
    linkHome.setAddress ("https://qx-plugins.example/");
    linkManual.setAddress ("https://qx-plugins.example/manuals/qx-zelmar-free");
    linkContact.setAddress ("https://qx-plugins.example/contact");
}

// A menu may still be open at this point. Its callback holds its own copy of the alive pointer and
// reads the flag before it touches this object.
QxMainMenuHandler::~QxMainMenuHandler()
{
    *alive = false;
}

namespace
{
void sortByPath (juce::Array<juce::File>& files)
{
    // The order fixes the item ids and the arrow sequence, so it must not depend on how the file
    // system lists entries.
    std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b) {
        return a.getFullPathName().compareIgnoreCase (b.getFullPathName()) < 0;
    });
}
} // namespace

juce::Array<juce::File> QxMainMenuHandler::childFolders (const juce::File& folder) const
{
    auto found = folder.findChildFiles (juce::File::findDirectories, false, "*", juce::File::FollowSymlinks::no);
    found.removeIf ([] (const juce::File& f) { return f.isHidden() || f.getFileName().startsWithChar ('.'); });
    sortByPath (found);
    return found;
}

juce::Array<juce::File> QxMainMenuHandler::presetFiles (const juce::File& folder) const
{
    auto found = folder.findChildFiles (juce::File::findFiles, false, presetWildcard, juce::File::FollowSymlinks::no);
    found.removeIf ([] (const juce::File& f) { return f.isHidden() || f.getFileName().startsWithChar ('.'); });
    sortByPath (found);
    return found;
}

void QxMainMenuHandler::addPresetFiles (juce::PopupMenu& menu, const juce::File& folder, const juce::String& curPresetPath)
{
    for (const auto& file : presetFiles (folder))
    {
        const auto path = file.getFullPathName();
        // At most one item is ticked per build, even if the same path were met twice.
        const bool tick = ! currentTicked && path == curPresetPath;
        currentTicked = currentTicked || tick;
        // The path goes in before the item is made, so the first id is 1; JUCE keeps 0 for a
        // dismissed menu.
        presetPaths.add (path);
        menu.addItem (presetPaths.size(), file.getFileNameWithoutExtension(), true, tick);
    }
}

// Subfolders are added before the folder's own files and share one running count: a subfolder with
// two presets takes ids 1 and 2, and a file beside it gets 3. At maxFolderDepth only files are
// added, which ends the recursion.
void QxMainMenuHandler::addFolder (juce::PopupMenu& menu, const juce::File& folder, juce::String& curPresetPath, int depth)
{
    if (depth < maxFolderDepth)
    {
        for (const auto& sub : childFolders (folder))
        {
            juce::PopupMenu subMenu;
            addFolder (subMenu, sub, curPresetPath, depth + 1);
            menu.addSubMenu (sub.getFileName(), subMenu, true);
        }
    }
    addPresetFiles (menu, folder, curPresetPath);
}

// Starting at depth 1 allows one nested level fewer than addFilesToMenu. Neither method clears
// presetPaths, so their ids continue from the entries already there.
void QxMainMenuHandler::addFilesToMenu2 (juce::PopupMenu& menu, juce::String folderPath, juce::String& curPresetPath)
{
    addFolder (menu, juce::File (folderPath), curPresetPath, 1);
}

void QxMainMenuHandler::addFilesToMenu (juce::PopupMenu& menu, juce::String folderPath, juce::String& curPresetPath)
{
    addFolder (menu, juce::File (folderPath), curPresetPath, 0);
}

juce::PopupMenu QxMainMenuHandler::getMyPresetPopupMenu (juce::String& folderPath, juce::String& curPresetPath)
{
    // Both resets must come before the build, or ids and the tick would carry over from the last
    // menu. A path that is not absolute gives an empty menu and an empty list.
    presetPaths.clear();
    currentTicked = false;
    juce::PopupMenu menu;
    if (juce::File::isAbsolutePath (folderPath))
        addFolder (menu, juce::File (folderPath), curPresetPath, 0);
    return menu;
}

int QxMainMenuHandler::numPresets() const
{
    int n = 0;
    for (const auto& p : presetPaths)
        n += p.isNotEmpty() ? 1 : 0;
    return n;
}

int QxMainMenuHandler::presetSelectArrow (bool forward, juce::String& curPresetPath, juce::String& folderPath, juce::String presetName)
{
    // Only the refreshed presetPaths matters here; the returned menu is dropped.
    getMyPresetPopupMenu (folderPath, curPresetPath);
    // With just a name known, the first file of that name in menu order becomes the current
    // preset, and the caller's string is updated.
    if (curPresetPath.isEmpty() && presetName.isNotEmpty())
        for (const auto& path : presetPaths)
            if (juce::File (path).getFileNameWithoutExtension() == presetName)
            {
                curPresetPath = path;
                break;
            }

    const int count = presetPaths.size();
    if (curPresetPath.isEmpty())
        return forward ? 1 : count;
    if (count == 0)
        return 0;
    int n = presetPaths.indexOf (curPresetPath);
    // A path no longer in the list is placed past the end, so back gives the last preset and
    // forward the first.
    if (n < 0)
        n = count;
    // n is zero-based and the result one-based, so n itself is the previous item's id and n + 2
    // the next one's. With five presets and n = 2, back gives 2 and forward 4; n = 0 wraps back to
    // 5, and n = 4 wraps forward to 1.
    if (! forward)
        return n > 0 ? n : count;
    return n < count - 1 ? n + 2 : 1;
}

void QxMainMenuHandler::handleMenuResult (int result)
{
    // 0 means the menu was closed without a choice.
    if (result > 0)
        menuItemSelected (result);
}

void QxMainMenuHandler::openMyPresetMenu (const juce::Rectangle<int>& area, juce::Button* button, juce::String& folderPath,
                                          juce::String& curPresetPath, juce::Component* parent)
{
    auto menu = getMyPresetPopupMenu (folderPath, curPresetPath);
    auto options = juce::PopupMenu::Options().withMinimumWidth (200).withStandardItemHeight (32).withTargetComponent (button)
                       .withTargetScreenArea (area).withParentComponent (parent);
    menu.showMenuAsync (options, [this, stillAlive = alive] (int result) {
        if (*stillAlive)
            handleMenuResult (result);
    });
}

void QxMainMenuHandler::openMyPluginMenu (const juce::Rectangle<int>& area, juce::Button* button, juce::PopupMenu menu,
                                          juce::Component* parent)
{
    auto options = juce::PopupMenu::Options().withMinimumWidth (180).withStandardItemHeight (32).withMaximumNumColumns (16)
                       .withTargetComponent (button).withTargetScreenArea (area).withParentComponent (parent);
    // The caller built this menu, but its ids reach the same menuItemSelected as the preset ids
    // do.
    menu.showMenuAsync (options, [this, stillAlive = alive] (int result) {
        if (*stillAlive)
            handleMenuResult (result);
    });
}

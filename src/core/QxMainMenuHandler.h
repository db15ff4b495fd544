#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A link button that opens its page through qx::openWithSystem (never through a shell). It
    keeps its address itself: the framework's own URL member is never copied into (its copy of
    an empty post-data block passes a null pointer to memcpy). */
class QxLinkButton : public juce::HyperlinkButton
{
public:
    using juce::HyperlinkButton::HyperlinkButton;

    void setAddress (const juce::String& newAddress) { address = newAddress; }
    const juce::String& getAddress() const noexcept { return address; }
    void clicked() override;

private:
    juce::String address;
};

/** Base of the editor window that turns the preset folder into a popup menu: one sub-menu per
    sub-folder (recursively), then the folder's own preset files, the current preset ticked. It
    remembers which file each item id stands for (`presetPaths`, id k is entry k - 1), finds the
    previous or next preset, shows the preset and main menus and hands each chosen id to
    `menuItemSelected`. Message thread only. */
class QxMainMenuHandler
{
public:
    QxMainMenuHandler();
    virtual ~QxMainMenuHandler();

    /** Called with the id of every item chosen in either menu (never with 0 or less). */
    virtual void menuItemSelected (int id) { juce::ignoreUnused (id); }

    /** The preset menu of a folder; rebuilds presetPaths. */
    juce::PopupMenu getMyPresetPopupMenu (juce::String& folderPath, juce::String& curPresetPath);

    /** Adds a sub-folder's sub-folders (as sub-menus) and then its preset files to menu. */
    void addFilesToMenu2 (juce::PopupMenu& menu, juce::String folderPath, juce::String& curPresetPath);

    /** The same listing for a whole folder, appending to presetPaths (the caller empties it). */
    void addFilesToMenu (juce::PopupMenu& menu, juce::String folderPath, juce::String& curPresetPath);

    /** Id of the preset before or after the current one (wrapping), or 0; may fill in
        curPresetPath from presetName when it is empty. */
    int presetSelectArrow (bool forward, juce::String& curPresetPath, juce::String& folderPath, juce::String presetName);

    /** Shows the preset menu under a button (asynchronously). */
    void openMyPresetMenu (const juce::Rectangle<int>& area, juce::Button* button, juce::String& folderPath,
                           juce::String& curPresetPath, juce::Component* parent);

    /** Shows the editor's main menu under a button (asynchronously). */
    void openMyPluginMenu (const juce::Rectangle<int>& area, juce::Button* button, juce::PopupMenu menu, juce::Component* parent);

    /** The number of non-empty entries of presetPaths. */
    int numPresets() const;

    juce::StringArray presetPaths;
    QxLinkButton linkHome, linkManual, linkContact;
    const juce::String presetWildcard { "*.qxzelmarfr" };
    const juce::String presetExt { ".qxzelmarfr" };
    const juce::String presetExt2 { ".qxzelmarfr" };
    bool currentTicked = false;

    /** Deepest folder nesting that is listed (a guard against pathological folder trees). */
    static constexpr int maxFolderDepth = 16;

private:
    void addPresetFiles (juce::PopupMenu& menu, const juce::File& folder, const juce::String& curPresetPath);
    void addFolder (juce::PopupMenu& menu, const juce::File& folder, juce::String& curPresetPath, int depth);
    juce::Array<juce::File> childFolders (const juce::File& folder) const;
    juce::Array<juce::File> presetFiles (const juce::File& folder) const;
    void handleMenuResult (int result);

    std::shared_ptr<bool> alive = std::make_shared<bool> (true);
};

#pragma once

#include <functional>
#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

/** The dialogs the preset and settings operations open: a folder chooser, a "Save preset as..."
    chooser and a message window. The editor gives the real ones; tests give scripted ones. All
    calls and callbacks happen on the message thread; a cancelled dialog calls back with an
    invalid File. */
class QxFileDialogs
{
public:
    virtual ~QxFileDialogs() = default;

    using FileCallback = std::function<void (const juce::File&)>;

    /** Lets the user pick a folder, starting at start. */
    virtual void chooseFolder (const juce::String& title, const juce::File& start, FileCallback callback) = 0;

    /** Lets the user name a file to save, starting at start, warning before an overwrite. */
    virtual void chooseFileToSave (const juce::String& title, const juce::File& start, FileCallback callback) = 0;

    /** Shows a message window with a title and a second line. */
    virtual void showMessage (const juce::String& title, const juce::String& detail) = 0;
};

/** The operating system's choosers through juce::FileChooser (native dialogs, no parent). One
    chooser of each kind at a time; a new one replaces the old. Messages go to the optional
    handler (the editor's message window), else to a plain alert window. */
class QxNativeFileDialogs : public QxFileDialogs
{
public:
    void chooseFolder (const juce::String& title, const juce::File& start, FileCallback callback) override;
    void chooseFileToSave (const juce::String& title, const juce::File& start, FileCallback callback) override;
    void showMessage (const juce::String& title, const juce::String& detail) override;

    /** Where messages go while an editor is open (its message window). */
    std::function<void (const juce::String&, const juce::String&)> messageHandler;

    // Open mode with directories: JUCE 7's own file browser trips on a directories flag alone.
    static constexpr int folderFlags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories;
    static constexpr int saveFlags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                                     | juce::FileBrowserComponent::warnAboutOverwriting;

private:
    std::unique_ptr<juce::FileChooser> folderChooser, saveChooser;
};

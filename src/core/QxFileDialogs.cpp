/*
 * Opens JUCE's asynchronous file choosers and hands each result to the caller's callback.
 */
#include "QxFileDialogs.h"

void QxNativeFileDialogs::chooseFolder (const juce::String& title, const juce::File& start, FileCallback callback)
{
    // launchAsync returns at once and the chooser must live until it answers, so a member owns it
    // instead of a local variable. The callback is moved into the lambda for the same reason.
    folderChooser = std::make_unique<juce::FileChooser> (title, start, juce::String(), true, false, nullptr);
    folderChooser->launchAsync (folderFlags, [cb = std::move (callback)] (const juce::FileChooser& chooser) { cb (chooser.getResult()); });
}

void QxNativeFileDialogs::chooseFileToSave (const juce::String& title, const juce::File& start, FileCallback callback)
{
    saveChooser = std::make_unique<juce::FileChooser> (title, start, juce::String(), true, false, nullptr);
    saveChooser->launchAsync (saveFlags, [cb = std::move (callback)] (const juce::FileChooser& chooser) { cb (chooser.getResult()); });
}

void QxNativeFileDialogs::showMessage (const juce::String& title, const juce::String& detail)
{
    if (messageHandler)
        messageHandler (title, detail);
    else
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, title, detail);
}

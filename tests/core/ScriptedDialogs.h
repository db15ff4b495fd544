#pragma once

#include "core/QxFileDialogs.h"

namespace qxtest
{
/** File dialogs that answer at once with a chosen file (an invalid File cancels) and record the
    messages they were asked to show. */
struct ScriptedDialogs : QxFileDialogs
{
    void chooseFolder (const juce::String& title, const juce::File& start, FileCallback callback) override
    {
        lastTitle = title;
        lastStart = start;
        ++choosersOpened;
        callback (answer);
    }
    void chooseFileToSave (const juce::String& title, const juce::File& start, FileCallback callback) override
    {
        chooseFolder (title, start, std::move (callback));
    }
    void showMessage (const juce::String& title, const juce::String&) override { messages.add (title); }

    juce::File answer;
    juce::String lastTitle;
    juce::File lastStart;
    int choosersOpened = 0;
    juce::StringArray messages;
};

/** A fresh temporary folder, deleted at the end of the test. */
struct TempFolder
{
    TempFolder() { folder.createDirectory(); }
    ~TempFolder() { folder.deleteRecursively(); }
    juce::File file (const juce::String& relativePath) const { return folder.getChildFile (relativePath); }
    // A name of its own: tests run as parallel processes, and two of them picking the same free
    // name would delete each other's files.
    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("qx-test-" + juce::Uuid().toString());
};
} // namespace qxtest

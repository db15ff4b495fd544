/*
 * Saves, loads and steps through preset files. The processor holds the current name, path and
 * folders, while the menu handler's presetPaths turns an item id into a file. Arrow steps and menu
 * ids both end in loadPresetWithFile, and the two save routes share writePresetFile. Paths are
 * recorded only after the load or save has succeeded.
 */
#include "QxPresetOperations.h"

#include "PluginProcessor.h"
#include "QxFileDialogs.h"
#include "QxMainMenuHandler.h"
#include "platform/QxXml.h"

QxPresetOperations::QxPresetOperations (AudioPluginAudioProcessor& p, QxMainMenuHandler& m, QxFileDialogs& d)
    : processor (p), menus (m), dialogs (d)
{
}

bool QxPresetOperations::writePresetFile (const juce::XmlElement& xml, const juce::File& target)
{
    // The temporary file is created beside the target, so that folder must be writable; it is
    // removed when temp goes out of scope, also after a failed write.
    juce::TemporaryFile temp (target);
    if (! xml.writeTo (temp.getFile()))
        return false;
    return temp.overwriteTargetFileWithTemporary();
}

void QxPresetOperations::openPresetFolderNotFoundWndw()
{
    dialogs.showMessage ("Preset folder not found", {});
}

void QxPresetOperations::savePreset (int mode)
{
    if (mode == 0 && processor.curPresetPath.isNotEmpty())
    {
        const auto target = juce::File (processor.curPresetPath).withFileExtension (menus.presetExt);
        // Overwriting does not create a file: if the preset was moved or deleted since it became
        // current, the user gets the message instead.
        if (! target.existsAsFile() || ! target.getParentDirectory().hasWriteAccess())
        {
            openPresetFolderNotFoundWndw();
            return;
        }
        const auto name = target.getFileNameWithoutExtension();
        // The name has to change before the XML is taken, so the old one is kept to put back if
        // the write fails.
        const auto previousName = processor.getPresetName();
        processor.setPresetName (name); // the file carries its own name
        auto xml = processor.getXmlStateForSaveingPreset (name);
        if (! writePresetFile (*xml, target))
        {
            processor.setPresetName (previousName);
            dialogs.showMessage ("The preset could not be saved", target.getFullPathName());
        }
        return;
    }

    // The last preset directory takes precedence; the preset folder serves only while that is
    // empty.
    auto start = processor.lastPresetDir.isNotEmpty() ? juce::File (processor.lastPresetDir)
                                                       : juce::File (processor.presetFolderValue.toString());
    if (! juce::File::isAbsolutePath (start.getFullPathName()))
        start = juce::File();
    // The callback captures this, so this object must still exist when the dialog calls it.
    dialogs.chooseFileToSave ("Save preset as...", start, [this] (const juce::File& chosen) { saveAs (chosen); });
}

void QxPresetOperations::saveAs (const juce::File& chosen)
{
    auto path = chosen.getFullPathName();
    if (path.isEmpty())
        return;
    path = juce::File::createLegalPathName (path);
    // The extension is appended, not swapped, so "Bass 1.2" becomes "Bass 1.2.qxzelmarfr" and
    // keeps its ".2".
    if (! juce::File (path).getFileExtension().equalsIgnoreCase (menus.presetExt))
        path += menus.presetExt;
    const juce::File target (path);

    const auto previousName = processor.getPresetName();
    const auto name = target.getFileNameWithoutExtension();
    processor.setPresetName (name);
    auto xml = processor.getXmlStateForSaveingPreset (name);
    // Missing parent folders are created first; if that fails, no write is attempted.
    if (! target.getParentDirectory().createDirectory() || ! writePresetFile (*xml, target))
    {
        // Only the name needs restoring, because the directory and path are set further down,
        // after success.
        processor.setPresetName (previousName);
        dialogs.showMessage ("The preset could not be saved", target.getFullPathName());
        return;
    }
    processor.lastPresetDir = target.getParentDirectory().getFullPathName();
    processor.setCurPresetPath (target.getFullPathName());
}

bool QxPresetOperations::loadPresetWithFile (const juce::File& file)
{
    // The size is checked before anything is read into memory; a file of exactly 64 MiB still
    // passes.
    if (! file.existsAsFile() || file.getSize() > maxPresetFileBytes)
        return false;
    juce::MemoryBlock bytes;
    if (! file.loadFileAsData (bytes))
        return false;
    auto xml = qx::parseXmlFromBytes (bytes.getData(), bytes.getSize());
    if (xml == nullptr)
        return false;
    const auto name = file.getFileNameWithoutExtension();
    if (! processor.loadStateFromXML (xml.get(), false, name))
        return false;
    processor.setCurPresetPath (file.getFullPathName());
    // Loading a preset called "Init" leaves the directory for the next save dialog as it was.
    if (name != "Init")
        processor.lastPresetDir = file.getParentDirectory().getFullPathName();
    return true;
}

bool QxPresetOperations::loadMyPreset (int id)
{
    // An id can arrive before a menu has filled the list, so it is built here with a throwaway
    // menu; clearing first matters because addFilesToMenu appends.
    if (menus.numPresets() == 0)
    {
        menus.presetPaths.clear();
        menus.currentTicked = false;
        juce::PopupMenu unused;
        auto folder = processor.presetFolderValue.toString();
        if (juce::File::isAbsolutePath (folder))
            menus.addFilesToMenu (unused, folder, processor.curPresetPath);
    }
    // Ids start at 1: with five entries, 1 to 5 are accepted and id 5 reads entry 4.
    if (id < 1 || id > menus.presetPaths.size())
        return false;
    const juce::File file (menus.presetPaths[id - 1]);
    return menus.presetPaths[id - 1].isNotEmpty() && file.existsAsFile() && loadPresetWithFile (file);
}

void QxPresetOperations::presetArrow (int next)
{
    auto folder = processor.presetFolderValue.toString();
    // The name is passed only when there is no current path, as the handler's other means of
    // finding the current preset.
    const auto name = processor.curPresetPath.isEmpty() ? processor.getPresetName() : juce::String();
    const int id = menus.presetSelectArrow (next != 0, processor.curPresetPath, folder, name);
    if (id >= 1 && id <= menus.presetPaths.size())
        loadMyPreset (id);
}

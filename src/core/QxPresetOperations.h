#pragma once

#include <juce_core/juce_core.h>

class AudioPluginAudioProcessor;
class QxMainMenuHandler;
class QxFileDialogs;

/** The preset commands of the editor, kept apart from any window so that they run and can be
    tested without one: overwrite, save as new, load by menu id, previous/next, load a file (also
    a dropped one) and the "Preset folder not found" message. Message thread only.

    Preset files are the state element as indented XML text; a write goes to a temporary file
    that replaces the target only once it is complete, and a failed write keeps the present
    preset name and path and says so in a message window. */
class QxPresetOperations
{
public:
    QxPresetOperations (AudioPluginAudioProcessor& processor, QxMainMenuHandler& menus, QxFileDialogs& dialogs);

    /** Mode 0 overwrites the current preset file; any other mode (and mode 0 without a current
        file) asks for a new file with "Save preset as...". */
    void savePreset (int mode);

    /** Loads the preset of preset-menu item id (1-based); ids outside the list do nothing.
        Returns whether a preset was loaded. */
    bool loadMyPreset (int id);

    /** Loads a preset file; false when it could not be read or holds no state of this plug-in
        (nothing changes then). */
    bool loadPresetWithFile (const juce::File& file);

    /** Loads the previous (0) or next (any other value) preset of the folder, wrapping. */
    void presetArrow (int next);

    /** Shows "Preset folder not found". */
    void openPresetFolderNotFoundWndw();

    /** Writes a state element as a preset file through a temporary file; false on failure
        (the target is then untouched). */
    static bool writePresetFile (const juce::XmlElement& xml, const juce::File& target);

    /** Largest preset file that is read (a guard against a huge or wrong file). */
    static constexpr juce::int64 maxPresetFileBytes = 64 * 1024 * 1024;

private:
    void saveAs (const juce::File& chosen);

    AudioPluginAudioProcessor& processor;
    QxMainMenuHandler& menus;
    QxFileDialogs& dialogs;
};

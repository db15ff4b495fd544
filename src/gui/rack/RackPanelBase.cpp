/*
 * Gives a rack panel what does not depend on its effect: the title strip and body, folding, the
 * context menu, the drop marks and presets kept as XML files. A popup click leads through
 * openPanelMenu() to handlePanelMenuResult(), which passes the chosen entry on to the preset,
 * initialize, duplicate or delete operation. Saving copies the properties of unitTree into XML,
 * and loading copies the matching ones back. The menu and the file choosers answer after the
 * method that opened them has returned, so their callbacks hold a SafePointer and drop the answer
 * if the panel has gone. Calls that may delete the panel come last on their path.
 */
#include "RackPanelBase.h"

#include <algorithm>

#include "FxPanelKit.h"
#include "gui/lookandfeel/QxLafProps.h"
#include "gui/widgets/QxDeviceCache.h"
#include "gui/widgets/QxMouseHelpers.h"
#include "gui/widgets/QxParamAttacher2.h"
#include "gui/window/PluginEditor.h"
#include "platform/QxLauncher.h"
#include "platform/QxMousePosition.h"
#include "platform/QxXml.h"

// The undo manager is kept by reference and has to outlive the panel. The launcher is a stored
// function rather than a direct call, so it can be exchanged, and openPresetFolder() does nothing
// when it is empty.
RackPanelBase::RackPanelBase (int id, juce::String title, juce::ValueTree& tree, juce::UndoManager& um, MasterData& md)
    : titleBar (*this, std::move (title)), unitId (id), launcher ([] (const juce::String& path) { return qx::openWithSystem (path); }),
      unitTree (tree), undoManager (um), masterData (md)
{
    // With the unit number as its component ID, a parent can find the panel through
    // findChildWithID().
    setComponentID (juce::String (unitId));

    addAndMakeVisible (panelBg);

    // getMyPanelMenu() gives its menu this same look, which is how the colours set here reach it.
    auto& menuLook = popupMenuLaf.getObject();
    menuLook.setColour (juce::PopupMenu::backgroundColourId, juce::Colour (menuBackground));
    menuLook.setColour (juce::PopupMenu::textColourId, juce::Colour (menuText));
    menuLook.setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (menuHighlightedText));
    menuLook.setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (menuHighlightedBackground));

    bodyColour = colorTheme->colours[5];
    panelColour = colorTheme->colours[6];

    addAndMakeVisible (titleBar);
    titleBar.setTooltip (TitleBar::tooltipText);

    // The fold state is "z": created as 0 (unfolded) when missing, shown as a switch the way a
    // unit reads one, changed with undo.
    foldButton.setClickingTogglesState (true);
    juce::Identifier fold (foldProperty);
    QxParamAttacher2::attachToButton (unitTree, undoManager, fold, false, foldButton, qx::fxkit::toggleAsDecoded());

    panelBg.toBack();

    // The panel's picture is kept at the window's resolution: a frame of its live display costs
    // the copy of that display's area and the display's live layer, not the panel's drawing.
    setCachedComponentImage (new QxDeviceCache (*this));
}

RackPanelBase::~RackPanelBase()
{
    // A component does not own its look and feel, so the button lets go of it before the members
    // are destroyed.
    foldButton.setLookAndFeel (nullptr);
}

//==============================================================================
void RackPanelBase::setUpIconButton (juce::TextButton& button, juce::Component& parent, const juce::String& text,
                                     const juce::String& svgName, float scale, bool clickToggles, const juce::String& tooltip,
                                     juce::Colour c1, juce::Colour c2, juce::Colour c3, juce::Colour c4)
{
    // The look finds out what to draw from the button's properties, which hold the picture's name
    // and its scale. The colours are, in order: background when on, background when off, text when
    // on, text when off.
    parent.addAndMakeVisible (button);
    button.setButtonText (text);
    button.getProperties().set (qx::props::svgname, svgName);
    button.getProperties().set (qx::props::scale, (double) scale);
    juce::SharedResourcePointer<QxCLAF_SvgButton> look; // the panels hold it for as long as their buttons live
    // The button stores no ownership of the look, and the local handle above ends with this
    // method.
    button.setLookAndFeel (&look.getObject());
    button.setClickingTogglesState (clickToggles);
    button.setTooltip (tooltip);
    button.setColour (juce::TextButton::buttonOnColourId, c1);
    button.setColour (juce::TextButton::buttonColourId, c2);
    button.setColour (juce::TextButton::textColourOnId, c3);
    button.setColour (juce::TextButton::textColourOffId, c4);
}

// The power button is a child of the title bar, so its bounds are relative to that bar and not to
// the panel.
void RackPanelBase::initPowerButton (juce::String text, juce::Colour c1, juce::Colour c2, juce::Colour c3, juce::Colour c4)
{
    setUpIconButton (titleBar.powerButton, titleBar, text, "power", 0.8f, true, "Click to activate/deactivate this device.", c1, c2, c3,
                     c4);
}

void RackPanelBase::initDelButton (juce::String text, juce::Colour c1, juce::Colour c2, juce::Colour c3, juce::Colour c4)
{
    titleBar.initDelButton (text, c1, c2, c3, c4);
}

// The caller supplies the button, which becomes a child of the panel itself and has to live as
// long as it is shown there.
void RackPanelBase::initShowHideButton (juce::TextButton& button, juce::String text, juce::Colour c1, juce::Colour c2, juce::Colour c3,
                                        juce::Colour c4)
{
    setUpIconButton (button, *this, text, "minimize", 0.9f, true, "Minimize this panel", c1, c2, c3, c4);
}

//==============================================================================
void RackPanelBase::resizedGlobalItems()
{
    const int w = getWidth(), h = getHeight();
    panelBg.setBounds (0, 0, w, h);

    // The shape is cleared first because the folded branch adds nothing to it: a folded panel then
    // has an empty body path, and the title bar covers the whole area. That branch also leaves
    // contentArea as it was at the last unfolded layout.
    bodyShape.clear();
    if (isFolded())
    {
        titleRect = { 0.0f, 0.0f, (float) w, (float) h };
        titleBar.setBounds (0, 0, w, h);
    }
    else
    {
        // Limiting the strip to the panel's width keeps the body from getting a negative width.
        // With a panel 200 wide and a strip of 24, the body and contentArea start at 24 and are
        // 176 wide.
        const float tw = (float) juce::jmin (w, colorTheme->layout13);
        const int twi = juce::roundToInt (tw);
        titleRect = { 0.0f, 0.0f, tw, (float) h };
        titleBar.setBounds (0, 0, twi, h);
        const float corner = colorTheme->layout24;
        // Only the two right-hand corners are rounded; the left edge stays straight where it meets
        // the title strip.
        bodyShape.addRoundedRectangle (tw, 0.0f, (float) w - tw, (float) h, corner, corner, false, true, false, true);
        contentArea = { twi, 0, w - twi, h };
    }
    panelBg.bodyPath.setFill (bodyColour);
    panelBg.bodyPath.setPath (bodyShape);
    titleBar.createDpath();
}

//==============================================================================
void RackPanelBase::mouseDown (const juce::MouseEvent& e)
{
    if (qx::mouse::isPopupClick (e))
        openPanelMenu (&panelBg, e);
}

void RackPanelBase::mouseDoubleClick (const juce::MouseEvent&)
{
    // Flips the button instead of writing the fold property, so a double click takes the same path
    // as a click on the button. The notification is needed for the button's listeners to hear of
    // the change.
    foldButton.setToggleState (! foldButton.getToggleState(), juce::sendNotification);
}

void RackPanelBase::handleCommandMessage (int commandId)
{
    // A command sent with postCommandMessage() arrives here from the message loop, after the
    // sender's own callback has returned. A child can therefore ask for the deletion of its panel
    // without being destroyed in the middle of its click handler.
    if (commandId == 3000 || commandId == deleteCommandId)
        deleteThisModule(); // may delete this panel: nothing of it is touched afterwards
}

void RackPanelBase::calloutBoxButtonIsClicked (int index)
{
    // Index 0 saves over the current preset, or opens the file chooser when there is none yet;
    // index 1 opens the chooser whatever the current preset is. Other indices are ignored.
    if (index == 0)
        savePreset (overwritePresetId);
    else if (index == 1)
        savePreset (saveNewPresetId);
}

//==============================================================================
void RackPanelBase::syncValueTreeNotifyListeners (const juce::ValueTree& source, juce::ValueTree& target)
{
    if (! source.isValid() || ! target.isValid())
        return;
    for (int i = 0; i < source.getNumProperties(); ++i)
    {
        const auto name = source.getPropertyName (i);
        // Only properties the target already has are written, so nothing is added to it, and the
        // change can be undone, unlike a preset load.
        if (target.hasProperty (name))
            target.setProperty (name, source.getProperty (name), &undoManager);
    }
}

//==============================================================================
bool RackPanelBase::isInterestedInDragSource (const SourceDetails& details) { return canAcceptDragSrc (details); }

void RackPanelBase::itemDragEnter (const SourceDetails&)
{
    dragHover = true;
    // The marks are two strips one pixel high, along the top and bottom edges. For a height of
    // 100, hb is 99 and the lower strip runs from 98.5 to 99.5, just inside the panel. The limit
    // at 0 keeps an empty panel from giving negative sizes.
    const float wb = (float) juce::jmax (panelBg.getWidth() - 1, 0), hb = (float) juce::jmax (panelBg.getHeight() - 1, 0);
    juce::Path strips;
    strips.addRectangle (0.5f, 0.5f, wb, 1.0f);
    strips.addRectangle (0.5f, hb - 0.5f, wb, 1.0f);
    panelBg.dropMark.setPath (strips);
    panelBg.dropMark.setVisible (true);
    titleBar.fillBar (true);
}

void RackPanelBase::itemDragExit (const SourceDetails&)
{
    dragHover = false;
    panelBg.dropMark.setVisible (false);
    titleBar.fillBar (false);
}

void RackPanelBase::itemDropped (const SourceDetails& details)
{
    // A drop is not followed by itemDragExit(), so the highlight is cleared here as well, and
    // before the handler below, after which the panel may no longer exist.
    dragHover = false;
    panelBg.dropMark.setVisible (false);
    titleBar.fillBar (false);
    unitPaelIsDropped (details); // may move or delete this panel
}

//==============================================================================
juce::PopupMenu::Options RackPanelBase::panelMenuOptions (AudioPluginAudioProcessorEditor& editor, juce::Point<float> screenPosition)
{
    // Menu sizes follow the editor's size: an editor of 1200 by 800 gives a minimum width of 120
    // and an item height of 8. The target area has both corners at the same point, so the menu
    // opens at that point rather than beside a component.
    const int ew = editor.getWidth(), eh = editor.getHeight();
    return juce::PopupMenu::Options()
        .withMinimumWidth ((int) ((double) ew * 0.1))
        .withStandardItemHeight ((int) ((double) eh * 0.01))
        .withMaximumNumColumns (16)
        .withParentComponent (&editor)
        .withTargetScreenArea (juce::Rectangle<int> (screenPosition.roundToInt(), screenPosition.roundToInt()));
}

void RackPanelBase::openPanelMenu (juce::Component* target, const juce::MouseEvent&)
{
    // Without an enclosing editor there is neither a parent for the menu nor a size to derive its
    // measures from. The target is only tested for null; the position comes from the mouse.
    auto* editor = findParentComponentOfClass<AudioPluginAudioProcessorEditor>();
    if (editor == nullptr || editor->getWidth() < 1 || editor->getHeight() < 1 || target == nullptr)
        return;
    auto menu = getMyPanelMenu (true);
    menu.showMenuAsync (panelMenuOptions (*editor, qx::mouse::screenPosition()),
                        [panel = juce::Component::SafePointer<RackPanelBase> (this)] (int result) {
                            // The panel can be deleted while its menu is open; the pointer is then
                            // null and the choice is dropped.
                            if (auto* p = panel.getComponent())
                                p->handlePanelMenuResult (result); // may delete the panel: nothing follows
                        });
}

// The flag is ignored here. This menu offers three operations, while handlePanelMenuResult() also
// answers preset ids, for which no items are added here.
juce::PopupMenu RackPanelBase::getMyPanelMenu (bool)
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&popupMenuLaf.getObject());
    menu.addSeparator();
    menu.addItem (initializeId, "Initialize");
    menu.addSeparator();
    menu.addItem (duplicateId, "Duplicate");
    menu.addSeparator();
    menu.addItem (deleteId, "Delete This Device");
    return menu;
}

void RackPanelBase::handlePanelMenuResult (int itemId)
{
    // The fixed ids are handled first and return; whatever is left is tried as an index into the
    // preset list below.
    switch (itemId)
    {
        case overwritePresetId:
            if (! presetPaths.contains (curPresetPath))
                savePreset (saveNewPresetId);
            return;
        case saveNewPresetId: savePreset (saveNewPresetId); return;
        case openPresetFolderId: openPresetFolder(); return;
        case setPresetFolderId: setPresetFolderPath(); return;
        case initializeId: initialize(); return;
        case deleteId: deleteThisModule(); return; // deletes this panel: nothing of it is touched afterwards
        case duplicateId: duplicate(); return;
        default: break;
    }
    // Preset items are numbered upwards from firstPresetId in the order of presetPaths: with three
    // presets, firstPresetId + 2 loads the last one and firstPresetId + 3 does nothing.
    const int n = itemId - firstPresetId;
    if (itemId >= firstPresetId && n < presetPaths.size())
    {
        presetLoadHandler (n);
        localPresetIsChanged();
    }
}

//==============================================================================
juce::XmlElement RackPanelBase::getXmlStateForSaveingPreset (const juce::String& presetName)
{
    // Copying into a new tree leaves the unit's child trees and its type name out of the file. The
    // protected names are not filtered here but when loading, so a file may hold values that a
    // load then skips.
    juce::ValueTree preset ("Preset");
    for (int i = 0; i < unitTree.getNumProperties(); ++i)
    {
        const auto name = unitTree.getPropertyName (i);
        preset.setProperty (name, unitTree.getProperty (name), nullptr);
    }
    auto xml = preset.createXml();
    if (xml == nullptr)
        xml = std::make_unique<juce::XmlElement> ("Preset");
    // When the file is read back this is a property like the others, so it is passed over unless
    // the unit has one of that name.
    xml->setAttribute ("presetname", presetName);
    return *xml;
}

// Overwrites only properties the unit already has; those the preset lacks keep their values.
// Values read from XML arrive as text, so afterwards a number such as 0.5 is stored as the string
// "0.5", and readers of the tree have to cope with both forms.
void RackPanelBase::loadUnitStateFromVt (const juce::ValueTree& presetState)
{
    if (! unitTree.isValid())
        return;
    for (int i = 0; i < presetState.getNumProperties(); ++i)
    {
        const auto name = presetState.getPropertyName (i);
        if (! unitTree.hasProperty (name))
            continue;
        // Protected names keep the unit's own value whatever the preset says.
        if (std::find (presetProtectedNames.begin(), presetProtectedNames.end(), name.toString()) != presetProtectedNames.end())
            continue;
        // The null undo manager means that a preset load cannot be undone.
        unitTree.setProperty (name, presetState.getProperty (name), nullptr);
    }
}

void RackPanelBase::openPresetFolder()
{
    // The path is tested as text first, because juce::File expects an absolute path.
    const auto path = getPresetFolderPath();
    if (path.isEmpty() || ! juce::File::isAbsolutePath (path) || ! juce::File (path).isDirectory())
        return;
    if (launcher)
        launcher (juce::File (path).getFullPathName());
}

void RackPanelBase::setPresetFolderPath()
{
    // The chooser starts one level up, so that the present folder can be seen and picked:
    // "/Presets/Delay" starts in "/Presets". A parent that is not an absolute path gives an empty
    // start folder.
    const auto path = getPresetFolderPath();
    const auto parent = path.upToLastOccurrenceOf (juce::File::getSeparatorString(), false, false);
    const auto start = juce::File::isAbsolutePath (parent) ? juce::File (parent) : juce::File();
    // The chooser is a member because launchAsync() returns at once and destroying the chooser
    // would close its dialog. Starting another one replaces it.
    fileChooser = std::make_unique<juce::FileChooser> ("Select Preset Folder", start);
    fileChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories,
                              [panel = juce::Component::SafePointer<RackPanelBase> (this)] (const juce::FileChooser& chooser) {
                                  if (auto* p = panel.getComponent())
                                      p->presetFolder = chooser.getResult().getFullPathName();
                              });
}

bool RackPanelBase::writePresetFile (const juce::File& file)
{
    if (file == juce::File())
        return false;
    // The preset takes its name from the file, so "Warm.fxsdl" is stored as "Warm".
    const auto element = getXmlStateForSaveingPreset (file.getFileNameWithoutExtension());
    juce::XmlElement::TextFormat format;
    format.lineWrapLength = 60;
    format.newLineChars = "\r\n";
    // The framework writes a temporary file next to the target and moves it into place only
    // once it is complete.
    return element.writeTo (file, format);
}

void RackPanelBase::savePreset (int mode)
{
    // Overwriting needs a current preset path and shows no dialog. All other cases, including an
    // overwrite without a current path, go on to the chooser.
    presetFolder = getPresetFolderPath();
    if (mode == overwritePresetId && curPresetPath.isNotEmpty())
    {
        if (! juce::File::isAbsolutePath (curPresetPath))
            return;
        const juce::File f (curPresetPath);
        // An overwrite needs the file to be there still: one deleted in the meantime is not
        // created again, and the chooser does not open instead.
        if (f.existsAsFile() && f.getParentDirectory().hasWriteAccess())
            writePresetFile (f);
        return;
    }

    if (presetFolder.isEmpty() || ! juce::File::isAbsolutePath (presetFolder) || ! juce::File (presetFolder).exists())
        return;
    fileChooser = std::make_unique<juce::FileChooser> ("save preset as...", juce::File (presetFolder), "*" + presetExt);
    const int flags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                      | juce::FileBrowserComponent::warnAboutOverwriting;
    fileChooser->launchAsync (flags, [panel = juce::Component::SafePointer<RackPanelBase> (this)] (const juce::FileChooser& chooser) {
        if (auto* p = panel.getComponent())
            p->presetFileChosen (chooser.getResult());
    });
}

bool RackPanelBase::presetFileChosen (const juce::File& chosen)
{
    // A cancelled dialog yields an empty file, which ends the save here.
    if (chosen == juce::File() || ! chosen.getParentDirectory().hasWriteAccess())
        return false;
    auto f = chosen;
    // The extension is added, not exchanged: with ".fxsdl", "Warm" becomes "Warm.fxsdl" and
    // "Warm.txt" becomes "Warm.txt.fxsdl", while "Warm.FXSDL" stays as it is.
    if (! f.getFileExtension().equalsIgnoreCase (presetExt))
        f = juce::File (f.getFullPathName() + presetExt);
    return writePresetFile (f);
}

// Reads and parses the whole file before it touches any state, so each early return leaves both
// the unit and curPresetPath as they were.
void RackPanelBase::presetLoadHandler (int n)
{
    if (n < 0 || n >= presetPaths.size())
        return;
    const auto& path = presetPaths[n];
    if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
        return;
    const juce::File f (path);
    juce::MemoryBlock bytes;
    // The size is compared before the read, so a file over the limit is not loaded into memory.
    if (! f.existsAsFile() || f.getSize() > maxPresetBytes || ! f.loadFileAsData (bytes))
        return;
    const auto xml = qx::parseXmlFromBytes (bytes.getData(), bytes.getSize());
    if (xml == nullptr)
        return;
    const auto tree = juce::ValueTree::fromXml (*xml);
    if (! tree.isValid())
        return;
    curPresetPath = f.getFullPathName(); // only a preset that parsed becomes the current one
    loadUnitStateFromVt (tree);
}

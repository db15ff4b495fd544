#include <filesystem>
#include <limits>

#include <gtest/gtest.h>

#include "core/QxPresetOperations.h"
#include "gui/EditorTestSupport.h"
#include "platform/QxPaths.h"

namespace
{
using qxtest::EditorFixture;
using qxtest::pump;
using qxtest::pumpUntil;

struct SizeCase
{
    float stored;
    int width, height;
};

class OpeningSize : public ::testing::TestWithParam<SizeCase>
{
};

// The window opens at int(1276 s) x int(836 s), s the stored scale but at least 0.4; garbage
// opens at the default.
TEST_P (OpeningSize, FollowsTheStoredScale)
{
    const auto& c = GetParam();
    EditorFixture fx (0.02, c.stored);
    EXPECT_EQ (fx.editor->getWidth(), c.width) << c.stored;
    EXPECT_EQ (fx.editor->getHeight(), c.height) << c.stored;
}

INSTANTIATE_TEST_SUITE_P (EditorShell, OpeningSize,
                          ::testing::Values (SizeCase { 0.6f, 765, 501 }, SizeCase { 0.3f, 510, 334 }, SizeCase { 0.25f, 510, 334 },
                                             SizeCase { 1.0f, 1276, 836 }, SizeCase { 1.5f, 1914, 1254 },
                                             SizeCase { std::numeric_limits<float>::quiet_NaN(), 765, 501 },
                                             SizeCase { std::numeric_limits<float>::infinity(), 765, 501 }));

TEST (EditorShell, OpeningSizeIsHeldToFourTimesTheBase)
{
    EXPECT_EQ (AudioPluginAudioProcessorEditor::openingSize (8.0f), juce::Point<int> (5104, 3344));
    EXPECT_EQ (AudioPluginAudioProcessorEditor::openingSize (-1.0f), juce::Point<int> (510, 334));
}

// The background is laid out at once (scaled to the window), the main panel one second later;
// the shared base look is the default while the editor is open.
TEST (EditorShell, ShowsTheBackgroundAtOnceAndTheMainPanelLater)
{
    juce::SharedResourcePointer<QxCLAF_Base> base;
    {
        EditorFixture fx;
        auto& editor = *fx.editor;
        EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &base.getObject());
        EXPECT_EQ (editor.getMainPanel(), nullptr);
        EXPECT_EQ (editor.background.getBounds(), juce::Rectangle<int> (0, 0, 1276, 836));
        // Scaled by width / 1276: 765 wide and 836 x 765 / 1276 = 501.2 high.
        const auto shown = editor.getLocalArea (&editor.background, editor.background.getLocalBounds().toFloat());
        EXPECT_NEAR (shown.getWidth(), 765.0f, 0.01f);
        EXPECT_NEAR (shown.getHeight(), 836.0f * 765.0f / 1276.0f, 0.01f);
        EXPECT_EQ (shown.getPosition(), juce::Point<float>());
        EXPECT_EQ (editor.getIndexOfChildComponent (&editor.background), 0);

        auto& main = fx.waitForMainPanel();
        EXPECT_EQ (main.getBounds(), juce::Rectangle<int> (0, 0, 1276, 836));
        EXPECT_FLOAT_EQ (editor.curScale, 765.0f / 1276.0f);
        EXPECT_EQ (main.getTransform(), juce::AffineTransform::scale (editor.curScale));
        // The topmost child but for the always-on-top ones (the resize corner).
        const int index = editor.getIndexOfChildComponent (&main);
        EXPECT_GT (index, editor.getIndexOfChildComponent (&editor.background));
        for (int i = index + 1; i < editor.getNumChildComponents(); ++i)
            EXPECT_TRUE (editor.getChildComponent (i)->isAlwaysOnTop()) << i;
    }
    EXPECT_NE (&juce::LookAndFeel::getDefaultLookAndFeel(), &base.getObject());
}

// 10 ms after opening the window becomes resizable within 0.45 to 4 times the base size, at the
// base aspect ratio.
TEST (EditorShell, BecomesResizableWithinLimits)
{
    EditorFixture fx;
    ASSERT_TRUE (pumpUntil ([&] { return fx.editor->isResizable(); }));
    auto* c = fx.editor->getConstrainer();
    ASSERT_NE (c, nullptr);
    EXPECT_EQ (c->getMinimumWidth(), 574);
    EXPECT_EQ (c->getMinimumHeight(), 376);
    EXPECT_EQ (c->getMaximumWidth(), 5104);
    EXPECT_EQ (c->getMaximumHeight(), 3344);
    EXPECT_NEAR (c->getFixedAspectRatio(), 1276.0 / 836.0, 1e-6);
    EXPECT_EQ (fx.editor->getWidth(), 765);
}

// A resize to 1914 wide scales the interface by 1.5; 200 ms later the settings file holds the
// width, the height and the scale.
TEST (EditorShell, ResizeScalesAndIsRemembered)
{
    EditorFixture fx;
    auto& editor = *fx.editor;
    fx.waitForMainPanel();
    editor.setSize (1914, 1254);
    EXPECT_FLOAT_EQ (editor.curScale, 1.5f);
    EXPECT_EQ (editor.getLocalArea (editor.getMainPanel(), editor.getMainPanel()->getLocalBounds()), juce::Rectangle<int> (0, 0, 1914, 1254));

    ASSERT_TRUE (pumpUntil ([&] { return fx.processor->windowWidth == 1914; }, 2000));
    EXPECT_EQ (fx.processor->windowHeight, 1254);
    EXPECT_FLOAT_EQ (fx.processor->windowScale, 1.5f);

    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    juce::PropertiesFile file (qx::Paths::settingsFile(), options);
    EXPECT_EQ (file.getIntValue ("window_width"), 1914);
    EXPECT_EQ (file.getIntValue ("window_height"), 1254);
    EXPECT_DOUBLE_EQ (file.getDoubleValue ("window_scalefactor"), 1.5);
}

/** Counts state loads: each one replaces the tree's children, so the marker unit is added again. */
struct LoadCounter : juce::ValueTree::Listener
{
    void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree& child) override
    {
        if (child.hasType ("F10177"))
            ++loads;
    }
    int loads = 0;
};

class EditorDrops : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("qx-drops-" + juce::Uuid().toString());
        folder.createDirectory();

        // A preset of this plug-in holding a marker unit.
        AudioPluginAudioProcessor source;
        source.masterTree.appendChild (juce::ValueTree ("F10177"), nullptr);
        auto xml = source.getXmlStateForSaveingPreset ("p");
        preset = folder.getChildFile ("p.qxzelmarfr");
        ASSERT_TRUE (QxPresetOperations::writePresetFile (*xml, preset));
        capitals = folder.getChildFile ("P.QXZELMARFR");
        ASSERT_TRUE (xml->writeTo (capitals));
        text = folder.getChildFile ("a.txt");
        text.replaceWithText ("not a preset");

        fx = std::make_unique<EditorFixture>();
        fx->processor->masterTree.addListener (&counter);
    }

    void TearDown() override
    {
        fx->processor->masterTree.removeListener (&counter);
        fx.reset();
        folder.deleteRecursively();
    }

    void drop (const juce::StringArray& files)
    {
        fx->editor->filesDropped (files, 10, 10);
        pump (20);
    }

    juce::File folder, preset, capitals, text;
    std::unique_ptr<EditorFixture> fx;
    LoadCounter counter;
};

// Only the first file counts, and only with the exact preset extension.
TEST_F (EditorDrops, LoadsOnlyAFirstFileWithThePresetExtension)
{
    EXPECT_TRUE (fx->editor->isInterestedInFileDrag ({ text.getFullPathName() }));

    drop ({ text.getFullPathName(), preset.getFullPathName() });
    drop ({ capitals.getFullPathName() });
    drop ({});
    EXPECT_EQ (counter.loads, 0);

    drop ({ preset.getFullPathName() });
    EXPECT_EQ (counter.loads, 1);
    EXPECT_EQ (fx->processor->getPresetName(), "p");
    EXPECT_EQ (fx->processor->curPresetPath, preset.getFullPathName());
}

// Folders, unreadable or binary files and long lists load nothing and change nothing.
TEST_F (EditorDrops, HostileDropsChangeNothing)
{
    auto folderWithExtension = folder.getChildFile ("dir.qxzelmarfr");
    folderWithExtension.createDirectory();
    auto binary = folder.getChildFile ("bin.qxzelmarfr");
    juce::MemoryBlock noise;
    juce::Random random (7);
    for (int i = 0; i < 4096; ++i)
        noise.append (&i, 1);
    binary.replaceWithData (noise.getData(), noise.getSize());
    auto missing = folder.getChildFile ("gone.qxzelmarfr");
    auto huge = folder.getChildFile ("huge.qxzelmarfr"); // sparse: larger than any preset is allowed to be
    huge.create();
    std::filesystem::resize_file (huge.getFullPathName().toStdString(), (std::uintmax_t) QxPresetOperations::maxPresetFileBytes + 1);

    fx->waitForMainPanel (true); // the routing strip's macros have named themselves
    fx->processor->setPresetName ("Before");
    const auto treeBefore = fx->processor->masterTree.toXmlString();
    drop ({ folderWithExtension.getFullPathName() });
    drop ({ binary.getFullPathName() });
    drop ({ missing.getFullPathName() });
    drop ({ huge.getFullPathName() });
    drop ({ "p.qxzelmarfr" }); // not a path a host hands over
    drop ({ "" });

    juce::StringArray many;
    many.add (text.getFullPathName());
    for (int i = 0; i < 10000; ++i)
        many.add (preset.getFullPathName());
    drop (many);

    EXPECT_EQ (counter.loads, 0);
    EXPECT_EQ (fx->processor->getPresetName(), "Before");
    EXPECT_EQ (fx->processor->masterTree.toXmlString(), treeBefore);
    EXPECT_FALSE (fx->processor->undoManager.canUndo());
}

// A preset folder that vanishes while the editor is open: browsing loads nothing, and saving
// over the current preset says "Preset folder not found" in the editor's message window,
// writes nothing and keeps the name.
TEST_F (EditorDrops, VanishedPresetFolder)
{
    auto& editor = *fx->editor;
    fx->processor->presetFolderValue = folder.getFullPathName();
    editor.loadPresetWithFile (preset);
    ASSERT_EQ (counter.loads, 1);
    editor.loadMyPreset (1); // lists the folder while it is there
    ASSERT_EQ (counter.loads, 2);

    // The loads' own refresh of the interface (command 1000, which completes the rack order)
    // comes first; only what follows is compared.
    fx->waitForMainPanel();
    ASSERT_TRUE (qxtest::pumpUntil ([&] { return fx->processor->masterTree.hasProperty ("Z_b"); }));

    ASSERT_TRUE (folder.deleteRecursively());
    const auto treeBefore = fx->processor->masterTree.toXmlString();
    editor.presetArrow (1);
    editor.presetArrow (0);
    editor.loadMyPreset (1);
    editor.loadMyPreset (2);
    pump (20);
    EXPECT_EQ (counter.loads, 2);
    EXPECT_EQ (fx->processor->masterTree.toXmlString(), treeBefore);

    const auto nameBefore = fx->processor->getPresetName();
    editor.savePreset (0);
    ASSERT_NE (editor.messageWindow, nullptr);
    EXPECT_EQ (editor.messageWindow->getText(), "Preset folder not found");
    EXPECT_EQ (editor.dropShadow, nullptr);
    EXPECT_FALSE (folder.exists());
    EXPECT_EQ (fx->processor->getPresetName(), nameBefore);
}

// Garbage in the settings file opens a usable window: the scale falls back, is held to the
// smallest opening scale and then to the size limits, and the size memory writes sane values.
TEST (EditorShell, GarbageSettingsOpenAUsableWindow)
{
    const auto settings = qx::Paths::settingsFile();
    settings.deleteFile();
    {
        juce::PropertiesFile::Options options;
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        juce::PropertiesFile file (settings, options);
        file.setValue ("window_scalefactor", "banana");
        file.setValue ("window_width", "wide");
        file.setValue ("window_height", "-7");
        ASSERT_TRUE (file.save());
    }
    {
        EditorFixture fx (0.02, 0.6f, [] (AudioPluginAudioProcessor& p) { p.readSettingFile(); });
        EXPECT_EQ (fx.editor->getWidth(), 510);
        EXPECT_EQ (fx.editor->getHeight(), 334);
        ASSERT_TRUE (pumpUntil ([&] { return fx.processor->windowWidth == 574; }, 2000));
        EXPECT_EQ (fx.editor->getHeight(), 376);
        EXPECT_NEAR (fx.processor->windowScale, 574.0f / 1276.0f, 1e-6f);
    }
    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    juce::PropertiesFile file (settings, options);
    EXPECT_EQ (file.getIntValue ("window_width"), 574);
    EXPECT_EQ (file.getIntValue ("window_height"), 376);
    EXPECT_NEAR (file.getDoubleValue ("window_scalefactor"), 574.0 / 1276.0, 1e-6);
    settings.deleteFile();
}

// Edits made while a mouse button is held join one undo step, however many 200 ms ticks pass;
// without a held button each tick starts a new step.
TEST (EditorShell, EditsWhileAButtonIsHeldAreOneUndoStep)
{
    EditorFixture fx;
    auto& editor = *fx.editor;
    auto& undo = fx.processor->undoManager;
    fx.waitForMainPanel();
    ASSERT_TRUE (pumpUntil ([&] { return ! undo.canUndo() && ! editor.isTimerRunning (AudioPluginAudioProcessorEditor::clearHistoryTimer); }));

    bool held = true;
    editor.isMouseButtonHeld = [&held] { return held; };
    auto unit = juce::ValueTree ("F10100");
    fx.processor->masterTree.appendChild (unit, nullptr);

    undo.beginNewTransaction();
    for (int i = 1; i <= 5; ++i) // a second of turning a knob
    {
        unit.setProperty ("b0", i * 0.1, &undo);
        editor.timerCallback (AudioPluginAudioProcessorEditor::undoGroupTimer);
    }
    held = false;
    editor.timerCallback (AudioPluginAudioProcessorEditor::undoGroupTimer);
    EXPECT_TRUE (undo.undo());
    EXPECT_FALSE (undo.canUndo());
    EXPECT_FALSE (unit.hasProperty ("b0"));

    for (int i = 1; i <= 3; ++i)
    {
        unit.setProperty ("b0", i * 0.1, &undo);
        editor.timerCallback (AudioPluginAudioProcessorEditor::undoGroupTimer);
    }
    int steps = 0;
    while (undo.undo())
        ++steps;
    EXPECT_EQ (steps, 3);
}

// Undo steps left from before the main panel was built are cleared 10 ms after it.
TEST (EditorShell, HistoryIsClearedAfterTheMainPanel)
{
    EditorFixture fx;
    fx.processor->masterTree.setProperty ("Z_f", 1, &fx.processor->undoManager);
    ASSERT_TRUE (fx.processor->undoManager.canUndo());
    fx.waitForMainPanel();
    EXPECT_TRUE (pumpUntil ([&] { return ! fx.processor->undoManager.canUndo(); }, 1000));
}

// Closing the editor within the first second never builds the main panel and leaves no call
// pending (timed as in use).
TEST (EditorShell, ClosedWithinASecondBuildsNothing)
{
    ASSERT_TRUE (pumpUntil ([] { return qx::delayed::numPending() == 0; })); // calls left by earlier tests
    qx::calllog::clear();
    const int droppedBefore = qx::delayed::numDropped();
    {
        EditorFixture fx (1.0);
        pump (50);
        fx.close();
        ASSERT_TRUE (pumpUntil ([] { return qx::delayed::numPending() == 0; }, 2500));
    }
    EXPECT_EQ (qx::delayed::numDropped(), droppedBefore + 1);
    EXPECT_TRUE (qx::calllog::calls().isEmpty()) << qx::calllog::calls().joinIntoString (", ");
}

TEST (EditorShell, DragIndicatorNamesTheHoveredSource)
{
    EditorFixture fx;
    auto& editor = *fx.editor;
    EXPECT_EQ (editor.dragIndicatorValue.toString(), "-1");
    editor.handleModAssignIndicator ("MA10100", true);
    EXPECT_EQ (editor.dragIndicatorValue.toString(), "10100");
    editor.handleModAssignIndicator ("MA10100", false);
    EXPECT_EQ (editor.dragIndicatorValue.toString(), "-1");
    editor.handleModAssignIndicator ("MA13101", true);
    editor.handleModAssignIndicator ("", true);
    EXPECT_EQ (editor.dragIndicatorValue.toString(), "-1");
}

// The editor's Values share the processor's signals and preset name.
TEST (EditorShell, ValuesShareTheProcessorSignals)
{
    EditorFixture fx;
    auto& editor = *fx.editor;
    EXPECT_TRUE (editor.refreshValue.refersToSameSourceAs (fx.processor->modSrcChangeVal));
    EXPECT_TRUE (editor.dragStateValue.refersToSameSourceAs (fx.processor->dragStateVal));
    EXPECT_TRUE (editor.rackListValue.refersToSameSourceAs (fx.processor->modListChangeVal));
    fx.processor->setPresetName ("Shared");
    EXPECT_EQ (editor.presetNameValue.toString(), "Shared");
}

// A snapshot of an editor of no size is no image; a real one is blurred at the editor's size.
TEST (EditorShell, BlurredSnapshot)
{
    EditorFixture fx;
    auto& editor = *fx.editor;
    fx.waitForMainPanel();
    editor.createBlurImg();
    EXPECT_EQ (editor.blurImage.getBounds(), editor.getLocalBounds());

    editor.setSize (0, 0);
    editor.createBlurImg();
    EXPECT_FALSE (editor.blurImage.isValid());
}
} // namespace

#include <gtest/gtest.h>

#include "core/OrderStrings.h"
#include "gui/EditorTestSupport.h"
#include "qxsnap/QxSnapshot.h"

// The snapshot command on presets with six units in each lane and the focus on lane 0, 1, 2 or
// none (3): the rack views and collapsed lists sit where the effect area puts them, in base
// units, at scale 1 and 2, and the picture shows the area's entries.
namespace
{
/** A preset with six units per lane and the given focus, written into a temporary file. */
juce::File writePreset (const juce::File& folder, int focus)
{
    const int types[3][6] = { { 10, 15, 24, 31, 37, 48 }, { 41, 20, 29, 33, 42, 34 }, { 40, 17, 22, 26, 49, 28 } };
    juce::XmlElement root ("QXZELMARFREE");
    root.setAttribute ("pluginVersion", "1.02");
    root.setAttribute ("pname", "Lanes");
    root.createNewChildElement ("mainparams");
    auto* tree = root.createNewChildElement ("mastertree");
    tree->setAttribute ("Z_a", 2);
    tree->setAttribute ("Z_f", focus);
    for (int lane = 0; lane < 3; ++lane)
    {
        std::vector<int> ids;
        for (int type : types[lane])
        {
            ids.push_back (type * 1000 + 100);
            tree->createNewChildElement ("F" + juce::String (type * 1000 + 100))->setAttribute ("a", 1);
        }
        tree->setAttribute (qx::order::laneOrderProperty (lane), qx::order::writeFx (ids));
    }
    auto file = folder.getChildFile ("lanes" + juce::String (focus) + ".qxzelmarfr");
    root.writeTo (file);
    return file;
}

/** Layout lines of one class, in order. */
juce::StringArray linesOf (const juce::StringArray& layout, const juce::String& className)
{
    juce::StringArray found;
    for (const auto& line : layout)
        if (line.startsWith (className + " "))
            found.add (line);
    return found;
}

struct SnapCase
{
    int focus;
    juce::StringArray racks;
    juce::StringArray lists;
};
} // namespace

class EffectAreaSnapshot : public ::testing::TestWithParam<SnapCase>
{
};

TEST_P (EffectAreaSnapshot, PlacesRackViewsAndLists)
{
    const auto& c = GetParam();
    juce::TemporaryFile folderHolder;
    const auto folder = folderHolder.getFile();
    ASSERT_TRUE (folder.createDirectory());
    const auto preset = writePreset (folder, c.focus);
    for (double scale : { 1.0, 2.0 })
    {
        qx::snap::Options options;
        options.presetFile = preset;
        options.scale = scale;
        options.runMs = 1600;
        qx::snap::Snapshot shot;
        ASSERT_TRUE (qx::snap::takeSnapshot (options, shot).wasOk());
        EXPECT_EQ (linesOf (shot.layout, "FX_BandMainPanel"), c.racks) << scale;
        EXPECT_EQ (linesOf (shot.layout, "FX_UnFocusBndPnlView"), c.lists) << scale;
        EXPECT_EQ (linesOf (shot.layout, "FX_BandCtrlPanel"),
                   juce::StringArray ("FX_BandCtrlPanel - 46 490 76 102", "FX_BandCtrlPanel - 46 597 76 102", "FX_BandCtrlPanel - 46 704 76 102"));
        // Every collapsed lane shows its six entries.
        EXPECT_EQ (linesOf (shot.layout, "FX_UnFocusComp").size(), 6 * c.lists.size()) << scale;
    }
    folder.deleteRecursively();
}

INSTANTIATE_TEST_SUITE_P (
    EffectArea, EffectAreaSnapshot,
    ::testing::Values (SnapCase { 0,
                                  { "FX_BandMainPanel - 124 488 1146 200" },
                                  { "FX_UnFocusBndPnlView - 124 690 1146 58", "FX_UnFocusBndPnlView - 124 750 1146 58" } },
                       SnapCase { 1,
                                  { "FX_BandMainPanel - 124 546 1146 202" },
                                  { "FX_UnFocusBndPnlView - 124 488 1146 58", "FX_UnFocusBndPnlView - 124 750 1146 58" } },
                       SnapCase { 2,
                                  { "FX_BandMainPanel - 124 606 1146 202" },
                                  { "FX_UnFocusBndPnlView - 124 488 1146 58", "FX_UnFocusBndPnlView - 124 548 1146 58" } },
                       SnapCase { 3,
                                  {},
                                  { "FX_UnFocusBndPnlView - 124 488 1146 58", "FX_UnFocusBndPnlView - 124 548 1146 58",
                                    "FX_UnFocusBndPnlView - 124 608 1146 58" } }));

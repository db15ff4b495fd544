#pragma once

#include <string>
#include <tuple>
#include <vector>

#include <juce_data_structures/juce_data_structures.h>

/** Reader and writer of a shaper's curve in the state tree. The curve lives in the child "edtrvt"
    of the shaper's tree "M" + id: properties "S1", "S2", ... each hold one point as the text
    "x,y,curve" (ascending x, "S1" at x = 0), closed by the end marker "-1.,-1.,-1."; "Z" is the
    change signal the panel toggles after storing a new list. The default curve is the triangle
    (0, 0, 0), (0.5, 1, 0). All operations run on the message thread. */
class ModShaperHandler
{
public:
    using PointTuple = std::tuple<float, float, float>;

    static constexpr const char* curveTreeType = "edtrvt";
    static constexpr const char* endMarker = "-1.,-1.,-1.";
    /** Most properties examined when a curve is read. */
    static constexpr int maxPropertiesRead = 200;

    /** Appends an empty child of the given type to tree when it has none (not undoable). */
    void checkEditorTree (juce::String type, juce::ValueTree& tree);

    /** Writes the default triangle and its end marker into the curve tree (undoable). */
    void initEditorVt (juce::ValueTree& curveTree, juce::UndoManager& undo);

    /** Parses one point text "x,y,curve" into point: at most three comma-separated fields, each
        read as a decimal number (leading blanks skipped); a field that does not start with a
        number, a missing field or a number out of float range reads 0. */
    void getPointVals (PointTuple& point, std::string text);

    /** Appends the curve tree's points to points (callers pass an empty list), repaired into
        ascending x; with fewer than two readable points before the end marker the default texts
        are written to the tree (undoable) and the list becomes the default triangle. */
    void recallStateFromVt (juce::ValueTree& curveTree, std::vector<PointTuple>& points, juce::UndoManager& undo);

    /** Writes the default texts into the curve tree (undoable); points becomes the default list. */
    void getInitVals (juce::ValueTree& curveTree, std::vector<PointTuple>& points, juce::UndoManager& undo);

    /** Replaces the curve by a random one (random points, peaks or steps) in one undo step. */
    void randomize (juce::ValueTree& curveTree, juce::UndoManager& undo);

    /** Reads the curve tree's points without writing anything: "S1", "S2", ... up to the end
        marker (at most maxPropertiesRead properties examined, missing or empty ones skipped),
        repaired into ascending x with x and y in 0..1 and curves in -1..1. May return fewer than
        two points. */
    static std::vector<PointTuple> readPoints (const juce::ValueTree& curveTree);

    /** The default triangle. */
    static std::vector<PointTuple> defaultPoints();

    /** The text form of a point: three numbers in the framework's default double format. */
    static juce::String pointText (double x, double y, double curve);

private:
    juce::Random random;
};

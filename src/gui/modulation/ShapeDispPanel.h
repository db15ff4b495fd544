#pragma once

#include <functional>
#include <tuple>
#include <vector>

#include "gui/widgets/QxGuiBase.h"
#include "modulation/ModShaperHandler.h"
#include "gui/widgets/QxPathLayers.h"

class MasterData;

/** The curve picture of a shaper panel: one cycle of the unit's curve (its child "edtrvt"),
    drawn with the segment formula the shaper engine plays, in a frame, with a centre line while
    the unit is bipolar.

    Showing the curve never writes it: the points are read as they are stored (a curve of fewer
    than two readable points shows the default triangle the engine then plays). Only initEditorVt
    (a new or initialised unit) creates the curve child and writes a curve. The path is rebuilt on
    resize, on load and after undo or redo, never per frame. Message thread only. */
class ShapeDispPanel : public QxGuiBase
{
public:
    using Point = std::tuple<float, float, float>;

    ShapeDispPanel (int unitId, juce::ValueTree unitTree, MasterData& masterData, juce::UndoManager& undoManager, juce::Colour colour);
    ~ShapeDispPanel() override;

    /** Reads the stored curve (or the default triangle) and rebuilds the curve path. */
    void loadStateFromTree();

    /** Creates the curve child when missing and writes the default triangle into it, with undo. */
    void initEditorVt();

    /** Rebuilds the curve path from the display points (kept as it is when the drawing area is
        10 px wide or less, or there are fewer than two points). */
    void updateShapePath();

    /** Rebuilds the frame, with the centre line while `isBipolar` answers true. */
    void updateBgPath();

    void resized() override;
    void enablementChanged() override;

    /** The height (display y, downwards) at pixel x of a segment from (xa, ya) to (xb, yb) bent by
        a curve value c (-1..1), as the engine plays it. */
    static float segmentHeight (float x, float xa, float ya, float xb, float yb, float curve) noexcept;

    /** Whether the centre line shows (the owner's Bi switch); none: never. */
    std::function<bool()> isBipolar;

    const int unitId;
    juce::Rectangle<float> area;
    QxStaticPath curvePath, framePath;
    float strokeThickness = 1.0f;
    float samplesPerWidth = 100000.0f;

    /** The points with y turned downwards: (x, 1 - y, curve). */
    std::vector<Point> dispPoints;

    static inline const juce::Identifier editorTreeName { ModShaperHandler::curveTreeType };

private:
    juce::ValueTree unitTree;
    MasterData& masterData;
    juce::UndoManager& undoManager;
    ModShaperHandler handler;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ShapeDispPanel)
};

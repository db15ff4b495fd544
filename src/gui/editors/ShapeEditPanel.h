#pragma once

#include <memory>
#include <tuple>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "ShaperPathPoint.h"
#include "gui/widgets/QxGuiBase.h"
#include "gui/widgets/QxPathLayers.h"

class MasterData;

/** The canvas of the curve editor: the curve of one shaper unit drawn over a grid, one draggable
    ShaperPathPoint per point and one per segment (its curve handle). Points are added and deleted
    by double-click (mode 0) or right-click (mode 1); dragging a point moves it between its
    neighbours on the snap grid, dragging a handle bends its segment.

    The curve lives in the unit's child "edtrvt" ("S1", "S2" ... "x,y,curve", ended by
    "-1.,-1.,-1."). The canvas writes it back 100 ms after the last change (timer 2), or at once
    when a gesture ends (release, delete) and before the canvas goes: only the "S" entries whose
    numbers differ, then the end marker, then "Z" flipped without undo, which makes the shaper
    engine read the curve again. Edits write with undo, each gesture its own step; the write-back
    that follows a load (open, undo or redo, dice, reset) writes without undo, so it adds no step
    and keeps the redo history. At most maxPoints points, so the end marker fits in "S200", the
    last entry any reader examines. Message thread only. */
class ShapeEditPanel : public QxGuiBase,
                       public juce::MultiTimer
{
public:
    ShapeEditPanel (juce::UndoManager& undoManager, MasterData& masterData);
    ~ShapeEditPanel() override;

    /** Gives the canvas its unit (call before loadStateFromVt). */
    void setUnit (int unitId, juce::ValueTree unitTree);

    /** Rebuilds points and handles from the curve tree (repaired; fewer than two readable points
        give the default triangle) and lays out, which schedules a write-back without undo. */
    void loadStateFromVt();

    /** Writes the default triangle into the curve tree with undo (nothing without a curve tree). */
    void initEditorVt();

    /** The curve tree's properties as a preset element "editorvt" with "presetname". */
    std::unique_ptr<juce::XmlElement> getXmlStateForSaveingPreset (const juce::String& presetName) const;

    /** Adds a point at a canvas position (snapped); ignored left of the first point and at
        maxPoints points. The new point becomes the dragged component. */
    void addNewCtrlPoint (juce::Point<int> position);

    /** Deletes point i and its handle (never point 0, never below two points) and writes back. */
    void deleteCtrlPoint (int index);

    /** Sets the drag limits and snap cells of point or handle i. */
    void updatePointDispLimit (int index, bool isHandle);

    /** Stores the dragged component's place as its position (point) or curve value (handle). */
    void updateControlPosFactorAtLocation();

    /** Places every handle from the points' positions and the handles' curve values. */
    void updateCurvePoints();

    /** Redraws the curve and re-arms the write-back (100 ms). */
    void updateDrawable();

    /** Writes a pending write-back now (nothing when none is pending). */
    void flushWriteBack();

    /** Deletes every point and handle (dice and reset rebuild through loadStateFromVt next). */
    void deleteAllPoints();

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void resized() override;
    void timerCallback (int timerId) override;

    int getAddDelMode() const noexcept { return addDelMode; }
    void setAddDelMode (int mode) noexcept { addDelMode = mode == 1 ? 1 : 0; }
    void setDraggedComponent (ShaperPathPoint* c) noexcept { dragged = c; }
    ShaperPathPoint* getDraggedComponent() const noexcept { return dragged.getComponent(); }

    int getUnitId() const noexcept { return unitId; }
    juce::ValueTree getCurveTree() const;

    /** The points as (x, y, curve), the curve taken from each point's handle. */
    std::vector<std::tuple<float, float, float>> getPointList() const;

    /** A number in the default stream format (six significant digits, no trailing zeros). */
    static juce::String formatNumber (double v);

    /** Most points the canvas holds: the end marker then still fits in "S200". */
    static constexpr int maxPoints = 199;
    static constexpr int writeBackTimer = 2;
    static constexpr int writeBackDelayMs = 100;
    static constexpr int firstWriteBackMs = 40;

    juce::Rectangle<float> area;
    juce::Rectangle<int> pointBounds;
    juce::RectangleList<int> columnCells, rowCells;
    QxStaticPath curveDrawable, majorGrid, mediumGrid, minorGrid;
    std::vector<std::unique_ptr<ShaperPathPoint>> points, handles;
    float radius = 3.0f, strokeThickness = 1.0f, widthScale = 0.0f, stepDensity = 100000.0f;

private:
    void rebuildGrid();
    void renumber();
    void placePoint (ShaperPathPoint& p);
    void writeBack (bool withUndo);
    void beginGesture();
    void addPointComponents (ShaperPathPoint& point, ShaperPathPoint& handle);
    juce::Point<int> centreOf (const juce::Component& c) const;
    juce::Point<float> positionFromPlace (juce::Point<int> topLeft) const;

    juce::Component::SafePointer<ShaperPathPoint> dragged;
    juce::Point<int> grabOffset;
    int unitId = 0;
    int addDelMode = 0;
    /** The pending write-back comes from an edit (written with undo) rather than from a load. */
    bool editPending = false;
    const juce::Identifier curveTreeType { "edtrvt" };
    juce::ValueTree unitTree;
    juce::UndoManager& undoManager;
    MasterData& masterData;
    juce::CriticalSection writeLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ShapeEditPanel)
};

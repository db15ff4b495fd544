/*
 * Shows a unit's curve as draggable points and handles and writes edits back to the unit's value
 * tree. setUnit chooses the tree, loadStateFromVt builds the components from it, and resized
 * places them and redraws. Mouse edits move a component through its constrainer, and the result is
 * read back into pos or curveValue. Redrawing restarts a timer whose callback runs writeBack, with
 * undo only if editPending marks a user edit. points and handles run in parallel: entry i of both
 * belongs to the segment starting at point i, so they must be changed together.
 */
#include "ShapeEditPanel.h"

#include <cmath>
#include <locale>
#include <sstream>

#include "dsp/QxShaperCurve.h"
#include "gui/modulation/ModPanelKit.h"
#include "gui/widgets/QxMouseHelpers.h"
#include "modulation/ModShaperHandler.h"

namespace
{
juce::Identifier pointId (int number) { return juce::Identifier ("S" + juce::String (number)); }

ModShaperHandler::PointTuple parse (const juce::String& text)
{
    ModShaperHandler::PointTuple p;
    ModShaperHandler().getPointVals (p, text.toStdString());
    return p;
}
} // namespace

ShapeEditPanel::ShapeEditPanel (juce::UndoManager& um, MasterData& md) : undoManager (um), masterData (md)
{
    const auto& c = colorTheme->colours;
    curveDrawable.setFill (qx::modkit::brighten (c[24], 0.1f));
    majorGrid.setFill (juce::Colour (0xff898989));
    mediumGrid.setFill (juce::Colour (0xff3c3c3c));
    minorGrid.setFill (juce::Colour (0xff2a2a2a));
    // The order sets the stacking: finer grids lie below coarser ones and the curve above them
    // all. Mouse clicks pass through these drawables to the panel.
    for (auto* d : { &minorGrid, &mediumGrid, &majorGrid, &curveDrawable })
    {
        d->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*d);
    }
    startTimer (writeBackTimer, firstWriteBackMs);
}

ShapeEditPanel::~ShapeEditPanel()
{
    // An edit made less than 100 ms before the canvas goes is written now, not lost. A pending
    // write-back of a mere load is dropped: the canvas may be going because a new state came.
    if (editPending && isTimerRunning (writeBackTimer))
        writeBack (true);
    stopTimer (writeBackTimer);
    dragged = nullptr;
    handles.clear();
    points.clear();
}

// Only switches the tree; the components shown stay as they are until loadStateFromVt runs. A
// ValueTree is a handle to shared data, so later writes reach the caller's tree.
void ShapeEditPanel::setUnit (int id, juce::ValueTree tree)
{
    unitId = id;
    unitTree = std::move (tree);
}

// Gives an invalid tree when the unit has no such child, which is why the callers that read points
// or write test isValid.
juce::ValueTree ShapeEditPanel::getCurveTree() const { return unitTree.getChildWithName (curveTreeType); }

//==============================================================================
void ShapeEditPanel::deleteAllPoints()
{
    dragged = nullptr;
    handles.clear();
    points.clear();
}

void ShapeEditPanel::addPointComponents (ShaperPathPoint& point, ShaperPathPoint& handle)
{
    for (auto* p : { &point, &handle })
    {
        p->setMouseCursor (juce::MouseCursor::NoCursor);
        p->setSize (pointBounds.getWidth(), pointBounds.getHeight());
        addAndMakeVisible (*p);
    }
}

// Rebuilds the components from the tree. Clearing editPending first makes the write-back that
// follows run without undo, since a load is not a user edit. That write-back stores what the load
// had to correct, such as a first x other than 0 or a list of fewer than two points.
void ShapeEditPanel::loadStateFromVt()
{
    editPending = false;
    deleteAllPoints();

    auto tree = getCurveTree();
    auto list = tree.isValid() ? ModShaperHandler::readPoints (tree) : std::vector<ModShaperHandler::PointTuple>();
    if (list.size() < 2)
        list = ModShaperHandler::defaultPoints();
    if ((int) list.size() > ModShaperHandler::maxPropertiesRead)
        list.resize ((size_t) ModShaperHandler::maxPropertiesRead);

    for (size_t i = 0; i < list.size(); ++i)
    {
        const auto [x, y, c] = list[i];
        // The first point always lies at x = 0, whatever is stored.
        points.push_back (std::make_unique<ShaperPathPoint> (*this, (int) i, juce::Point<float> (i == 0 ? 0.0f : x, y), false, 0.0f));
        handles.push_back (std::make_unique<ShaperPathPoint> (*this, (int) i, juce::Point<float> (0.5f, 0.5f), true, c));
    }
    for (auto& p : points)
        addAndMakeVisible (*p), p->setMouseCursor (juce::MouseCursor::NoCursor);
    // Handles are added after all the points so that they lie on top and get the mouse first where
    // the two overlap.
    for (auto& h : handles)
        addAndMakeVisible (*h), h->setMouseCursor (juce::MouseCursor::NoCursor);

    resized();
    // resized starts this timer only when the area is large enough to draw, so it is started here
    // as well for a panel that has no usable size yet.
    startTimer (writeBackTimer, writeBackDelayMs);
}

void ShapeEditPanel::initEditorVt()
{
    auto tree = getCurveTree();
    if (tree.isValid())
        ModShaperHandler().initEditorVt (tree, undoManager);
}

std::unique_ptr<juce::XmlElement> ShapeEditPanel::getXmlStateForSaveingPreset (const juce::String& presetName) const
{
    juce::ValueTree copy ("editorvt");
    copy.copyPropertiesFrom (getCurveTree(), nullptr);
    auto xml = copy.createXml();
    xml->setAttribute ("presetname", presetName);
    return xml;
}

//==============================================================================
void ShapeEditPanel::renumber()
{
    for (size_t i = 0; i < points.size(); ++i)
    {
        points[i]->index = (int) i;
        handles[i]->index = (int) i;
    }
}

juce::Point<int> ShapeEditPanel::centreOf (const juce::Component& c) const { return c.getBounds().getCentre(); }

// Undoes placePoint: takes off the 1 px shift in x and turns y round, as screen y grows downwards.
// In an area 200 px wide, a left edge at 101 gives x = 0.5. The minimum divisor of 10 avoids
// dividing by zero in a collapsed panel.
juce::Point<float> ShapeEditPanel::positionFromPlace (juce::Point<int> topLeft) const
{
    const float x = (float) (topLeft.x - 1) / juce::jmax (area.getWidth(), 10.0f);
    const float y = (float) topLeft.y / juce::jmax (area.getHeight(), 10.0f);
    return { juce::jlimit (0.0f, 1.0f, x), 1.0f - juce::jlimit (0.0f, 1.0f, y) };
}

// Sets the top left corner, yet the centre lands on the curve position: the component is two radii
// wide and the area starts at radius + 1 and radius, so half its size makes up the difference.
void ShapeEditPanel::placePoint (ShaperPathPoint& p)
{
    const float W = area.getWidth(), H = area.getHeight();
    p.setBounds (1 + (int) (p.pos.x * W), (int) ((1.0f - p.pos.y) * H), pointBounds.getWidth(), pointBounds.getHeight());
}

void ShapeEditPanel::resized()
{
    const int w = juce::jmax (getWidth(), 0), h = juce::jmax (getHeight(), 0);
    // For a panel of 400 by 200 the radius is 8, the point size 16, and the area starts at (9, 8)
    // and measures 382 by 179.
    const int a = juce::jmax ((int) (0.04 * h), 3);
    const int s = 2 * a;
    radius = (float) a;
    area = { (float) (a + 1), (float) a, (float) juce::jmax (juce::jmax (w - 2, 0) - 2 * a, 0), (float) juce::jmax (h - 2 * a - 5, 0) };
    strokeThickness = juce::jmax (0.333333f * (float) a, 1.0f);
    widthScale = 0.00097656f * area.getWidth();
    // Comes to about 1024 / width steps per pixel, so a segment across the whole area gets about
    // 1024 steps at any panel size.
    stepDensity = 1.0f / juce::jmax (widthScale, 0.00001f);
    pointBounds = { 0, 0, s, s };

    for (auto& p : points)
        placePoint (*p);
    if (! points.empty())
        pointBounds = points.back()->getBounds();

    const auto areaInt = area.toNearestInt();
    for (auto* list : { &points, &handles })
        for (auto& p : *list)
        {
            p->setSize (s, s);
            p->constrainer.limit = areaInt;
        }

    columnCells.clear();
    rowCells.clear();
    // Cells have a fixed pixel size, so a wider panel has more snap columns, up to 64. The
    // intersection cuts the cell at the edge and leaves nothing of those beyond it: a width of 382
    // gives 30 columns, the last 5 px wide. They must stay separate and in order, because
    // snapToCells takes the first match.
    for (int j = 0; j < 64; ++j)
        columnCells.addWithoutMerging (juce::Rectangle<int> (areaInt.getX() + 13 * j, areaInt.getY(), 13, areaInt.getHeight()).getIntersection (areaInt));
    for (int j = 0; j < 16; ++j)
        rowCells.addWithoutMerging (juce::Rectangle<int> (areaInt.getX(), areaInt.getY() + 12 * j, areaInt.getWidth(), 12).getIntersection (areaInt));

    // The points are already placed here, which the two updates rely on: handles are laid out
    // between points, and the curve is drawn through the point centres.
    if (area.getWidth() > 10.0f && area.getHeight() > 10.0f)
    {
        rebuildGrid();
        updateCurvePoints();
        updateDrawable();
    }
}

void ShapeEditPanel::rebuildGrid()
{
    const float x = area.getX(), y = area.getY(), W = area.getWidth(), H = area.getHeight();
    juce::Path major, medium, minor;
    for (int k = 0; k <= 4; ++k)
    {
        major.addRectangle (x, y + (float) k * H / 4.0f - 0.25f, W, 0.6f);
        major.addRectangle (x + (float) k * W / 4.0f - 0.25f, y, 0.6f, H);
    }
    // Sixteenths without the quarters that the major grid already has: q = 1 and k = 2 give 6/16.
    for (int q = 0; q < 4; ++q)
        for (int k = 1; k <= 3; ++k)
        {
            const float f = (float) (4 * q + k) / 16.0f;
            medium.addRectangle (x + f * W - 0.25f, y, 0.7f, H);
            medium.addRectangle (x, y + f * H - 0.25f, W, 0.5f);
        }
    // Every fourth 64th is skipped because it falls on a sixteenth, drawn by one of the coarser
    // grids.
    for (int j = 1; j < 64; ++j)
        if (j % 4 != 0)
            minor.addRectangle (x + (float) j * W / 64.0f - 0.25f, y, 0.5f, H);
    majorGrid.setPath (major);
    mediumGrid.setPath (medium);
    minorGrid.setPath (minor);
}

// Puts each handle halfway along its segment in x, at a height given by its curve value. b is the
// distance from the segment's start: 1 puts the handle level with the start point, -1 level with
// the end point and 0 midway. With 100 px between the two and a value of 0.5, b is 25.
void ShapeEditPanel::updateCurvePoints()
{
    const float W = area.getWidth(), H = area.getHeight();
    if (W <= 10.0f || points.empty())
        return;
    const int s = pointBounds.getWidth();
    for (size_t i = 0; i < handles.size() && i < points.size(); ++i)
    {
        const auto p1 = points[i]->pos;
        // The last segment runs to the right edge at the first point's height, so the curve ends
        // at the level where it began.
        const auto p2 = i + 1 < points.size() ? points[i + 1]->pos : juce::Point<float> (1.0f, points[0]->pos.y);
        const float c = handles[i]->curveValue;
        const float t = (1.0f - juce::jmax (p1.y, p2.y)) * H;
        const float m = std::abs (p1.y - p2.y) * H;
        const float b = (1.0f - (0.5f * c + 0.5f)) * m;
        const int left = 1 + (int) (W * p1.x) + (int) (W * std::abs (p1.x - p2.x) * 0.5f);
        const int top = p2.y > p1.y ? (int) t + juce::jmax ((int) m - (int) b, 0) : (int) t + (int) b;
        handles[i]->setBounds (left, top, s, s);
    }
}

void ShapeEditPanel::updateDrawable()
{
    const float W = area.getWidth();
    if (points.size() >= 2 && W > 20.0f)
    {
        juce::Path path;
        const auto first = centreOf (*points[0]).toFloat();
        path.startNewSubPath (first);
        const float top = area.getY(), bottom = area.getY() + area.getHeight();
        for (size_t i = 0; i < points.size(); ++i)
        {
            const auto from = centreOf (*points[i]).toFloat();
            const auto to = i + 1 < points.size() ? centreOf (*points[i + 1]).toFloat() : juce::Point<float> (area.getX() + W, first.y);
            const float x0 = from.x, y0 = from.y, x1 = to.x, y1 = to.y;
            const float s = QxShaperCurve::curveFactor (juce::jlimit (-1.0f, 1.0f, handles[i]->curveValue));
            const float dx = x1 - x0;
            if (s == 0.0f || dx < 0.5f)
            {
                path.lineTo (x1, y1);
                continue;
            }
            // The step count follows the segment's width, held between 4 and 1024 so that short
            // segments still bend and long ones stay affordable.
            int n = (int) (dx * stepDensity);
            n = juce::jmin (n, 1024);
            if (n < 5)
                n = 4;
            const float w = juce::jmax (dx, 1.0f), dy = y1 - y0;
            const float g = QxShaperCurve::steepnessOf (s); // the engine's own steepness
            const float denominator = std::exp (g) - 1.0f;
            for (int j = 0; j < n; ++j)
            {
                const float X = juce::jmin (x1, x0 + (float) j * dx / (float) n);
                float y;
                // Both exponential forms meet the end points for segments at least 1 px wide,
                // since the fraction runs from 0 to 1. The positive one is measured from the start
                // and the other is its mirror image, measured from the end.
                if (std::abs (s) < 0.001f)
                    y = y0 + (X - x0) / w * dy;
                else if (s > 0.0f)
                    y = y0 + dy * (std::exp (g * (X - x0) / w) - 1.0f) / denominator;
                else
                    y = y1 - dy * (std::exp (g * (x1 - X) / w) - 1.0f) / denominator;
                path.lineTo (X, juce::jlimit (top, bottom, y));
            }
            // The loop stops one step short of the end, so the exact end point is added here.
            path.lineTo (x1, y1);
        }
        path.lineTo (area.getX() + W, first.y);

        juce::Path stroked;
        juce::PathStrokeType (strokeThickness, juce::PathStrokeType::curved, juce::PathStrokeType::square).createStrokedPath (stroked, path);
        curveDrawable.setPath (stroked);
    }
    // Restarting the timer puts the write off while redraws keep coming, so a continuous drag does
    // not write at every step.
    startTimer (writeBackTimer, writeBackDelayMs);
}

//==============================================================================
void ShapeEditPanel::updatePointDispLimit (int index, bool isHandle)
{
    const int n = (int) points.size();
    if (index < 0 || index >= n)
        return;
    const auto areaInt = area.toNearestInt();
    const int s = pointBounds.getWidth();
    auto& target = isHandle ? *handles[(size_t) index] : *points[(size_t) index];

    if (isHandle)
    {
        // The band between the heights of the segment's two ends is all a handle may use; equal
        // heights leave it no room to move.
        const auto c1 = centreOf (*points[(size_t) index]);
        const auto c2 = index + 1 < n ? centreOf (*points[(size_t) index + 1]) : juce::Point<int> (areaInt.getRight(), centreOf (*points[0]).y);
        target.constrainer.limit = { c1.x, juce::jmin (c1.y, c2.y), juce::jmax (c2.x - c1.x, 0), std::abs (c1.y - c2.y) };
    }
    else if (index == 0)
    {
        target.constrainer.limit = areaInt;
    }
    else
    {
        const int left = centreOf (*points[(size_t) index - 1]).x;
        // With neighbours at 100 and 150 and a size of 16, the limit runs from 100 to 166, and 166
        // - 16 gives a highest centre of 150. The last point stops one radius before the right
        // edge.
        const int right = index + 1 < n ? centreOf (*points[(size_t) index + 1]).x : areaInt.getRight() - (int) radius;
        // The constrainer keeps the centre at most at limit right - width: the limit reaches one
        // width beyond the next point, so a point can sit exactly on its neighbour's x.
        target.constrainer.limit = { left, areaInt.getY(), juce::jmax (right - left, 0) + s, areaInt.getHeight() };
    }
    target.setSnapRectList (columnCells, rowCells);
}

// Reads the dragged component's place on screen back into the model, so it must run after the
// constrainer has moved it. For a point this reverses placePoint, for a handle updateCurvePoints.
void ShapeEditPanel::updateControlPosFactorAtLocation()
{
    auto* d = dragged.getComponent();
    if (d == nullptr)
        return;
    const int i = d->index;
    const int n = (int) points.size();
    if (i < 0 || i >= n)
        return;
    if (! d->isHandle)
    {
        auto p = positionFromPlace (d->getPosition());
        if (i == 0)
            p.x = 0.0f;
        d->pos = p;
        return;
    }
    const int yc = centreOf (*d).y;
    const int y1 = centreOf (*points[(size_t) i]).y;
    const int y2 = i + 1 < n ? centreOf (*points[(size_t) i + 1]).y : centreOf (*points[0]).y;
    const int dist = y1 - y2;
    // With ends at 100 and 200, a handle at 125 gives 1 - 2 * 25 / 100 = 0.5. Ends at the same
    // height leave nothing to measure, so the value becomes 0.
    d->curveValue = dist == 0 ? 0.0f : juce::jlimit (-1.0f, 1.0f, 1.0f - 2.0f * (float) std::abs (yc - y1) / (float) std::abs (dist));
}

void ShapeEditPanel::addNewCtrlPoint (juce::Point<int> position)
{
    if (points.empty() || (int) points.size() >= maxPoints)
        return;
    const int sx = MyConstrainer::snapToCells (position.x, columnCells, true);
    const int sy = MyConstrainer::snapToCells (position.y, rowCells, false);

    // The new point goes before the first point that lies right of it, or at the end if there is
    // none; on an equal x it goes after the existing point.
    size_t k = points.size();
    for (size_t i = 0; i < points.size(); ++i)
        if (centreOf (*points[i]).x > sx)
        {
            k = i;
            break;
        }
    // Nothing may come before the first point, which is held at x = 0.
    if (k == 0)
        return;

    // Opened only once the add is certain, so a refused one leaves no new undo step.
    beginGesture();
    const float x = ((float) sx - area.getX()) / juce::jmax (area.getWidth(), 10.0f);
    const float y = ((float) sy - area.getY()) / juce::jmax (area.getHeight(), 10.0f);
    juce::Point<float> pos (juce::jlimit (0.0f, 1.0f, x), 1.0f - juce::jlimit (0.0f, 1.0f, y));
    // Component centres are whole pixels, so the computed x can come out slightly below the
    // previous point's; x must not decrease along the list.
    if (pos.x < points[k - 1]->pos.x)
        pos.x = points[k - 1]->pos.x;

    auto point = std::make_unique<ShaperPathPoint> (*this, (int) k, pos, false, 0.0f);
    auto handle = std::make_unique<ShaperPathPoint> (*this, (int) k, juce::Point<float> (0.5f, 0.5f), true, 0.0f);
    addPointComponents (*point, *handle);
    // Making the new point the dragged one lets the same press go on to move it, and lets the
    // release write it.
    dragged = point.get();
    // The new point is held at its centre until the release.
    grabOffset = { pointBounds.getWidth() / 2, pointBounds.getHeight() / 2 };
    points.insert (points.begin() + (std::ptrdiff_t) k, std::move (point));
    handles.insert (handles.begin() + (std::ptrdiff_t) k, std::move (handle));
    // The new point was added on top of the older handles, so all handles are raised again.
    for (auto& h : handles)
        h->toFront (false);
    renumber();
    editPending = true;
    resized();
}

// The first point cannot be deleted and at least two points must remain. The handle of the same
// index goes too, so the previous segment now reaches the next point and keeps its own curve
// value.
void ShapeEditPanel::deleteCtrlPoint (int index)
{
    const int n = (int) points.size();
    if (index <= 0 || index >= n || n < 3)
        return;
    beginGesture();
    dragged = nullptr;
    points.erase (points.begin() + index);
    handles.erase (handles.begin() + index);
    renumber();
    editPending = true;
    resized();
    // Written at once so that the change lands in the undo step opened above.
    flushWriteBack();
}

//==============================================================================
void ShapeEditPanel::beginGesture()
{
    // Pending changes are written before the new transaction starts; otherwise they would be
    // undone together with the next gesture.
    flushWriteBack();
    if (! undoManager.isPerformingUndoRedo())
        undoManager.beginNewTransaction();
}

void ShapeEditPanel::mouseDown (const juce::MouseEvent& e)
{
    const auto ev = e.getEventRelativeTo (this);
    if (auto* d = dragged.getComponent())
    {
        beginGesture();
        // Remembers where inside the component it was grabbed, so that it does not jump to the
        // mouse at the first drag step.
        grabOffset = (ev.position - d->getPosition().toFloat()).roundToInt();
        return;
    }
    if (addDelMode == 1 && (qx::mouse::isPopupClick (ev) || qx::mouse::isPopupClick (juce::ModifierKeys::getCurrentModifiersRealtime())))
        addNewCtrlPoint (ev.position.roundToInt());
}

// The order matters: the limit depends on the neighbours' current places, the constrainer then
// moves the component, and only after that can the model be read back. Moving a point also shifts
// the handles beside it, whereas moving a handle affects no other component.
void ShapeEditPanel::mouseDrag (const juce::MouseEvent& e)
{
    auto* d = dragged.getComponent();
    if (d == nullptr)
        return;
    const auto ev = e.getEventRelativeTo (this);
    updatePointDispLimit (d->index, d->isHandle);
    const auto topLeft = ev.position.roundToInt() - grabOffset;
    d->constrainer.setBoundsForComponent (d, { topLeft.x, topLeft.y, d->getWidth(), d->getHeight() }, false, false, false, false);
    updateControlPosFactorAtLocation();
    if (! d->isHandle)
        updateCurvePoints();
    editPending = true;
    updateDrawable();
}

void ShapeEditPanel::mouseUp (const juce::MouseEvent&)
{
    if (dragged.getComponent() == nullptr)
    {
        dragged = nullptr;
        return;
    }
    updateControlPosFactorAtLocation();
    dragged = nullptr;
    // The gesture's change is written while its undo step is still the current one.
    flushWriteBack();
}

void ShapeEditPanel::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (addDelMode == 0)
        addNewCtrlPoint (e.getEventRelativeTo (this).position.roundToInt());
}

//==============================================================================
void ShapeEditPanel::timerCallback (int timerId)
{
    if (timerId == writeBackTimer)
        writeBack (editPending);
}

// A running timer means that something is still to be written; without one this does nothing.
void ShapeEditPanel::flushWriteBack()
{
    if (isTimerRunning (writeBackTimer))
        writeBack (editPending);
}

std::vector<std::tuple<float, float, float>> ShapeEditPanel::getPointList() const
{
    std::vector<std::tuple<float, float, float>> list;
    list.reserve (points.size());
    for (size_t i = 0; i < points.size() && i < handles.size(); ++i)
        list.emplace_back (i == 0 ? 0.0f : points[i]->pos.x, points[i]->pos.y, handles[i]->curveValue);
    return list;
}

// The classic locale keeps the decimal point a dot, as a comma separates the three numbers in the
// stored text. The stream's default precision leaves six significant digits: 0.123456789 becomes
// 0.123457.
juce::String ShapeEditPanel::formatNumber (double v)
{
    if (! std::isfinite (v) || v == 0.0)
        return "0";
    std::ostringstream os;
    os.imbue (std::locale::classic());
    os << v;
    return os.str();
}

void ShapeEditPanel::writeBack (bool withUndo)
{
    // Stopping the timer makes each start a single write, whether it came from the callback or
    // from a flush.
    stopTimer (writeBackTimer);
    editPending = false;
    auto tree = getCurveTree();
    if (! tree.isValid())
        return;

    const juce::ScopedLock sl (writeLock);
    // While an undo or redo is running, the write must not be recorded as a new action.
    auto* um = withUndo && ! undoManager.isPerformingUndoRedo() ? &undoManager : nullptr;
    auto list = getPointList();
    if (list.size() < 2)
        list = ModShaperHandler::defaultPoints();

    int number = 1;
    for (const auto& [x, y, c] : list)
    {
        const auto text = formatNumber (x) + "," + formatNumber (y) + "," + formatNumber (c);
        const auto id = pointId (number++);
        const auto* stored = tree.getPropertyPointer (id);
        // Compared as numbers: a text in another form (the dice's) is not rewritten for form.
        if (stored == nullptr || stored->toString().isEmpty() || parse (stored->toString()) != parse (text))
            tree.setProperty (id, text, um);
    }
    // Three points fill S1 to S3 and the marker goes to S4, recognised by a negative first number.
    // Properties left from a longer curve stay in the tree behind it.
    const auto markerId = pointId (number);
    const auto* marker = tree.getPropertyPointer (markerId);
    if (marker == nullptr || marker->toString().isEmpty() || std::get<0> (parse (marker->toString())) >= 0.0f)
        tree.setProperty (markerId, ModShaperHandler::endMarker, um);

    // Z flips between 0 and 1, so listeners see a property change even when no point text
    // differed. It bypasses the undo manager, so the flip itself is never an undo step.
    const double z = tree["Z"];
    tree.setProperty ("Z", std::isfinite (z) && z > 0.5 ? 0 : 1, nullptr);
}

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "MyConstrainer.h"
#include "gui/lookandfeel/QxCLAF_Base.h"
#include "gui/lookandfeel/QxZELMAR_ColorTheme.h"

class ShapeEditPanel;

/** One curve point, or one segment's curve handle, of the shape editor's canvas: a small round
    child that draws itself, hides the pointer while hovered and turns its mouse events into the
    canvas's add, delete and drag actions. A plain press makes it the canvas's dragged component
    (with its limits set); a popup click (right button or ctrl) deletes a point in right-click
    mode, a double-click in double-click mode. Drags and releases go to the canvas. Its
    constrainer keeps it on its limits and snap cells while dragged. Message thread only. */
class ShaperPathPoint : public juce::Component
{
public:
    ShaperPathPoint (ShapeEditPanel& owner, int index, juce::Point<float> position, bool isHandle, float curve);
    ~ShaperPathPoint() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    /** Replaces the constrainer's column and row snap lists. */
    void setSnapRectList (juce::RectangleList<int> columns, juce::RectangleList<int> rows);

    /** The up-down chevrons a hovered handle shows, in a 24 x 24 box. */
    static juce::Path upDownIcon();

    juce::SharedResourcePointer<QxZELMAR_ColorTheme> colorTheme;
    juce::SharedResourcePointer<QxCLAF_Base> baseLaf;
    MyConstrainer constrainer;

    /** Normalised position (points) and curve value (handles). */
    juce::Point<float> pos;
    float curveValue = 0.0f;

    juce::Rectangle<float> inner;
    juce::Path icon;
    int index = 0;
    const bool isHandle;
    juce::Colour fillColour, edgeColour;

private:
    bool isHovered() const;

    ShapeEditPanel& owner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ShaperPathPoint)
};

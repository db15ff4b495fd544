#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace qx
{
namespace detail
{
/** Going, ends every animation of the desktop's animator whose component has gone, and so
    deletes the window each of them draws in. EditorDragContainer lists it before
    juce::DragAndDropContainer, so that it goes right after that. */
class EndAnimationsOfGoneComponents
{
protected:
    EndAnimationsOfGoneComponents() = default;
    ~EndAnimationsOfGoneComponents();

    JUCE_DECLARE_NON_COPYABLE (EndAnimationsOfGoneComponents)
};
} // namespace detail

/** The editor's drag-and-drop container: nothing of its drags outlives it.

    The panels' drags show their image in a window of its own. On a drop (or Escape) the
    framework fades that image out, or moves it back to its source, over 120 ms through the
    desktop's animator, which draws a copy of the image in a window of the animator's own and
    keeps that window until the movement ends, whether the image and its container still exist
    or not. The image stays in the container until its timer (every 200 ms) finds the button up,
    so it is often gone while its copy still moves. A copy that outlives the editor goes only
    with the desktop when the framework shuts down, after the connection to the window system
    has been closed, and the process crashes at its end: a host that closes the editor and
    unloads the plug-in right after a drop.

    Going, the container deletes its images (the framework's container does that; a drag still
    under way ends there) and then ends every animation of the desktop whose component has gone,
    which by then holds each fade and snap-back of its own. The animator keeps a component only
    by weak reference and the copy's window privately, so the copy of an image that has gone
    cannot be told apart from another editor's: those end early too, which only cuts their last
    few frames short. An animation whose component still exists (another editor's image) goes
    on. While the container lives, the fades and snap-backs are the framework's, unchanged. */
class EditorDragContainer : private detail::EndAnimationsOfGoneComponents,
                            public juce::DragAndDropContainer
{
public:
    EditorDragContainer() = default;
    ~EditorDragContainer() override = default;

private:
    JUCE_DECLARE_NON_COPYABLE (EditorDragContainer)
};
} // namespace qx

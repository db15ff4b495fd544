#include "EditorDragContainer.h"

namespace qx::detail
{
EndAnimationsOfGoneComponents::~EndAnimationsOfGoneComponents()
{
    auto& animator = juce::Desktop::getInstance().getAnimator();
    // The animator finds the animation of a deleted component under nullptr (it keeps the
    // component by weak reference); cancelling it deletes the window that draws its copy.
    while (animator.isAnimating (nullptr))
        animator.cancelAnimation (nullptr, false);
}
} // namespace qx::detail

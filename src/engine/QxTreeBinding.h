#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace qx
{
/** Binds an engine to its child of the state tree: moves listener from the tree bound held so far
    to the child childType of root (an invalid tree when root is invalid or has no such child).
    Message thread. */
inline void bindToChild (juce::ValueTree& bound, juce::ValueTree::Listener& listener, const juce::ValueTree& root,
                         const juce::Identifier& childType)
{
    bound.removeListener (&listener);
    bound = root.isValid() ? root.getChildWithName (childType) : juce::ValueTree();
    bound.addListener (&listener);
}
} // namespace qx

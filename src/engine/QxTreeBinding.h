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

/** What a rebuild that reloads settings (after a state load, or once the editor has given a unit
    its missing child) does with an engine that stays in its chain. */
enum class Rebind
{
    keep,          // already bound to its child as it is now: nothing changes
    attach,        // the same settings under a new tree: listen to it, nothing to load
    attachAndLoad, // it ran on its defaults without a child and now has one: listen and load
    replace        // it holds other settings: a new engine starts from the loaded ones
};

/** bound: the tree the engine listens to; current: its child in the state tree now. */
inline Rebind rebindAction (const juce::ValueTree& bound, const juce::ValueTree& current)
{
    if (bound == current)
        return Rebind::keep;
    if (! bound.isValid())
        return Rebind::attachAndLoad;
    if (current.isValid() && bound.isEquivalentTo (current))
        return Rebind::attach;
    return Rebind::replace;
}

/** Makes an engine that stays in its chain play its child of root as it is now (see Rebind):
    true when the engine can stay, false when a new one must replace it. treeOf gives the tree the
    engine is bound to. Message thread. */
template <typename Engine, typename TreeOf>
bool rebindToCurrentChild (Engine& engine, const juce::ValueTree& root, const juce::Identifier& childType, TreeOf&& treeOf)
{
    switch (rebindAction (treeOf (engine), root.getChildWithName (childType)))
    {
        case Rebind::keep: return true;
        case Rebind::attach: engine.attachToTree (root); return true;
        case Rebind::attachAndLoad:
            engine.attachToTree (root);
            engine.loadUnitStateFromVt (treeOf (engine));
            return true;
        case Rebind::replace: break;
    }
    return false;
}
} // namespace qx

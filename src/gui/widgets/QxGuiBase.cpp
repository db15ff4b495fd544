/*
 * Gives the hooks empty bodies and merges one value tree into another by recursion over child
 * types.
 */
#include "QxGuiBase.h"

QxGuiBase::QxGuiBase() = default;
QxGuiBase::~QxGuiBase() = default;

void QxGuiBase::calloutBoxButtonIsClicked (int index) { juce::ignoreUnused (index); }
void QxGuiBase::localPresetIsChanged() {}

void QxGuiBase::syncValueTreeNotifyListeners (const juce::ValueTree& source, juce::ValueTree& destination)
{
    if (! source.isValid() || ! destination.isValid() || source == destination || source.isAChildOf (destination)
        || destination.isAChildOf (source))
        return;
    for (int i = 0; i < source.getNumProperties(); ++i)
    {
        const auto name = source.getPropertyName (i);
        destination.setProperty (name, source.getProperty (name), nullptr);
    }
    for (const auto& child : source)
    {
        // Children are matched by type alone, so two source children of one type both merge into
        // the same target, and the later one's values win where they share a property.
        auto target = destination.getChildWithName (child.getType());
        if (! target.isValid())
        {
            target = juce::ValueTree (child.getType());
            destination.appendChild (target, nullptr);
        }
        syncValueTreeNotifyListeners (child, target);
    }
}

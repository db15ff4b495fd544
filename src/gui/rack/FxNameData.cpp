/*
 * Copies the display names from the panel table once, then finds them by type, with type 10 at
 * entry 0.
 */
#include "FxNameData.h"

#include "FxPanelTable.h"

FxNameData::FxNameData()
{
    const auto& rows = qx::fxpanels::rows();
    for (size_t i = 0; i < names.size(); ++i)
        names[i] = juce::String (rows[i].displayName);
}

const juce::String& FxNameData::nameOf (int type) const noexcept
{
    if (type < 10 || type > 51)
        return fallbackName;
    return names[(size_t) (type - 10)];
}

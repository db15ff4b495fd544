/*
 * Turns named property values into per-letter storage. The constructor indexes the table's rows by
 * letter, numbers the modulatable ones and loads the defaults; after that, set checks the incoming
 * name and value, finds the row and lets its kind decide between scalars and params. Rows are kept
 * as pointers into the table's array, so that array must outlive this object.
 */
#include "QxUnitSettings.h"

#include <cmath>

QxUnitSettings::QxUnitSettings (QxSettingsTable table) : settingsTable (table)
{
    // Filled with -1 because 0 is a real position; slot 26, where unknown letters land, keeps it.
    modIndex.fill (-1);
    for (int i = 0; i < table.size; ++i)
    {
        const auto& r = table.rows[i];
        const auto slot = slotOf (r.letter);
        jassert (slot < 26 && rowsByLetter[slot] == nullptr); // one row per lower-case letter
        if (slot < 26)
            rowsByLetter[slot] = &r;
    }
    // Modulation positions: a trigger first, then the modulatable letters in alphabetical order.
    for (size_t s = 0; s < 26; ++s)
        if (rowsByLetter[s] != nullptr && rowsByLetter[s]->kind == SettingKind::trigger)
            modIndex[s] = numMod++;
    for (size_t s = 0; s < 26; ++s)
        if (rowsByLetter[s] != nullptr && rowsByLetter[s]->kind == SettingKind::modulatable)
            modIndex[s] = numMod++;
    setDefaults();
}

void QxUnitSettings::setDefaults() noexcept
{
    for (size_t s = 0; s < 26; ++s)
    {
        const auto* r = rowsByLetter[s];
        if (r == nullptr)
            continue;
        if (r->kind == SettingKind::modulatable || r->kind == SettingKind::trigger)
            params[s].setDefault (r->defaultValue);
        else
            scalars[s] = r->defaultValue;
    }
}

bool QxUnitSettings::set (const juce::String& name, float v) noexcept
{
    if (name.isEmpty() || ! std::isfinite (v))
        return false;
    const auto first = name[0];
    if (first < 'a' || first > 'z')
        return false;
    const auto slot = (size_t) (first - 'a');
    const auto* r = rowsByLetter[slot];
    if (r == nullptr)
        return false;
    switch (r->kind)
    {
        case SettingKind::toggle: scalars[slot] = v > 0.5f ? 1.0f : 0.0f; break;
        // With a count of 4, 2.9 becomes 2 and 7 becomes 3; jmax keeps the upper limit from
        // falling below 0.
        case SettingKind::choice: scalars[slot] = juce::jlimit (0.0f, (float) juce::jmax (0, r->count - 1), std::trunc (v)); break;
        case SettingKind::value: scalars[slot] = v; break;
        case SettingKind::modulatable:
        case SettingKind::trigger: params[slot].handleParamVals (name, v); break;
    }
    return true;
}

#pragma once

#include <array>
#include <cstdint>

#include "core/MyParam.h"
#include "platform/QxAtomic.h"

/** How a unit setting is stored and decoded. */
enum class SettingKind : std::uint8_t
{
    toggle,      // on when the value is above 0.5
    choice,      // truncated toward zero and held to 0 .. count - 1
    value,       // a plain float
    modulatable, // a MyParam: base, three sources and depths; bounds lo..hi when evaluated
    trigger      // a modulatable trigger button; listed first among the modulatable parameters
};

/** One row of a unit's settings table: property letter, kind, default, and for a choice its
    number of entries or for a modulatable parameter the bounds of base + offset. */
struct QxSetting
{
    char letter;
    SettingKind kind;
    float defaultValue;
    int count = 0;
    float lo = 0.00001f;
    float hi = 1.0f;
};

/** A unit's settings table (a constexpr array of rows). */
struct QxSettingsTable
{
    const QxSetting* rows = nullptr;
    int size = 0;

    template <size_t N>
    constexpr QxSettingsTable (const QxSetting (&table)[N]) : rows (table), size ((int) N) {}
    constexpr QxSettingsTable() = default;
};

/** The decoded settings of one unit. The shared decoder `set` splits a property name into its
    letter and slot digit, looks the letter up in the table, clamps choices to their range and
    stores the value; letters the table lacks are ignored. Writes come from the message thread
    (state-tree listener), reads from the audio thread: every field is a relaxed atomic. */
class QxUnitSettings
{
public:
    explicit QxUnitSettings (QxSettingsTable table);

    /** Decodes one property (name "c", "c0".."c6"); returns false when the letter is unknown. */
    bool set (const juce::String& name, float value) noexcept;

    /** Puts every setting back to its default. */
    void setDefaults() noexcept;

    bool isOn (char letter) const noexcept { return scalar (letter) > 0.5f; }
    int choice (char letter) const noexcept { return (int) scalar (letter); }
    float value (char letter) const noexcept { return scalar (letter); }
    const MyParam<float>& param (char letter) const noexcept { return params[slotOf (letter)]; }
    MyParam<float>& param (char letter) noexcept { return params[slotOf (letter)]; }

    /** The row of a letter, nullptr when the unit has none. */
    const QxSetting* row (char letter) const noexcept { return rowsByLetter[slotOf (letter)]; }

    /** Position of a modulatable letter among the unit's modulatable parameters (trigger first,
        then the letters in alphabetical order); -1 for other letters. */
    int modulationIndex (char letter) const noexcept { return modIndex[slotOf (letter)]; }

    int numModulatable() const noexcept { return numMod; }
    const QxSettingsTable& table() const noexcept { return settingsTable; }

private:
    static size_t slotOf (char letter) noexcept
    {
        return (letter >= 'a' && letter <= 'z') ? (size_t) (letter - 'a') : 26;
    }
    float scalar (char letter) const noexcept { return scalars[slotOf (letter)].load(); }

    QxSettingsTable settingsTable;
    std::array<const QxSetting*, 27> rowsByLetter {};
    std::array<qx::Relaxed<float>, 27> scalars {};
    std::array<MyParam<float>, 27> params {};
    std::array<int, 27> modIndex {};
    int numMod = 0;
};

/*
 * Takes settings and order changes of the modulation rack and passes them on. A setting is decoded
 * from its id text and lands in the matching record, and display values are read back through a
 * numeric code. A new order is parsed and published at once, but its flags wait for a restartable
 * timer whose callback ends in requestRebuild, where a hold can keep the request back.
 */
#include "ModSrcData.h"

#include <utility>

#include "OrderStrings.h"
#include "RecordDecoding.h"
#include "platform/QxText.h"

namespace
{
// Expands to one Record (owner) per index, because each record needs the owner passed to its
// constructor. The owner is itself still under construction at that point, so a record's
// constructor must not use owner members that are initialised later.
template <typename Record, size_t... I>
std::array<Record, sizeof...(I)> makeRecords (ModSrcData& owner, std::index_sequence<I...>)
{
    return { { ((void) I, Record (owner))... } };
}

template <typename Record, size_t N>
std::array<Record, N> makeRecords (ModSrcData& owner)
{
    return makeRecords<Record> (owner, std::make_index_sequence<N>());
}

/** Display output k of a record's display array, k clamped to the array (negative reads 0). */
template <size_t N>
float displayOf (const std::array<qx::Relaxed<float>, N>& display, int k) noexcept
{
    return display[(size_t) juce::jlimit (0, (int) N - 1, k)].load();
}

template <typename Records>
const auto& recordAt (const Records& records, int instance, int highest) noexcept
{
    return records[(size_t) juce::jlimit (0, highest, instance)];
}
} // namespace

ModSrcData::ModSrcData (juce::UndoManager& um)
    : QxDataModelBase (um),
      lfoRecs (makeRecords<LfoData, 8> (*this)),
      rndRecs (makeRecords<RndData, 8> (*this)),
      stepSeqRecs (makeRecords<StepSeqData, 4> (*this)),
      shaperRecs (makeRecords<ShaperData, 4> (*this))
{
}

// The timer base is destroyed after the members, so the timer is stopped while they still exist.
ModSrcData::~ModSrcData() { stopTimer (listTimerId); }

void ModSrcData::setParamVal (const juce::String& id, float value)
{
    if (id.length() < 3)
        return;
    const auto kind = id[2];
    const int instance = qx::leadingInt (id.substring (3));

    auto route = [&] (auto& records) {
        if (instance >= 0 && instance < (int) records.size())
            records[(size_t) instance].setParamVal (id, value);
    };

    switch (kind)
    {
        case 'A': route (lfoRecs); break;
        case 'B': route (twodLfoRecs); break;
        case 'C': route (rndRecs); break;
        case 'D': route (envfRecs); break;
        case 'E': route (xyRecs); break;
        case 'F': route (stepSeqRecs); break;
        case 'G': route (gateSeqRecs); break;
        case 'H': route (shaperRecs); break;
        case 'I':
        {
            if (instance < 0 || instance >= (int) kindIRecs.size() || ! std::isfinite (value))
                return;
            auto& rec = kindIRecs[(size_t) instance];
            const auto letter = id[0];
            // Letter 'a' is the power switch and 'b' to 'e' pick params 0 to 3, so 'd' reaches
            // params[2].
            if (letter == 'a')
                rec.power = qx::record::isOn (value);
            else if (letter >= 'b' && letter <= 'e')
                rec.params[(size_t) (letter - 'b')].handleParamVals (id, value);
            break;
        }
        default: break;
    }
}

float ModSrcData::getModDispVal (int code) const noexcept
{
    if (code < 0)
        return 0.0f;
    // Code 1052 splits into category 10, instance 5 and output 2. Digits too high are clamped
    // rather than rejected: 4092 reads XY record 3, output 1.
    const int category = code / 100;
    const int instance = (code / 10) % 10;
    const int output = code % 10;
    switch (category)
    {
        case 10: return displayOf (recordAt (lfoRecs, instance, 7).display, output);
        case 20: return displayOf (recordAt (rndRecs, instance, 3).display, output);
        case 30: return displayOf (recordAt (envfRecs, instance, 3).display, output);
        case 40: return displayOf (recordAt (xyRecs, instance, 3).display, output > 0 ? 1 : 0);
        case 50: return displayOf (recordAt (stepSeqRecs, instance, 3).display, output);
        case 60: return displayOf (recordAt (shaperRecs, instance, 3).display, output);
        case 70: return displayOf (recordAt (twodLfoRecs, instance, 3).display, output);
        case 80: return displayOf (kindIRecs[instance > 0 ? 1 : 0].display, output);
        case 90: return displayOf (recordAt (gateSeqRecs, instance, 3).display, output > 0 ? 1 : 0);
        default: return 0.0f;
    }
}

void ModSrcData::updateModOrder()
{
    const auto text = treeHandle.isValid() ? treeHandle.getProperty (qx::order::modOrderProperty()).toString() : juce::String();
    modIds = qx::order::parse (text, qx::order::modPrefixLength);
    publishedIds.write (modIds.data(), (int) modIds.size());
    // Starting a running timer begins its delay again, so a burst of edits ends in one rebuild
    // request.
    startTimer (listTimerId, listDelayMs);
}

void ModSrcData::requestRebuild (bool reload)
{
    if (rebuildHold.absorb (reload))
        return;
    // Both flags go up before the callback, which therefore runs with them already raised.
    if (reload)
        reloadStates.raise();
    listChanged.raise();
    if (onRebuildRequest)
        onRebuildRequest();
}

void ModSrcData::holdRebuilds (bool hold)
{
    rebuildHold.set (hold, [this] (bool reload) { requestRebuild (reload); });
}

void ModSrcData::timerCallback (int timerId)
{
    if (timerId != listTimerId)
        return;
    // The timer would otherwise repeat every 100 ms. When flushListUpdate calls in early, this
    // also cancels the pending run.
    stopTimer (listTimerId);
    listChangedGui.raise();
    requestRebuild (false);
}

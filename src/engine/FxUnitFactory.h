#pragma once

#include <memory>

#include "QxFxEngineBase.h"

/** Builds the engine of a unit id's type (id / 1000 in 10..51), bound to its "F" + id child of
    root but not yet loaded or prepared; nullptr for any other type. Message thread. */
std::unique_ptr<QxFxEngineBase> createFxEngine (int unitId, juce::ValueTree& root, MasterData& data);

/** The settings table of a unit type (10..51): the letters, kinds and defaults its engine decodes.
    Tables are built once, on the first call, and stay valid for the process; another type gives
    an empty table. Message thread. */
QxSettingsTable fxSettingsTable (int type);

/** While on for a type (off by default), the factory builds QxPassThroughEngine stand-ins for it
    instead of its engine, so that tests can give a lane units of any chosen latency (message
    thread). */
void setFxStandInForType (int type, bool useStandIn) noexcept;
bool isFxStandInForType (int type) noexcept;

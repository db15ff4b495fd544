#pragma once

#include <memory>

#include "QxFxEngineBase.h"

/** Builds the engine of a unit id's type (id / 1000 in 10..51), bound to its "F" + id child of
    root but not yet loaded or prepared; nullptr for any other type. Message thread. */
std::unique_ptr<QxFxEngineBase> createFxEngine (int unitId, juce::ValueTree& root, MasterData& data);

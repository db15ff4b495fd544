#include "ModSrcData.h"

#include "OrderStrings.h"

ModSrcData::ModSrcData (juce::UndoManager& um) : QxDataModelBase (um) {}

ModSrcData::~ModSrcData() { stopTimer (listTimerId); }

void ModSrcData::setParamVal (const juce::String& id, float value) { juce::ignoreUnused (id, value); }

void ModSrcData::updateModOrder()
{
    const auto text = treeHandle.isValid() ? treeHandle.getProperty (qx::order::modOrderProperty()).toString() : juce::String();
    modIds = qx::order::parse (text, qx::order::modPrefixLength);
    publishedIds.write (modIds.data(), (int) modIds.size());
    startTimer (listTimerId, listDelayMs);
}

void ModSrcData::timerCallback (int timerId)
{
    if (timerId != listTimerId)
        return;
    stopTimer (listTimerId);
    listChanged.raise();
    listChangedGui.raise();
}

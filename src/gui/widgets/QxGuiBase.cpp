#include "QxGuiBase.h"

QxGuiBase::QxGuiBase() = default;
QxGuiBase::~QxGuiBase() = default;

void QxGuiBase::calloutBoxButtonIsClicked (int index) { juce::ignoreUnused (index); }
void QxGuiBase::localPresetIsChanged() {}

#include "TooltipPanel.h"

TooltipPanel::TooltipPanel() = default;
TooltipPanel::~TooltipPanel() = default;

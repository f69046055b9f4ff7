// The page's questions to the canvas that shows it.
#include "preview/DiagramEntityContainer.h"

bool CDiagramEntityContainer::CanvasInDesignMode() const { return false; }
bool CDiagramEntityContainer::CanvasInMetricUnit() const { return false; }

// Without the window layer there is no canvas to show a page: objects then
// draw as on a page of no editor.
#include "preview/DiagramEntityContainer.h"

bool CDiagramEntityContainer::CanvasInDesignMode() const { return false; }
bool CDiagramEntityContainer::CanvasInMetricUnit() const { return false; }

// The page's questions to the report canvas that shows it.
#include "preview/DiagramEntityContainer.h"
#include "preview/ReportEditor.h"

bool CDiagramEntityContainer::CanvasInMetricUnit() const {
  auto* editor = dynamic_cast<CReportEditor*>(m_canvas);
  return editor && editor->m_unit == UNIT_10MM;
}

// Layout lines of the report canvas, read from layout files: every object
// class reads the line; a line an object accepts is written again, and what
// it writes reads back to the same line. The page reads it too.
#include <memory>

#include "fuzz/FuzzInput.h"
#include "preview/DiagramEntityContainer.h"
#include "preview/ReportEntityBox.h"
#include "preview/ReportEntityField.h"
#include "preview/ReportEntityLabel.h"
#include "preview/ReportEntityLine.h"
#include "preview/ReportEntityPicture.h"

namespace {

template <typename Entity>
void Read(const CString& line) {
  Entity entity;
  if (!entity.FromString(line)) return;
  const CString written = entity.GetString();
  Entity again;
  if (!again.FromString(written)) __builtin_trap();
  if (again.GetString() != written) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const CString line = InputText(data, size);
  Read<CDiagramEntity>(line);
  Read<CDiagramLine>(line);
  Read<CReportEntityBox>(line);
  Read<CReportEntityEllipse>(line);
  Read<CReportEntityField>(line);
  Read<CReportEntityLabel>(line);
  Read<CReportEntityLine>(line);
  Read<CReportEntityPicture>(line);
  CDiagramEntityContainer page;
  if (page.FromString(line)) page.GetString();
  return 0;
}

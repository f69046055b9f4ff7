// Which dialog each kind of report object gets.
#include <memory>

#include "editor/GridProperties.h"
#include "editor/PictureProperties.h"
#include "editor/ShapeProperties.h"
#include "editor/TextProperties.h"
#include "preview/ReportEntityBox.h"
#include "preview/ReportEntityField.h"
#include "preview/ReportEntityGrid.h"
#include "preview/ReportEntityLabel.h"
#include "preview/ReportEntityLine.h"
#include "preview/ReportEntityPicture.h"

std::unique_ptr<CDiagramPropertyDlg> MakeReportPropertyDialog(CDiagramEntity& entity) {
  CDiagramEntity* object = &entity;
  // Most derived first: an ellipse is a box.
  if (dynamic_cast<CReportEntityEllipse*>(object)) return std::make_unique<CReportEllipseProperties>(object);
  if (dynamic_cast<CReportEntityBox*>(object)) return std::make_unique<CReportBoxProperties>(object);
  if (dynamic_cast<CReportEntityLine*>(object)) return std::make_unique<CReportLineProperties>(object);
  if (dynamic_cast<CReportEntityField*>(object)) return std::make_unique<CReportFieldProperties>(object);
  if (dynamic_cast<CReportEntityLabel*>(object)) return std::make_unique<CReportLabelProperties>(object);
  if (dynamic_cast<CReportEntityGrid*>(object)) return std::make_unique<CReportGridProperties>(object);
  if (dynamic_cast<CReportEntityPicture*>(object)) return std::make_unique<CReportPictureProperties>(object);
  return nullptr;
}

void InstallReportPropertyDialogs() { SetPropertyDialogMaker(&MakeReportPropertyDialog); }

namespace {
// The library links this folder whole: its objects find their dialogs from
// the moment it is loaded.
const struct Installer {
  Installer() { InstallReportPropertyDialogs(); }
} kInstaller;
}  // namespace

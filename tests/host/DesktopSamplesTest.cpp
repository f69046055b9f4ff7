// The host's report editor on its sample page, driven without a desktop.
#include <gtest/gtest.h>

#include "host/DesktopSamples.h"
#include "platform/window/Dialog.h"
#include "platform/window/ScriptedInput.h"
#include "platform/window/Window.h"
#include "preview/DiagramPropertyDlg.h"
#include "preview/ReportEntityLabel.h"
#include "print/ReportPreviewDialog.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(SampleEditor, ADoubleClickOnAnObjectOpensItsRealDialog) {
  ResetWindowLayer();
  // What a host starts from: nothing has installed the dialogs yet.
  const PropertyDialogMaker before = SetPropertyDialogMaker(nullptr);
  CReportPreviewDialog* doc = host::OpenSampleEditor();
  ASSERT_NE(doc, nullptr);
  PumpWaitingMessages();
  CReportEditor& editor = doc->GetEditor();
  CDiagramEntityContainer* page = editor.GetPage(1);
  CDiagramEntity* title = nullptr;
  // Stops at the first label on the page, whatever objects come before it.
  for (int i = 0; i < page->GetSize() && !title; ++i)
    if (dynamic_cast<CReportEntityLabel*>(page->GetAt(i))) title = page->GetAt(i);
  ASSERT_NE(title, nullptr);

  // Two conversions are needed: from page to window coordinates, then to the screen position that
  // the simulated mouse takes.
  CPoint at = editor.VirtualToScreen(title->GetRect().CenterPoint());
  editor.ClientToScreen(&at);
  Input::LeftDoubleClick(at);
  // A null or foreign pointer gives null here, which the next line catches.
  auto* dialog = dynamic_cast<CDialog*>(title->m_propertyDialog);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->GetTemplateId(), 6004u);
  EXPECT_TRUE(dialog->IsWindowVisible());

  OpenPreviews().RemoveAll();
  ResetWindowLayer();
  SetPropertyDialogMaker(before);
}

}  // namespace

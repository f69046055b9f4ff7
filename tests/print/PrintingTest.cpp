#include <gtest/gtest.h>

#include <cups/cups.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/cp1252.h"
#include "platform/draw/DC.h"
#include "platform/window/CommonDialogs.h"
#include "platform/window/Controls.h"
#include "platform/window/ScriptedInput.h"
#include "platform/window/Window.h"
#include "print/Printing.h"
#include "print/ReportPreviewDialog.h"
#include "tests/print/PrintSupport.h"
#include "tests/support/TestSupport.h"

// Printing goes to the private scheduler that scripts/cups.sh runs: its
// default queue writes each job to $NIVALO_CUPS_OUTPUT/job-<id>.pdf.

namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// The scheduler is the test command's (scripts/test.sh starts it with the
// other servers); a run without it, as a landing's rerun of the suite,
// skips these tests.
#define NIVALO_REQUIRE_CUPS()                                                                    \
  do {                                                                                           \
    if (Env("CUPS_SERVER").empty() || Env("NIVALO_CUPS_OUTPUT").empty())                         \
      GTEST_SKIP() << "no CUPS scheduler for this test: run `bash scripts/cups.sh start` and "   \
                      "`source build/cups/env.sh` first (scripts/test.sh does both)";            \
  } while (0)

// The file the queue wrote for a job, once it is there.
std::string WaitForJob(int job) {
  const std::string path = Env("NIVALO_CUPS_OUTPUT") + "/job-" + std::to_string(job) + ".pdf";
  for (int i = 0; i < 200 && !std::filesystem::exists(path); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  return path;
}

// ctest runs each case in its own process, all against the one queue: a
// case holds this lock from set-up to tear-down so that the newest job it
// finds is its own.
class QueueLock {
 public:
  QueueLock() {
    const std::string out = Env("NIVALO_CUPS_OUTPUT");
    if (out.empty()) return;
    fd_ = ::open((out + "/../tests.lock").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
    if (fd_ >= 0) ::flock(fd_, LOCK_EX);
  }
  ~QueueLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  QueueLock(const QueueLock&) = delete;
  QueueLock& operator=(const QueueLock&) = delete;

 private:
  int fd_ = -1;
};

// The newest job of the default queue (the one just sent).
int LastJob() {
  cups_job_t* jobs = nullptr;
  const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
  int last = 0;
  for (int i = 0; i < n; ++i) last = std::max(last, jobs[i].id);
  cupsFreeJobs(n, jobs);
  return last;
}

// The document name the queue holds for a job.
std::string JobTitle(int job) {
  cups_job_t* jobs = nullptr;
  const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
  std::string title = "?";
  for (int i = 0; i < n; ++i)
    if (jobs[i].id == job) title = jobs[i].title ? jobs[i].title : "";
  cupsFreeJobs(n, jobs);
  return title;
}

class Printing : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWindowLayer();
    doc = DocOpenWindowless("print");
    for (int page = 1; page <= 3; ++page) {
      if (page > 1) doc->PageBreak();
      CString text;
      text.Format("page %d", page);
      DocWrite(doc, 150, 150, 1500, 250, text);
    }
  }
  void TearDown() override {
    CloseDocument(doc);
    ResetWindowLayer();
  }
  QueueLock queue;
  TestUser user;
  CReportPreviewDialog* doc = nullptr;
};

TEST_F(Printing, TheDefaultQueueGetsThePagesOfTheRange) {
  NIVALO_REQUIRE_CUPS();
  PrinterInfo printer;
  ASSERT_TRUE(GetDefaultPrinter(printer));
  EXPECT_EQ(printer.name, Env("NIVALO_CUPS_QUEUE").c_str());
  struct Case {
    const char* name;
    int first, last, orientation;
    int pages;
    const char* text;
    const char* size;
  } cases[] = {
      {"pages 2 to 5 of three", 2, 5, 1, 2, "page 2", "595.276 x 841.89"},
      {"the whole document in landscape", 1, 3, 2, 3, "page 1", "841.89 x 595.276"},
      {"from page 0 is from page 1", 0, 1, 1, 1, "page 1", "595.276 x 841.89"},
  };
  for (const Case& c : cases) {
    doc->SetPageOrientation(c.orientation);
    const int before = LastJob();
    ASSERT_TRUE(doc->PrintPages(printer, c.first, c.last, false)) << c.name << ": " << doc->GetLastError();
    const int job = LastJob();
    ASSERT_GT(job, before) << c.name;
    // The job is named by the application's title.
    EXPECT_EQ(JobTitle(job), "nivalo") << c.name;
    const std::string printed = WaitForJob(job);
    EXPECT_EQ(PdfPageCount(printed), c.pages) << c.name;
    EXPECT_EQ(PdfPageSize(printed), c.size) << c.name;
    EXPECT_NE(PdfText(printed, "-raw -f 1 -l 1").find(c.text), std::string::npos) << c.name;
  }
  EXPECT_EQ(doc->GetShownPage(), 1) << "the preview shows the page it showed before";
  EXPECT_EQ(doc->GetEditor().CDiagramEditor::GetPage(), doc->GetEditor().GetPage(1));
}

TEST_F(Printing, DocPrintWithoutTheDialogPrintsEveryPage) {
  NIVALO_REQUIRE_CUPS();
  const int before = LastJob();
  DocPrint(doc, 0);
  const int job = LastJob();
  ASSERT_GT(job, before);
  EXPECT_EQ(PdfPageCount(WaitForJob(job)), 3);
}

TEST_F(Printing, ThePrintDialogChoosesPagesAndCopies) {
  NIVALO_REQUIRE_CUPS();
  CReportPreviewDialog* shown = DocOpen(nullptr, "fenêtre"_w);
  ASSERT_TRUE(shown);
  for (int page = 1; page <= 3; ++page) {
    if (page > 1) shown->PageBreak();
    CString text;
    text.Format("feuille %d", page);
    DocWrite(shown, 150, 150, 1500, 250, text);
  }
  DocSetPageOrientation(shown, 2);
  // What the window posted to itself is handled, as the host's loop would
  // long before the user prints.
  for (MSG m; PeekMessage(&m, nullptr, 0, 0, PM_REMOVE);) DispatchMessage(&m);
  user.ExpectDialog("Imprimer", [](HWND w) {
    DialogDriver d(w);
    // By the keyboard: the preview, opened first, lies over the dialog in
    // the headless layer's z-order.
    d.Focus(IDC_PRINT_PAGES);
    d.Press(VK_SPACE);
    EXPECT_TRUE(d.IsChecked(IDC_PRINT_PAGES));
    d.TypeInto(IDC_PRINT_FROM, "2");
    d.TypeInto(IDC_PRINT_TO, "3");
    d.TypeInto(IDC_PRINT_COPIES, "2");
    d.Press(VK_RETURN);
  });
  const int before = LastJob();
  shown->SendMessage(WM_COMMAND, ID_PREVIEW_PRINT, 0);
  const int job = LastJob();
  ASSERT_GT(job, before) << shown->GetLastError();
  const std::string printed = WaitForJob(job);
  EXPECT_EQ(PdfPageCount(printed), 2);
  EXPECT_EQ(PdfPageSize(printed), "841.89 x 595.276");
  EXPECT_NE(PdfText(printed, "-raw -f 1 -l 1").find("feuille 2"), std::string::npos);
  std::ifstream copies(printed.substr(0, printed.size() - 4) + ".copies");
  int n = 0;
  copies >> n;
  EXPECT_EQ(n, 2);
  CloseDocument(shown);
}

// The dialog offers the scheduler's queues, the default first; the job goes
// to the queue the person picks, and by default to the default one.
TEST_F(Printing, ThePrintDialogOffersEveryQueueAndPrintsOnTheOneChosen) {
  NIVALO_REQUIRE_CUPS();
  const std::string second = Env("NIVALO_CUPS_SECOND_QUEUE"), secondOut = Env("NIVALO_CUPS_SECOND_OUTPUT");
  if (second.empty() || secondOut.empty()) GTEST_SKIP() << "a scheduler of one queue: scripts/cups.sh makes two";
  CReportPreviewDialog* shown = DocOpen(nullptr, "fenêtre"_w);
  ASSERT_TRUE(shown);
  DocWrite(shown, 150, 150, 1500, 250, "feuille choisie");
  for (MSG m; PeekMessage(&m, nullptr, 0, 0, PM_REMOVE);) DispatchMessage(&m);
  struct Case {
    int pick;  // the row picked in the list; -1 leaves it as it opens
    std::string queue, folder;
  } cases[] = {{1, second, secondOut}, {-1, Env("NIVALO_CUPS_QUEUE"), Env("NIVALO_CUPS_OUTPUT")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.queue);
    std::vector<std::string> offered;
    user.ExpectDialog("Imprimer", [&](HWND w) {
      DialogDriver d(w);
      CComboBox* list = static_cast<CComboBox*>(CWnd::FromHandle(GetDlgItem(w, IDC_PRINT_PRINTER)));
      for (int i = 0; i < list->GetCount(); ++i) {
        CString name;
        list->GetLBText(i, name);
        offered.push_back(name.GetString());
      }
      EXPECT_EQ(list->GetCurSel(), 0);
      if (c.pick >= 0) {
        d.Focus(IDC_PRINT_PRINTER);
        for (int i = 0; i < c.pick; ++i) d.Press(VK_DOWN);
      }
      d.Press(VK_RETURN);
    });
    const int before = LastJob();
    shown->SendMessage(WM_COMMAND, ID_PREVIEW_PRINT, 0);
    const int job = LastJob();
    ASSERT_GT(job, before) << shown->GetLastError();
    EXPECT_EQ(offered, (std::vector<std::string>{Env("NIVALO_CUPS_QUEUE"), second}));
    cups_job_t* jobs = nullptr;
    const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
    std::string queue;
    for (int i = 0; i < n; ++i)
      if (jobs[i].id == job) queue = jobs[i].dest;
    cupsFreeJobs(n, jobs);
    EXPECT_EQ(queue, c.queue);
    const std::string path = c.folder + "/job-" + std::to_string(job) + ".pdf";
    for (int i = 0; i < 200 && !std::filesystem::exists(path); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_NE(PdfText(path, "-raw").find("feuille choisie"), std::string::npos) << path;
  }
  CloseDocument(shown);
}

TEST_F(Printing, WithoutADefaultPrinterTheUserIsTold) {
  const std::string saved = Env("CUPS_SERVER");
  // A scheduler that is not there: no printer at all.
  setenv("CUPS_SERVER", "127.0.0.1:1", 1);
  cupsSetServer(nullptr);
  // In batch the caller is told; in a window, the user.
  DocPrint(doc, 1);
  EXPECT_EQ(doc->GetLastError(), "Aucune Imprimante par défaut n'est définie !"_w);
  CReportPreviewDialog* shown = DocOpen(nullptr, "fenêtre"_w);
  ASSERT_TRUE(shown);
  user.Expect(IDOK, "Aucune Imprimante par défaut n'est définie !"_w);
  DocPrint(shown, 1);
  EXPECT_EQ(user.Shown().back().caption, "Erreur");
  CloseDocument(shown);
  if (saved.empty()) unsetenv("CUPS_SERVER");
  else setenv("CUPS_SERVER", saved.c_str(), 1);
  cupsSetServer(nullptr);
}

// Pages are drawn at the printer's resolution: at 600 dpi an A4 page of
// 794 × 1123 screen pixels fills 4963 × 7019 printer pixels.
TEST_F(Printing, APageIsDrawnAtThePrintersResolution) {
  DrawRecorder rec;
  CDC dc;
  dc.SetRecorder(&rec);
  doc->DrawPage(1, &dc, 600.0 / 96);
  ASSERT_FALSE(rec.Calls().empty());
  EXPECT_EQ(rec.Calls()[0].ToString(), "FillSolidRect(0,0,4963,7019,16777215)");
}

}  // namespace

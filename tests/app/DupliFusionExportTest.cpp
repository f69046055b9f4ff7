// The duplication and merge export: the common checks answer -1 before
// anything is opened or written; a cancelled choice or a wrong race number
// copies nothing; a total copy then a merge of all the results into it
// raises its runs; the export's event is the current one after each job.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "frame/Base.h"
#include "platform/cp1252.h"
#include "platform/window/ScriptedInput.h"
#include "platform/window/Window.h"
#include "platform/window/Wnd.h"
#include "sql/SqlEngine.h"
#include "sql/SqlTable.h"
#include "start/Duplication.h"
#include "tests/app/AppFixture.h"

namespace {

using DupliFusionExport = AppTest;

int Count(const char* sql) {
  std::unique_ptr<CSqlTable> t(theSqlDriver.GetCurrentEngine()->SelectTable(sql));
  return t && t->GetNbRows() > 0 ? t->GetLongAt(0, 0) : -1;
}

TEST_F(DupliFusionExport, ChecksThenCopiesOrMergesTheChosenWay) {
  HWND window = HostWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(dupliFusion(window, sample::kSampleEvent), -1) << "no connect yet";
  HostSqlite host(dir.file("host.db"), true);
  ASSERT_EQ(connectSQLite(host.handle()), 1);
  // A base whose season is set (as a profile sets it), other than the sample's.
  theApp.GetBase()->SetCodeSaisonBase("2021");
  TestUser user;
  EXPECT_EQ(dupliFusion(nullptr, sample::kSampleEvent), -1);
  EXPECT_EQ(dupliFusion(reinterpret_cast<void*>(0x1234), sample::kSampleEvent), -1) << "not a window";
  EXPECT_EQ(dupliFusion(window, -1), -1);
  user.Expect(IDOK, "Aucun Evénement n°9999 !"_w);
  EXPECT_EQ(dupliFusion(window, 9999), -1);
  const int events = Count("Select count(*) From Evenement");

  auto choose = [&](int choice, const char* course = nullptr) {
    user.ExpectDialog("Duplication / Fusion", [=](HWND w) {
      DialogDriver d(w);
      d.Click(IDC_DUPLI_CHOIX + choice);
      if (course) d.TypeInto(IDC_DUPLI_COURSE, course);
      d.Press(VK_F2);
    });
  };
  user.ExpectDialog("Duplication / Fusion", [](HWND w) { DialogDriver(w).Press(VK_ESCAPE); });
  EXPECT_EQ(dupliFusion(window, sample::kSampleEvent), -1);
  choose(8, "77");
  user.Expect(IDOK, "Le numéro de course indiqué 77 est incorrect ! "_w);
  EXPECT_EQ(dupliFusion(window, sample::kSampleEvent), -1);
  EXPECT_EQ(Count("Select count(*) From Evenement"), events);

  choose(0);
  // The sample is of another season than the base's: it keeps its own.
  user.Expect(IDNO, "Voulez vous passer en saison");
  EXPECT_EQ(dupliFusion(window, sample::kSampleEvent), 1);
  const int copy = Count("Select max(Code) From Evenement");
  ASSERT_GT(copy, sample::kSampleEvent);
  EXPECT_EQ(theApp.GetBase()->GetCodeEvenement(), sample::kSampleEvent) << "the export's event, current again";

  // The copy with one run and no results takes the sample's back.
  const std::string c = std::to_string(copy);
  const std::string sampleCode = std::to_string(sample::kSampleEvent);
  ASSERT_TRUE(theSqlDriver.GetCurrentEngine()->Execute(("Delete From Resultat_Manche Where Code_evenement = " + c).c_str()));
  ASSERT_TRUE(theSqlDriver.GetCurrentEngine()->Execute(("Update Epreuve Set Nombre_de_manche = 1 Where Code_evenement = " + c).c_str()));
  const int runs = Count(("Select Nombre_de_manche From Epreuve Where Code_epreuve = 1 And Code_evenement = " +
                          sampleCode).c_str());
  ASSERT_GT(runs, 1);
  choose(9, sampleCode.c_str());
  user.ExpectDialog("Filtrage des Concurrents", [](HWND w) { DialogDriver(w).Press(VK_F2); });
  EXPECT_EQ(dupliFusion(window, copy), 1);
  EXPECT_EQ(Count(("Select Nombre_de_manche From Epreuve Where Code_epreuve = 1 And Code_evenement = " + c).c_str()),
            runs);
  EXPECT_EQ(Count(("Select count(*) From Resultat_Manche Where Code_evenement = " + c).c_str()),
            Count(("Select count(*) From Resultat_Manche Where Code_evenement = " + sampleCode).c_str()));
  EXPECT_EQ(theApp.GetBase()->GetCodeEvenement(), copy);
  DestroyWindow(window);
}

}  // namespace

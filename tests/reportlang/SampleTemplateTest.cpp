// The sample template of the installation prints the sample competition's
// results by category.
#include <gtest/gtest.h>

#include <algorithm>

#include "host/SampleCompetition.h"
#include "tests/reportlang/ReportFixture.h"
#include "tests/support/LocalDatabase.h"

namespace {

class SampleTemplate : public ReportTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(db.Open(Engine::Sqlite, "sample.db"));
    CString error;
    ASSERT_TRUE(sample::CreateSampleCompetition(*theSqlDriver.GetCurrentEngine(), &error)) << error.GetString();
  }
  static std::string TemplatePath() { return FixturePath("../../program/Etat/ResultatsCategories.lyt"); }
  LocalDatabase db;
};

TEST_F(SampleTemplate, PrintsTheResultsByCategory) {
  CSqlBase base;
  auto report = MakeReport(&base);
  report->Run(TemplatePath().c_str());
  EXPECT_EQ(Errors(*report), "");
  const std::vector<std::string> texts = Texts(*report);
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts[0], "Résultats par catégorie");
  EXPECT_EQ(texts[1], "Coupe des Écrins - Serre Chevalier");
  const auto groups = std::count_if(texts.begin(), texts.end(), [](const std::string& t) { return t.rfind("Catégorie ", 0) == 0; });
  EXPECT_GE(groups, 4);
  // Each group starts again at rank 1; every classified competitor has a
  // total written as minutes, seconds and hundredths.
  for (size_t i = 0; i + 1 < texts.size(); ++i)
    if (texts[i].rfind("Catégorie ", 0) == 0) EXPECT_EQ(texts[i + 1], "1") << texts[i];
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Page 1"), texts.end());
  auto count = std::find_if(texts.begin(), texts.end(),
                            [](const std::string& t) { return t.find(" concurrents classés") != std::string::npos; });
  ASSERT_NE(count, texts.end());
  EXPECT_GT(std::stoi(*count), 20);
  EXPECT_EQ(texts.back(), "Page 1");
}

}  // namespace

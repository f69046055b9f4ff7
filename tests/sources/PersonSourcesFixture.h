// The competition database of the person-source tests: the reference schema
// on a SQLite file or a fresh MariaDB database, the competition database
// object over it, and, when a test asks, the ski-school membership
// database as a second connection of the same engine kind.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

#include "frame/Base.h"
#include "frame/ReferenceSchema.h"
#include "sql/SqlRecord.h"
#include "sql/SqlTable.h"
#include "sql/mysql/SqlMySql.h"
#include "sql/registry/SqlDriver.h"
#include "sql/sqlite/SqlSqlite.h"
#include "tests/support/LocalDatabase.h"

class PersonSourcesTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    m_db.Open(GetParam(), "competition.db");
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(schema::CreateReferenceSchema(engine()));
    m_base = std::make_unique<CBase>();
    m_base->SetCodeSaisonBase("2014");
    engine().ReadSchema(m_base.get());
    ASSERT_TRUE(m_base->LoadReferenceTables()) << m_base->GetSchemaError().str();
  }

  void TearDown() override {
    m_base.reset();
    if (m_memberSqlite) sqlite3_close(m_memberSqlite);
    m_memberSqlite = nullptr;
    m_memberMariaDb.reset();
    m_db.Close();
  }

  // The membership database, empty, attached to the base.
  void AttachMembership() {
    std::unique_ptr<CSqlEngine> member;
    if (GetParam() == Engine::Sqlite) {
      m_memberDir = std::make_unique<TempDir>();
      ASSERT_EQ(sqlite3_open(m_memberDir->file("membership.db").c_str(), &m_memberSqlite), SQLITE_OK);
      auto lite = std::make_unique<CSqlSqlite>("Membership");
      lite->AttachHandle(m_memberSqlite);
      member = std::move(lite);
    } else {
      NIVALO_REQUIRE_MARIADB(m_settings);
      m_memberMariaDb = std::make_unique<MariaDbDatabase>(m_settings);
      ASSERT_TRUE(m_memberMariaDb->ok()) << m_memberMariaDb->error();
      auto mysql = std::make_unique<CSqlMySqlChrono>("Membership");
      mysql->Attach(m_memberMariaDb->OpenConnection());
      member = std::move(mysql);
    }
    ASSERT_TRUE(schema::CreateMembershipSchema(*member));
    ASSERT_TRUE(m_base->AttachMembership(std::move(member)));
  }

  CBase& base() { return *m_base; }
  CBase* basePtr() { return m_base.get(); }
  CSqlEngine& engine() { return *theSqlDriver.GetCurrentEngine(); }
  CSqlEngine& member() { return *m_base->GetMembershipEngine(); }
  CSqlTable& Table(const char* name) { return *m_base->GetTable(name); }
  // The statements sent so far (SQLite only).
  std::vector<std::string>& Sent() { return m_db.Sent(); }

  void Run(const std::vector<std::string>& statements) {
    for (const std::string& s : statements) ASSERT_TRUE(engine().Execute(s.c_str())) << s;
  }
  void RunMember(const std::vector<std::string>& statements) {
    for (const std::string& s : statements) ASSERT_TRUE(member().Execute(s.c_str())) << s;
  }
  // The first column of every row of a query, joined with "|"; "-" for null.
  static std::string Column(CSqlEngine& on, const std::string& sql) {
    std::unique_ptr<CSqlTable> t(on.SelectTable(sql.c_str()));
    std::string out;
    if (!t) return "<failed>";
    for (int r = 0; r < t->GetNbRows(); ++r)
      out += (r ? "|" : "") + (t->IsNullAt(0, r) ? std::string("-") : std::string(t->GetStringAt(0, r).str()));
    return out;
  }
  std::string Column(const std::string& sql) { return Column(engine(), sql); }
  std::string MemberColumn(const std::string& sql) { return Column(member(), sql); }
  // A column of a table's rows as "a|b|c"; "-" for null.
  static std::string Cells(const CSqlTable& t, const char* column) {
    std::string out;
    const int c = t.FindColumn(column);
    if (c < 0) return "<no column>";
    for (int r = 0; r < t.GetNbRows(); ++r)
      out += (r ? "|" : "") + (t.IsNullAt(c, r) ? std::string("-") : std::string(t.GetStringAt(c, r).str()));
    return out;
  }

 private:
  LocalDatabase m_db;
  MariaDbSettings m_settings;
  std::unique_ptr<CBase> m_base;
  std::unique_ptr<TempDir> m_memberDir;
  sqlite3* m_memberSqlite = nullptr;
  std::unique_ptr<MariaDbDatabase> m_memberMariaDb;
};
inline std::string W(const char* utf8) { return cp1252::FromUtf8(utf8); }

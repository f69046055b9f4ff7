// Fixing results into the database: the official results of every row in
// one transaction, a rank of one row, a row's best run as its total.
#include <map>
#include <memory>
#include <vector>

#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/DataFormat.h"
#include "results/SqlTableChrono.h"
#include "results/WriteBack.h"
#include "sql/SqlEngine.h"
#include "sql/SqlValues.h"

namespace {

// A cell as its storage text, "null" for a null cell or a missing column;
// a rank without a rank writes -1.
CString SqlCell(const CSqlTable& table, int column, int row) {
  if (column < 0 || table.IsNullAt(column, row)) return "null";
  CString text;
  table.ViewAt(column, row)->ToString(text);
  return text.IsEmpty() ? CString("null") : text;
}

CString QuotedText(const CSqlTable& table, int column, int row) {
  return column < 0 || table.IsNullAt(column, row) ? CString()
                                                   : SqlEscapeQuotes(table.GetStringAt(column, row));
}

// A cell's text as it stands, empty for a null cell or a missing column.
CString Plain(const CSqlTable& table, int column, int row) {
  return column < 0 || table.IsNullAt(column, row) ? CString() : table.GetStringAt(column, row);
}

// Runs a statement without the engine's error box.
bool ExecuteQuietly(CSqlEngine& engine, const CString& sql) {
  const bool show = engine.GetShowErrors();
  engine.SetShowErrors(false);
  const bool ok = engine.Execute(sql);
  engine.SetShowErrors(show);
  return ok;
}

CString WhereRow(const CSqlTable& table, const CString& evenement, int row) {
  return " Where Code_evenement = " + evenement + " And Code_coureur = '" +
         QuotedText(table, table.FindColumn("Code_coureur"), row) + "' ";
}


// The rows of the values table (the columns set, then the event and the
// competitor) as grouped updates: on a server each statement is a round
// trip, and a few hundred rows a statement are far fewer.
bool SendGrouped(CSqlEngine& engine, const std::vector<CString>& names, const CSqlTable& values) {
  const int set = static_cast<int>(names.size()) - 2;
  CString literal;
  std::map<CString, std::unique_ptr<CompetitorUpdate>> byEvent;
  for (int r = 0; r < values.GetNbRows(); ++r) {
    values.GetValueAt(set, r)->FormatSql(literal);
    std::unique_ptr<CompetitorUpdate>& update = byEvent[literal];
    if (!update)
      update = std::make_unique<CompetitorUpdate>(
          "Resultat", std::vector<CString>(names.begin(), names.begin() + set), "Code_evenement = " + literal);
    std::vector<CString> cells(set);
    for (int c = 0; c < set; ++c) values.GetValueAt(c, r)->FormatSql(cells[c]);
    update->Add(values.GetStringAt(set + 1, r), std::move(cells));
  }
  for (const auto& [event, update] : byEvent)
    if (!update->Writes(&engine).Run(&engine)) return false;
  return true;
}

}  // namespace

bool CSqlTableChrono::FixClt(int row, int value, const char* column) {
  CSqlEngine* engine = m_base ? m_base->GetEngine() : nullptr;
  if (!engine || row < 0 || row >= GetNbRows()) return false;
  return ExecuteQuietly(*engine, "Update Resultat Set " + CString(column) + " = " +
                                     FormatInt("%-d", value) +
                                     WhereRow(*this, GetString("Code_evenement", row), row));
}

bool CSqlTableChrono::FixBestTimeToTotal(int row) {
  CSqlEngine* engine = m_base ? m_base->GetEngine() : nullptr;
  if (!engine || row < 0 || row >= GetNbRows()) return false;
  const int pts = FindColumn("@BEST_TIME_PTS");
  CString sql = "Update Resultat Set Clt = " + SqlCell(*this, FindColumn("@BEST_TIME_CLT"), row) +
                ",Cltc = " + SqlCell(*this, FindColumn("@BEST_TIME_CLTC"), row) +
                ",Tps = " + SqlCell(*this, FindColumn("@BEST_TIME"), row) +
                (pts < 0 || IsNullAt(pts, row) ? CString(",Pts = null")
                                               : ",Pts = " + SqlCell(*this, pts, row));
  return ExecuteQuietly(*engine, sql + WhereRow(*this, GetString("Code_evenement", row), row));
}

bool CSqlTableChrono::FixOfficiel() {
  m_fixError.Empty();
  CSqlEngine* engine = m_base ? m_base->GetEngine() : nullptr;
  if (!engine) return false;
  // Ranks of a table that did not load would overwrite the stored ones.
  if (m_loadFailed) {
    m_fixError = "Fixation des résultats impossible : les résultats n'ont pas pu être lus, rien n'a été écrit !"_w;
    AddLoadMessage(m_fixError);
    return false;
  }
  SortByTps(-1);
  const CString activite = GetActivite();
  const CString discipline = GetDiscipline();
  CSqlTable* evenementTable = m_base->GetTable("Evenement");
  const CSqlRecord* evenement = evenementTable ? &evenementTable->GetRecord() : nullptr;
  bool ranks = !(evenement && RecordText(*evenement, "Code_comite") == "FIS" && activite != "ALP");
  if (activite == "CN" && discipline.Left(3) != "MAS" && discipline.Left(1) != "S") {
    ranks = true;
    ComputeCnFondTime();
  }
  CSqlTable* resultat = m_base->GetTable("Resultat");
  const bool best = FindColumn("@BEST_TIME") >= 0 && resultat && resultat->FindColumn("Tps_best") >= 0;
  const CString code = evenement ? RecordText(*evenement, "Code") : CString();
  const int runs = GetNbManches();
  const bool saut = activite == "SAUT" || (activite == "CN" && discipline == "S");
  const bool poursuite = discipline == "POURS" && (activite == "FOND" || activite == "ROL");
  // A database whose stored penalty is an integer gets the runs' penalties
  // added up: the joined text would be refused there.
  bool penaltyNumber = false;
  if (resultat) {
    const int c = resultat->FindColumn("Penalite");
    penaltyNumber = c >= 0 && resultat->GetColumn(c)->GetValue()->IsNumeric();
  }

  // Columns looked up once for every row.
  const int clt = FindColumn("Clt"), cltc = FindColumn("Cltc"), pts = FindColumn("Pts"),
            pts2 = FindColumn("Pts2"), note = FindColumn("Note"), tps = FindColumn("Tps"),
            tpsChrono = FindColumn("Tps_chrono"), medaille = FindColumn("Medaille"),
            bestTime = FindColumn("@BEST_TIME"), bestClt = FindColumn("@BEST_TIME_CLT"),
            bestCltc = FindColumn("@BEST_TIME_CLTC"), bestPts = FindColumn("@BEST_TIME_PTS"),
            bestMedaille = FindColumn("@BEST_TIME_MEDAILLE");
  std::vector<int> penalites;
  for (int n = 1; n <= runs; ++n) penalites.push_back(FindColumn("Penalite" + FormatInt("%-d", n)));

  // One statement prepared once, bound row by row: its marks and the
  // columns of the values table go in the same order.
  CString sql = "Update Resultat Set ";
  CSqlTable values("Fixation");
  std::vector<CString> names;  // the columns set, in the marks' order
  auto mark = [&](const char* assignment, const char* name, CSqlData* value) {
    sql += assignment;
    names.push_back(name);
    values.AddColumn(new CSqlField(value, FormatInt("V%-d", values.GetNbColumns())));
  };
  if (ranks) {
    mark("Clt = ?", "Clt", new CSqlLong);
    mark(", Cltc = ?, ", "Cltc", new CSqlLong);
  }
  mark("Pts = ?", "Pts", new CSqlText(0));
  if (saut) mark(", PtsClt = ?", "PtsClt", new CSqlText(0));
  // Times held as integers travel as integers, not as their texts.
  auto timeValue = [&](int column) -> CSqlData* {
    if (column >= 0 && GetColumn(column)->GetValue()->GetType() == SqlTypeLong) return new CSqlLong;
    return new CSqlText(0);
  };
  mark(",Tps=?", "Tps", timeValue(tps));
  mark(",Tps_chrono=?", "Tps_chrono", timeValue(tpsChrono));
  mark(",Medaille=?", "Medaille", new CSqlText(0));
  if (best) {
    mark(",Tps_best=?", "Tps_best", timeValue(bestTime));
    mark(",Clt_best=?", "Clt_best", new CSqlLong);
    mark(",Cltc_best=?", "Cltc_best", new CSqlLong);
    mark(",Pts_best=?", "Pts_best", new CSqlText(0));
  }
  mark(" ,Penalite=?", "Penalite", penaltyNumber ? static_cast<CSqlData*>(new CSqlLong) : new CSqlText(0));
  mark(" Where Code_evenement = ?", "Code_evenement", new CSqlText(0));
  mark(" And Code_coureur = ?", "Code_coureur", new CSqlText(0));

  const int coureur = FindColumn("Code_coureur");
  values.GetRows().Reserve(GetNbRows());
  CSqlRecord& record = values.GetRecord();
  // A "null" cell text is a null, as it was in the statement's text.
  auto text = [&](int field, const CString& cell) {
    if (cell == "null")
      record.GetValueAt(field)->SetNull(true);
    else
      record.GetValueAt(field)->Set(cell);
  };
  // An empty text is a value (''), as it was between the statement's quotes.
  auto quoted = [&](int field, const CString& cell) {
    record.GetValueAt(field)->Set(cell);
    record.GetValueAt(field)->SetNull(false);
  };
  auto timeCell = [&](int field, int column, int row) {
    if (record.GetValueAt(field)->GetType() != SqlTypeLong)
      text(field, SqlCell(*this, column, row));
    else if (column >= 0 && !IsNullAt(column, row))
      record.GetValueAt(field)->Set(static_cast<int32_t>(GetLongAt(column, row)));
  };
  auto rank = [&](int field, int column, int row) {
    if (column < 0 || IsNullAt(column, row))
      record.GetValueAt(field)->Set(static_cast<int32_t>(-1));
    else
      record.GetValueAt(field)->Set(static_cast<int32_t>(GetLongAt(column, row)));
  };
  for (int row = 0; row < GetNbRows(); ++row) {
    record.SetNullAll(true);
    int field = 0;
    if (ranks) {
      rank(field++, clt, row);
      rank(field++, cltc, row);
    }
    CString p = "null", q = "null";
    if (saut) {
      if (note >= 0 && !IsNullAt(note, row)) p = SqlCell(*this, note, row);
      if (pts >= 0 && !IsNullAt(pts, row)) q = SqlCell(*this, pts, row);
    } else if (poursuite) {
      if (pts2 >= 0 && !IsNullAt(pts2, row)) p = SqlCell(*this, pts2, row);
    } else if (pts >= 0 && !IsNullAt(pts, row)) {
      p = SqlCell(*this, pts, row);
    }
    text(field++, p);
    if (saut) text(field++, q);
    timeCell(field++, tps, row);
    timeCell(field++, tpsChrono, row);
    quoted(field++, Plain(*this, best ? bestMedaille : medaille, row));
    if (best) {
      timeCell(field++, bestTime, row);
      rank(field++, bestClt, row);
      rank(field++, bestCltc, row);
      text(field++, bestPts < 0 || IsNullAt(bestPts, row) ? CString("null")
                                                           : FormatDouble("%-lf", GetDoubleAt(bestPts, row)));
    }
    if (penaltyNumber) {
      int64_t sum = 0;
      bool any = false;
      for (int c : penalites) {
        if (c < 0 || IsNullAt(c, row)) continue;
        sum += GetLongAt(c, row);
        any = true;
      }
      if (any) record.GetValueAt(field)->Set(static_cast<int32_t>(sum));
      ++field;
    } else {
      CString joined;
      for (size_t i = 0; i < penalites.size(); ++i) {
        CString t = Plain(*this, penalites[i], row);
        t.TrimRight();
        if (i) joined += "/";
        joined += t;
      }
      quoted(field++, joined);
    }
    record.GetValueAt(field++)->Set(code);
    quoted(field++, Plain(*this, coureur, row));
    values.AddRow(&record);
  }

  // One transaction for every row: a statement refused takes the others
  // back with it, so the database never holds half the official results.
  engine->ClearErrorText();
  if (!engine->Begin()) {
    m_fixError = "Fixation des résultats impossible : "_w + engine->GetErrorText();
    AddLoadMessage(m_fixError);
    return false;
  }
  const bool show = engine->GetShowErrors();
  engine->SetShowErrors(false);
  const bool written = engine->GetKind() == SqlEngineSqlite ? engine->ExecuteRows(sql, &values)
                                                            : SendGrouped(*engine, names, values);
  engine->SetShowErrors(show);
  if (!written) {
    const CString error = engine->GetErrorText();
    engine->Rollback();
    m_fixError = "Fixation des résultats annulée, rien n'a été écrit : "_w + error;
    AddLoadMessage(m_fixError);
    return false;
  }
  if (!engine->Commit()) {
    const CString error = engine->GetErrorText();
    engine->Rollback();
    m_fixError = "Fixation des résultats annulée, rien n'a été écrit : "_w + error;
    AddLoadMessage(m_fixError);
    return false;
  }
  return true;
}

// Fixing results into the database: the official results of every row in
// one transaction, a rank of one row, a row's best run as its total.
#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/DataFormat.h"
#include "results/SqlTableChrono.h"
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

CString RankCell(const CSqlTable& table, int column, int row) {
  if (column < 0 || table.IsNullAt(column, row)) return "-1";
  return FormatInt("%-d", table.GetLongAt(column, row));
}

CString QuotedText(const CSqlTable& table, int column, int row) {
  return column < 0 || table.IsNullAt(column, row) ? CString()
                                                   : SqlEscapeQuotes(table.GetStringAt(column, row));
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
  CSqlEngine* engine = m_base ? m_base->GetEngine() : nullptr;
  if (!engine) return false;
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

  // One transaction for every row: a statement refused takes the others
  // back with it, so the database never holds half the official results.
  engine->ClearErrorText();
  if (!engine->Begin()) {
    AddLoadMessage("Fixation des résultats impossible : "_w + engine->GetErrorText());
    return false;
  }
  int written = 0;
  for (int row = 0; row < GetNbRows(); ++row) {
    CString sql = "Update Resultat Set ";
    if (ranks) sql += "Clt = " + RankCell(*this, clt, row) + ", Cltc = " + RankCell(*this, cltc, row) + ", ";
    CString p, q;
    if (saut) {
      if (note >= 0 && !IsNullAt(note, row)) p = SqlCell(*this, note, row);
      if (pts >= 0 && !IsNullAt(pts, row)) q = SqlCell(*this, pts, row);
    } else if (poursuite) {
      if (pts2 >= 0 && !IsNullAt(pts2, row)) p = SqlCell(*this, pts2, row);
    } else if (pts >= 0 && !IsNullAt(pts, row)) {
      p = SqlCell(*this, pts, row);
    }
    sql += p.IsEmpty() ? CString("Pts = null") : "Pts = " + p;
    if (saut) sql += q.IsEmpty() ? CString(", PtsClt = null") : ", PtsClt = " + q;
    sql += ",Tps=" + SqlCell(*this, tps, row) + ",Tps_chrono=" + SqlCell(*this, tpsChrono, row);
    if (best) {
      sql += ",Medaille='" + QuotedText(*this, bestMedaille, row) + "',Tps_best=" +
             SqlCell(*this, bestTime, row) + ",Clt_best=" + RankCell(*this, bestClt, row) +
             ",Cltc_best=" + RankCell(*this, bestCltc, row) + ",Pts_best=" +
             (bestPts < 0 || IsNullAt(bestPts, row)
                  ? CString("null")
                  : FormatDouble("%-lf", GetDoubleAt(bestPts, row))) +
             " ";
    } else {
      sql += ",Medaille='" + QuotedText(*this, medaille, row) + "' ";
    }
    if (penaltyNumber) {
      int64_t sum = 0;
      bool any = false;
      for (int c : penalites) {
        if (c < 0 || IsNullAt(c, row)) continue;
        sum += GetLongAt(c, row);
        any = true;
      }
      sql += ",Penalite=" + (any ? FormatInt("%-d", static_cast<int32_t>(sum)) : CString("null")) + " ";
    } else {
      CString joined;
      for (size_t i = 0; i < penalites.size(); ++i) {
        CString text = QuotedText(*this, penalites[i], row);
        text.TrimRight();
        if (i) joined += "/";
        joined += text;
      }
      sql += ",Penalite='" + joined + "' ";
    }
    sql += WhereRow(*this, code, row);
    if (!ExecuteQuietly(*engine, sql)) {
      const CString error = engine->GetErrorText();
      engine->Rollback();
      AddLoadMessage("Fixation des résultats annulée, rien n'a été écrit : "_w + error);
      return false;
    }
    ++written;
  }
  if (written != GetNbRows() || !engine->Commit()) {
    const CString error = engine->GetErrorText();
    engine->Rollback();
    AddLoadMessage("Fixation des résultats annulée, rien n'a été écrit : "_w + error);
    return false;
  }
  return true;
}

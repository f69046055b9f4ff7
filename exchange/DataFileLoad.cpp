#include "exchange/DataFileLoad.h"

#include <memory>

#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/DataFormat.h"
#include "platform/Files.h"
#include "platform/cp1252.h"
#include "sql/SqlColumnText.h"
#include "sql/SqlEngine.h"
#include "sql/SqlNumeric.h"
#include "sql/SqlRecord.h"
#include "sql/SqlTable.h"
#include "transfer/TransferFile.h"

// The database's own synchronisation is kept: a load said done survives a
// power cut. It is written once, at its commit.
ImportTransaction::ImportTransaction(CSqlEngine* engine) : m_engine(engine) {
  if (!m_engine || m_engine->GetTransactionCount() != 0) return;
  m_own = m_engine->Begin();
}

ImportTransaction::~ImportTransaction() {
  if (!m_done) Finish(false);
}

bool ImportTransaction::Commit() {
  if (m_done) return true;
  m_done = true;
  if (!m_own) return true;
  const bool ok = m_engine->Commit();
  if (!ok) m_engine->Rollback();
  Finish(ok);
  return ok;
}

void ImportTransaction::Finish(bool committed) {
  m_done = true;
  if (!m_engine) return;
  // A transaction the database ended is undone too: the engine then knows it is over.
  if (m_own && !committed && (m_engine->GetTransactionCount() > 0 || m_engine->IsTransactionLost()))
    m_engine->Rollback();
}

void FlushLoadedTable(CSqlEngine* engine, const char* table) {
  if (!engine || engine->GetTransactionCount() != 0) return;
  CQuietEngine quiet(engine);
  // A refused flush is no failure of the load: its text must not stay as
  // the engine's error after a load that succeeded.
  const CString before = engine->GetErrorText();
  if (!engine->FlushTable(table)) engine->SetErrorText(before);
}

int FindColumnNoCase(const CSqlTable& table, const char* name) {
  const int exact = table.FindColumn(name);
  if (exact >= 0) return exact;
  for (int c = 0; c < table.GetNbColumns(); ++c)
    if (table.GetColumnNameAt(c).CompareNoCase(name) == 0) return c;
  return -1;
}

namespace {
// The first refusal, worded when it is taken: only the reader knows the line.
struct Refused {
  bool noted = false;
  CString column, text;
  int capacity = 0;  // of a text column the text was too long for
};
thread_local Refused tRefused;
}  // namespace

void NoteRefusedValue(const CSqlField& column, const char* text) {
  if (tRefused.noted) return;
  const bool tooLong = FitOfColumnText(column, text) == ColumnTextFit::TooLong;
  tRefused = {true, column.GetName(), text ? text : "", tooLong ? TextColumnCapacity(column) : 0};
}

void NoteRefusedNumber(const char* column, const char* text) {
  if (tRefused.noted) return;
  tRefused = {true, column ? column : "", text ? text : "", 0};
}

bool CImportation::TakeRefusedValue(CString& reason, const char* row) {
  if (!tRefused.noted) return false;
  const Refused& r = tRefused;
  reason = r.capacity > 0 ? TooLongRefusal(nullptr, r.column, r.capacity, r.text, row)
                          : RefusedNumber(r.column, r.text, row);
  tRefused = Refused{};
  return true;
}

void PutChecked(CSqlField& field, const char* text) {
  if (!field.SetChecked(text)) NoteRefusedValue(field, text);
}

void PutText(CSqlTable& table, const char* column, const char* text) {
  PutTextAt(table, FindColumnNoCase(table, column), text);
}

void PutTextAt(CSqlTable& table, int column, const char* text) {
  if (column >= 0) PutChecked(*table.GetRecord().GetField(column), text);
}

void PutFields(CSqlTable& table, const std::vector<CString>& fields, size_t first) {
  CSqlRecord& record = table.GetRecord();
  record.SetNullAll(true);
  for (size_t i = first; i < fields.size() && i - first < static_cast<size_t>(record.GetFieldCount()); ++i)
    PutChecked(*record.GetField(static_cast<int>(i - first)), fields[i]);
}

std::map<int, ClubData> ReadClubs(CBase* base) {
  std::map<int, ClubData> clubs;
  std::unique_ptr<CSqlTable> table(NewRowsOf(base, "Club"));
  if (!table) return clubs;
  base->GetEngine()->SelectInto(table.get(), "Select * From Club");
  const int matric = FindColumnNoCase(*table, "Matric");
  const int comite = FindColumnNoCase(*table, "Code_comite");
  const int nom = FindColumnNoCase(*table, "Nom_reduit");
  if (matric < 0) return clubs;
  for (int r = 0; r < table->GetNbRows(); ++r) {
    const int32_t number = table->GetLongAt(matric, r);
    ClubData& club = clubs[number];
    club.comite = comite >= 0 ? table->GetStringAt(comite, r) : CString();
    club.club = nom >= 0 ? table->GetStringAt(nom, r) : CString();
    club.matric.Format("%d", number);
  }
  return clubs;
}

CSqlTable* NewRowsOf(CBase* base, const char* name) {
  CSqlTable* table = base ? base->GetTable(name) : nullptr;
  return table ? new CSqlTable(*table, false) : nullptr;
}

bool CImportation::DataFilePath(const char* name, CString& path) {
  const CString file(name ? name : "");
  if (m_fileName.IsEmpty()) {
    path = file;
    return true;
  }
  // Names come from the files read: never a folder of their own, nor a way out of theirs.
  if (!IsBaseFileName(file)) {
    LogSectionError("Nom de fichier refusé : "_w + file + " (un nom de fichier sans dossier est attendu) !");
    return false;
  }
  path = GetDriveAndDir(m_fileName) + file;
  return true;
}

bool CImportation::WriteFailed(const CString& what) {
  CSqlEngine* engine = m_base ? m_base->GetEngine() : nullptr;
  CString line = what + " : l'écriture dans la base a échoué, le chargement est annulé"_w;
  if (engine && !engine->GetErrorText().IsEmpty()) line += " (" + engine->GetErrorText() + ")";
  LogSectionError(line + " !");
  return false;
}

bool CImportation::LoadDataFile(const CString& path, DataFileLoad& load) {
  load.lines = 0;
  if (load.absentIsDone && !Files::FileExists(path)) return true;
  if (!load.title.IsEmpty()) LogMessage(load.title);
  CStdioFile file;
  if (!file.Open(path, CFile::modeRead | CFile::typeText)) {
    LogSectionError("Le fichier " + path + " ne peut pas être ouvert ! "_w);
    return false;
  }
  CSqlEngine* engine = m_base ? m_base->GetEngine() : nullptr;
  if (!engine) return WriteFailed(path);
  engine->ClearErrorText();
  // A failed statement is reported in the job's window, with the engine's text.
  CQuietEngine quiet(engine);
  // The old rows go only together with the new ones coming in.
  ImportTransaction transaction(engine);
  // The old rows go at the first line read: a file without one keeps them,
  // inside a transaction of the caller's too.
  if (!load.deleteSql.IsEmpty() && !load.deleteLine.IsEmpty()) LogMessage(load.deleteLine);
  auto deleteOld = [&] { return load.deleteSql.IsEmpty() || engine->Execute(load.deleteSql); };
  const CString prefix = load.label + path;
  LogMessage(prefix + " Ligne 1");
  auto progress = [&](int line) {
    if (!m_progress) return;
    CString text = prefix;
    text.AppendFormat(" Ligne %-d", line);
    m_progress->SetLastLine(text);
  };
  std::vector<CString> fields;
  CString line, refused;
  TakeRefusedValue(refused);
  int number = 0, used = 0;
  while (file.ReadString(line)) {
    ++number;
    line.TrimRight();
    if (number > load.skipLines && !line.IsEmpty()) {
      SplitFields(line, fields, load.separator);
      // A line cut short is passed over, and said; a value its column
      // refuses refuses the file.
      if (fields.size() < load.minFields) {
        LogError(FormatInt("Ligne %-d ignorée : "_w, number) +
                 FormatInt("%-d champs pour ", static_cast<int>(fields.size())) +
                 FormatInt("%-d attendus dans ", static_cast<int>(load.minFields)) + path + " !");
        // The progress moves on in a line of its own, below the one said.
        LogMessage(prefix + FormatInt(" Ligne %-d", number));
      } else {
        if (used == 0 && !deleteOld()) return WriteFailed(path);
        load.fill(fields);
        ++used;
        if (TakeRefusedValue(refused, FormatInt("%-d de ", number) + path)) {
          LogSectionError(refused);
          return false;
        }
      }
    }
    if (load.batch > 0 && number % load.batch == 0) {
      progress(number);
      if (!load.write()) return WriteFailed(path);
    }
  }
  file.Close();
  // An empty file is as an absent one: the rows stay as they were.
  if (used == 0) {
    if (load.absentIsDone) {
      LogMessage("Le fichier " + path + " ne contient aucune ligne : rien n'a été changé."_w);
      return true;
    }
    LogSectionError("Le fichier " + path + " ne contient aucune ligne : rien n'a été chargé !"_w);
    return false;
  }
  load.lines = number;
  if (!load.write()) return WriteFailed(path);
  progress(number);
  if (load.finish && !load.finish()) return WriteFailed(path);
  if (!transaction.Commit()) return WriteFailed(path);
  return true;
}

/*
 * Keeps the progress lines of an import or export job, makes the local engine current while the
 * job lives, and routes an XML file to its importer by its root element. Messages pass through
 * LogMessage to CJobProgress, which stores each line, echoes it to standard error and hands it to
 * the view if one is set. RefusedValue and RefusedNumber only build a text, which the caller has
 * to log. The job's destructor restores the previous engine, then ends the progress.
 */
#include "exchange/Echange.h"

#include <cstdio>
#include <cstdlib>

#include "frame/Base.h"
#include "platform/Files.h"
#include "platform/Utf8Text.h"
#include "platform/cp1252.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlColumnText.h"
#include "sql/SqlEngine.h"
#include "sql/SqlField.h"
#include "sql/registry/SqlDriver.h"

void CJobProgress::AddLine(const CString& text, uint32_t textColour, uint32_t background) {
  m_lines.push_back({text, textColour, background});
  std::fprintf(stderr, "%s\n", cp1252::ToUtf8(text.str()).c_str());
  if (m_view) m_view->AddLine(m_lines.back());
}

// The last line keeps its colours and its old text is lost, so after an error a caller adds a
// fresh line before it reports progress again. Nothing is echoed to standard error here.
void CJobProgress::SetLastLine(const CString& text) {
  if (m_lines.empty()) return;
  m_lines.back().text = text;
  if (m_view) m_view->SetLastLine(m_lines.back());
}

void CJobProgress::SetFinished(bool finished) {
  m_finished = finished;
  if (finished && m_view) {
    m_view->Finished();
    // Once released, the view cannot be told twice; lines added later still reach the list and
    // standard error.
    m_view.reset();
  }
}

// The earlier setting is remembered rather than assumed on, so an inner guard that ends first
// leaves the errors hidden for the outer one.
CQuietEngine::CQuietEngine(CSqlEngine* engine) : m_engine(engine), m_shown(engine && engine->GetShowErrors()) {
  if (m_engine) m_engine->SetShowErrors(false);
}
CQuietEngine::~CQuietEngine() {
  if (m_engine) m_engine->SetShowErrors(m_shown);
}

CEchange::CEchange(HWND parent, CBase* base) : m_parent(parent), m_base(base) {
  if (!m_base || !m_base->GetDriver()) return;
  CSqlDriver* driver = m_base->GetDriver();
  // The current engine must be noted before it is replaced, or the destructor would restore the
  // local one.
  driver->SetPreviousEngine(driver->GetCurrentEngine());
  driver->SetCurrentEngine(driver->GetLocalEngine());
  m_switched = true;
}

CEchange::~CEchange() {
  delete m_results;
  // m_switched is set only when the base and its driver exist, so neither is tested again; the
  // base must outlive the job.
  if (m_switched) m_base->GetDriver()->RestorePreviousEngine();
  if (m_progress) m_progress->SetFinished(true);
}

bool CEchange::OpenProgress(const char* title) {
  if (m_progress) return false;
  m_progress = std::make_unique<CJobProgress>(title);
  if (m_viewMaker) m_progress->SetView(m_viewMaker(m_parent, CString(title ? title : "")));
  return true;
}

void CEchange::LogMessage(const char* text, uint32_t textColour, uint32_t background) {
  if (m_progress) m_progress->AddLine(CString(text ? text : ""), textColour, background);
}
void CEchange::LogError(const char* text) { LogMessage(text, kErrorText, kErrorBackground); }
void CEchange::LogSuccess(const char* text) { LogMessage(text, kSuccessText, kSuccessBackground); }

namespace {
CString Repaired(const CString& utf8) {
  CString out;
  RepairUtf8Text(utf8, out);
  return out;
}
}  // namespace

CString CEchange::GetXmlTextRaw(const XmlElement* item) { return item ? item->GetElementName() : CString(); }
CString CEchange::GetXmlText(const XmlElement* item) { return item ? Repaired(item->GetElementName()) : CString(); }
// For an attribute GetElementName gives the value; its name comes from GetName, as in
// GetXmlVariableName.
CString CEchange::GetXmlText(const XmlVariable* item) { return item ? Repaired(item->GetElementName()) : CString(); }
CString CEchange::GetXmlText(const XmlContent* item) { return item ? Repaired(item->GetElementName()) : CString(); }
CString CEchange::GetXmlVariableName(const XmlVariable* item) { return item ? Repaired(item->GetName()) : CString(); }
CString CEchange::GetXmlContentText(const XmlElement* element) {
  return element ? GetXmlText(element->GetContent(0)) : CString();
}
CString CEchange::GetXmlText(const char* utf8) { return Repaired(utf8); }

// Both ends are held to 2147483647 in size, so the result can be negated without overflow: "12abc"
// gives 12, "99999999999" gives 2147483647 and "-2147483648" gives -2147483647.
int LeadingInt(const char* text) {
  long v = std::strtol(text ? text : "", nullptr, 10);
  if (v > 2147483647L) return 2147483647;
  if (v < -2147483647L) return -2147483647;
  return static_cast<int>(v);
}

CImportation::~CImportation() = default;

void CImportation::LogSectionError(const char* message) {
  CString line(message ? message : "");
  line += " : Erreur Section ";
  line.AppendFormat("[%d] ", m_section);
  line += " Ligne ";
  line.AppendFormat("%d ", m_lineCounter);
  line += "Fichier ";
  line += m_fileName;
  // Only errors logged through here are counted; a plain LogError leaves the count alone.
  ++m_errorCount;
  LogError(line);
}

void CImportation::LogRefused() {
  LogError("Importation annulée : la base est restée comme avant l'importation."_w);
}

CString CImportation::RefusedNumber(const char* column, const char* text, const char* row) {
  CString reason = CString("Valeur refusée pour "_w) + (column ? column : "") + " : \"" + (text ? text : "") +
                   "\" n'est pas un nombre de la colonne (ou ne tient pas dans son type)"_w;
  // An empty row counts as none, which is what PutRecordText passes when the record holds no code.
  if (row && *row) reason += CString(", ligne ") + row;
  return reason + " !";
}

CString CImportation::RefusedValue(const CSqlField& column, const char* text, const char* row) {
  // The fit is worked out again from the text, so the caller must pass the very text that was
  // refused.
  if (FitOfColumnText(column, text) == ColumnTextFit::TooLong)
    return TooLongRefusal(nullptr, column.GetName(), TextColumnCapacity(column), text, row);
  return RefusedNumber(column.GetName(), text, row);
}

CString CImportation::PutRecordText(CSqlRecord& record, const char* column, const char* text) {
  const int c = record.Find(column);
  // A column the record lacks counts as taken, so an empty answer does not prove that the text was
  // stored.
  if (c < 0 || record.GetField(c)->SetChecked(text)) return CString();
  const int code = record.Find("Code_coureur");
  return RefusedValue(*record.GetField(c), text,
                      code >= 0 && !record.IsNullAt(code) ? "Code_coureur = " + record.GetStringAt(code) : CString());
}

bool CImportation::ImportXml(const char* path) {
  SetFileName(path);
  OpenProgress("Importation XML en cours ...");
  LogMessage("Importation XML en cours ...");
  LogMessage("");
  // A missing file is a failure, not a document of an unknown kind.
  if (!path || !Files::FileExists(path)) {
    LogError(CString("Le fichier d'Importation ") + (path ? path : "") + " ne peut pas être ouvert !"_w);
    return false;
  }
  XmlDocument document;
  // The filter has to be set before Load, which builds the lists ImportFisresults reads as flat
  // nodes.
  document.SetFlatLists(&CImportation::IsFisResultsList);
  document.Load(path);
  XmlElement* root = document.GetRootElement();
  if (!root) {
    LogMessage("**** ERREUR LECTURE XML ELEMENT ROOT NULL ****");
    if (!document.GetError().IsEmpty()) LogError(document.GetError());
    return false;
  }
  const CString name = GetXmlTextRaw(root);
  // Kept apart from ok: a known document whose import failed returns false without the "non prise
  // en compte" line.
  bool known = true;
  bool ok = false;
  if (name.CompareNoCase("Fisresults") == 0) {
    ok = ImportFisresults(root);
  } else if (name.CompareNoCase("VSN_LISTE") == 0) {
    ok = ImportXmlListe(root);
  } else if (name.CompareNoCase("kle_competition") == 0) {
    ok = ImportKleCompetition(root);
  } else {
    known = false;
  }
  // A document of no kind the system reads has imported nothing.
  if (!known) {
    LogMessage("");
    LogError("Importation XML non prise en compte ...");
    return false;
  }
  if (ok) {
    LogMessage("");
    LogSuccess("Importation XML terminée ..."_w);
  }
  return ok;
}

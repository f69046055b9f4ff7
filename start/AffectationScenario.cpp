// The draw scenarios of the bib assignment: step files (checked first, then
// run as one transaction) and Lua scripts, listed per activity under the
// program folder's "Scenario\".
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unordered_map>

#include "frame/ActivityCodes.h"
#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "frame/SqlIniFile.h"
#include "lua/LuaMachine.h"
#include "lua/LuaReport.h"
#include "platform/DataFormat.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/UserInterface.h"
#include "platform/cp1252.h"
#include "platform/window/Menu.h"
#include "results/WriteBack.h"
#include "sql/SqlFilter.h"
#include "sql/SqlEngine.h"
#include "sql/registry/SqlDriver.h"
#include "start/AffectationDossard.h"

namespace {

// Blanks around a cell are cut here, so the emptiness tests and comparisons of the steps see the
// bare text.
CString Cell(const CSqlTable& steps, int row, int column) {
  CString text = GetTableCellText("", steps, row, column);
  text.Trim();
  return text;
}

CString Upper(CString text) {
  text.Trim();
  text.MakeUpper();
  return text;
}

// The largest number of a "TIRAGE" step: the bibs it leaves free before
// the draw's first.
constexpr int kMaxDrawNumber = 9999;

// True when the number of a "TIRAGE" step counts bibs: empty (0) or digits.
bool IsBibCount(CString number) {
  number.Trim();
  if (number.GetLength() > 4) return false;
  for (int i = 0; i < number.GetLength(); ++i)
    if (number[i] < '0' || number[i] > '9') return false;
  return std::atoi(number) <= kMaxDrawNumber;
}

// The step file read as its steps will run (the lines of the "Action" block
// of section "Scenario"): false, with what makes it unfit and where, when a
// run of it would do other than its lines say.
bool CheckStepFile(const CString& path, CString& error) {
  CString name(path);
  if (const int slash = name.ReverseFind('\\'); slash >= 0) name = name.Mid(slash + 1);
  // Builds the message for the user and returns false, so a check can end with `return
  // refuse(...)`. A line of 0 means the fault concerns the whole file and leaves the line number
  // out; other callers pass the index plus 1, since lines are counted from 1.
  auto refuse = [&](int line, const CString& why, const CString& text = CString()) {
    error = "Scénario refusé : "_w + name + (line > 0 ? FormatInt(", ligne %-d", line) : CString()) + " : " + why +
            (text.IsEmpty() ? CString() : "\n" + text) + "\nRien n'a été modifié."_w;
    return false;
  };
  std::ifstream in(Paths::ForReading(path), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that could not be opened leaves the stream failed without end of file, which is told
  // apart here from a file that is merely empty.
  if (!in.good() && !in.eof()) return refuse(0, "le fichier ne peut pas être lu"_w);
  // The cast matters: accented letters have codes above 0x7F and would be negative as a signed
  // char, so they would be taken for control characters.
  for (const char c : bytes)
    if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r')
      return refuse(0, "le fichier n'est pas un texte");
  // The lines as the INI store reads them for the run: the same section
  // lines, the byte-order mark left out.
  const std::vector<CString> read = IniDocument::Open(path)->GetLines();
  CStringArray lines;
  for (const CString& line : read) lines.Add(line);
  CString section;
  for (int i = 0; i < lines.GetSize(); ++i) {
    CString l = lines[i];
    l.Trim(" \t\r");
    if (l.Left(1) == "[") {
      // A section line that cannot be read ends the current section, so the keys below it are not
      // taken for those of [Scenario].
      if (!ReadIniSectionLine(l, section)) section.Empty();
      continue;
    }
    const int equal = l.Find('=');
    if (l.Left(1) == ";" || equal < 0 || section.CompareNoCase("Scenario") != 0) continue;
    CString key = l.Left(equal), rest = l.Mid(equal + 1);
    key.Trim();
    // Only the first "Action" key of a [Scenario] section is judged: from here on, each path
    // returns, with the block accepted or refused.
    if (key.CompareNoCase("Action") != 0) continue;
    if (rest.Left(1) != "{") return refuse(i + 1, "\"Action\" n'ouvre pas de bloc \"{\"", l);
    CString after = rest.Mid(1);
    after.Trim();
    // Such a step would be cut by the block reading, and the next ones run without it.
    if (!after.IsEmpty()) return refuse(i + 1, "une étape suit \"Action={\""_w, l);
    for (int j = i + 1; j < lines.GetSize(); ++j) {
      CString step = lines[j];
      step.Trim(" \t\r");
      if (step.IsEmpty() || step.Left(1) == ";") continue;
      if (step.Left(1) == "}") return true;
      const int open = step.Find('=');
      // A new section or another "name={" before the closing brace means the block was left open;
      // leaving the loop leads to the refusal below, which names the line of the "Action" key and
      // not this one.
      if (step.Left(1) == "[" || (open >= 0 && step.Mid(open + 1, 1) == "{")) break;
      CStringArray fields;
      SplitString(step, fields, '|', true);
      CString command = fields.GetSize() ? fields[0] : CString();
      command.MakeUpper();
      // A TIRAGE step without a number field passes: RunIniScenario reads an empty number as 0.
      // The other commands are not judged here, as their conditions and sort lists can only be
      // tested against the loaded table.
      if (command == "TIRAGE" && fields.GetSize() > 1 && !IsBibCount(fields[1]))
        return refuse(j + 1, FormatInt("le nombre de TIRAGE n'est pas un nombre de dossards de 0 à %-d"_w,
                                       kMaxDrawNumber),
                      step);
    }
    return refuse(i + 1, "le bloc \"Action={\" n'est pas fermé par \"}\""_w, l);
  }
  return refuse(0, "pas de clé \"Action\" dans la section [Scenario]"_w);
}

}  // namespace

// The nordic activities share the single folder "NOR"; the others have one named by their code.
// The path has no closing backslash, so the patterns built on it must add their own.
CString CAffectationDossard::GetScenarioFolder() const {
  const CString activite = m_base ? m_base->GetCodeActivite() : CString();
  return GetAppFolder() + "Scenario\\" + (IsActiviteNordique(activite) ? CString("NOR") : activite);
}

CString CAffectationDossard::GetIniScenarioPattern() const { return GetScenarioFolder() + "\\Dossard\\*.ini"; }

CString CAffectationDossard::GetLuaScenarioPattern() const { return GetScenarioFolder() + "\\Dossard\\*.lua"; }

// Step files come first in the menu with the ids 1 to nInis, and the scripts follow. With 2 step
// files and 3 scripts the ids are 1-2 and 3-5, and a choice of 4 opens the script at row 4 - 2 - 1
// = 1. A step file is confirmed before it runs, "No" being the default button; a script starts at
// once.
void CAffectationDossard::RunScenarioMenu() {
  std::unique_ptr<CSqlTable> inis(ListFiles(GetIniScenarioPattern()));
  std::unique_ptr<CSqlTable> scripts(ListFiles(GetLuaScenarioPattern()));
  const int nInis = inis ? inis->GetNbRows() : 0, nScripts = scripts ? scripts->GetNbRows() : 0;
  CMenu menu;
  menu.CreatePopupMenu();
  std::vector<CString> titles;
  for (int i = 0; i < nInis; ++i) {
    CSqlIniFile file(inis->GetString("Path", i));
    titles.push_back(file.GetValue("Scenario", "Titre", ""));
    menu.AppendMenu(MF_STRING, static_cast<UINT_PTR>(i + 1), titles.back());
  }
  for (int i = 0; i < nScripts; ++i)
    menu.AppendMenu(MF_STRING, static_cast<UINT_PTR>(nInis + i + 1),
                    ReadFileHeaderComment(scripts->GetString("Path", i)));
  CRect button;
  if (m_btnScenario.m_hWnd) m_btnScenario.GetWindowRect(&button);
  // With TPM_RETURNCMD the chosen id comes back as the result instead of being sent as a command,
  // and 0 means the menu was closed without a choice. That is why the ids start at 1.
  const int chosen = static_cast<int>(
      menu.TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN, button.left, button.bottom, this));
  if (chosen >= 1 && chosen <= nInis) {
    if (ShowMessageBox("Confirmation du lancement du Scénario : "_w + titles[chosen - 1] + " ?",
                       "Information Scénario"_w, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES)
      RunIniScenarioFile(inis->GetString("Path", chosen - 1));
  } else if (chosen > nInis && chosen <= nInis + nScripts) {
    RunScript(scripts->GetString("Path", chosen - nInis - 1));
  }
}

// The file is judged as a whole before its "Action" block is read for the run, so an unfit file is
// refused while the tables and the database are still untouched.
bool CAffectationDossard::RunIniScenarioFile(const CString& path) {
  CString error;
  if (!CheckStepFile(path, error)) {
    ShowMessageBox(error, "Erreur", MB_OK | MB_ICONERROR);
    return false;
  }
  CSqlIniFile file(path);
  return RunIniScenario(file.GetValue("Scenario", "Action", ""));
}

// Runs the steps on the tables in memory while their database writes pile up in m_scenarioWrites,
// then sends these as one transaction. A step that fails and a refusal by the database end the
// same way: the saved bibs and list are put back and false is returned.
bool CAffectationDossard::RunIniScenario(const CString& action) {
  if (!m_resultat) return false;
  std::unique_ptr<CSqlTable> steps(ParseTableText(action));
  const int count = steps ? steps->GetNbRows() : 0;
  // Every condition and sort list is checked before any step runs.
  for (int r = 0; r < count; ++r) {
    const CString command = Upper(Cell(*steps, r, 0)), argument = Cell(*steps, r, 1);
    if (command == "FILTRE" && !argument.IsEmpty()) {
      // The selection is made only to learn whether the condition is valid and is then thrown
      // away. It is tried on the full cached table because ApplyScenarioFilter selects from that
      // one too, whatever filter came before.
      std::unique_ptr<CSqlTable> probe(m_resultat->Select(argument));
      if (!probe) {
        // A hostile file's condition may run for pages: its start is enough.
        const CString shown = argument.GetLength() > 200 ? argument.Left(200) + "..." : argument;
        const CString why = FilterNestingRefusal(argument);
        ShowMessageBox("Filtre invalide ! " + shown + (why.IsEmpty() ? CString() : "\n" + why) +
                           "\nRien n'a été modifié."_w,
                       "Erreur", MB_OK);
        return false;
      }
    } else if (command == "ORDRE" && !argument.IsEmpty()) {
      CStringArray keys;
      SplitString(argument, keys, ',', true);
      for (const CString& key : keys) {
        CString name = key;
        // A key is a column name, then perhaps a direction: "Rang DESC" gives the name "Rang" and
        // the direction "DESC". A key with no blank has an empty direction, which is accepted.
        const int blank = name.Find(' ');
        if (blank > 0) name = name.Left(blank);
        CString direction = key.Mid(name.GetLength());
        direction.Trim();
        direction.MakeUpper();
        if (m_resultat->FindColumn(name) < 0 || (!direction.IsEmpty() && direction != "ASC" && direction != "DESC")) {
          ShowMessageBox("Ordre invalide ! " + argument, "Erreur", MB_OK);
          return false;
        }
      }
    }
  }

  // What a stop puts back: the event's bibs, reserves and ranks, the list shown.
  struct Saved {
    CString dossard, reserve, rang;
  };
  // Keyed by competitor code and not by row number, since an ORDRE step may sort the cached table
  // and move its rows.
  std::unordered_map<std::string, Saved> saved;
  for (int r = 0; r < m_resultat->GetNbRows(); ++r)
    saved[m_resultat->GetString("Code_coureur", r).str()] = {m_resultat->GetString("Dossard", r),
                                                             m_resultat->GetString("Reserve", r),
                                                             m_resultat->GetString("Rang", r)};
  // A full copy is needed because the steps bind other tables in place of m_filtered, which the
  // dialog owns. Null stands for the unfiltered list, and BindTable understands it that way when
  // the list is put back.
  std::unique_ptr<CSqlTable> savedShown(m_filtered ? new CSqlTable(*m_filtered, true) : nullptr);
  const CString savedFilter = m_lineFilter;

  // While this flag is up, WriteAll keeps the writes instead of running them. It must come down on
  // each way out of the loop, so a failing step only clears `ok` and does not return.
  m_inScenario = true;
  m_scenarioWrites = SqlWrites();
  bool ok = true;
  // A command other than these four is passed over without stopping the run. Order counts: a
  // filter or a sort changes the list that the next draw works on.
  for (int r = 0; ok && r < count; ++r) {
    const CString command = Upper(Cell(*steps, r, 0));
    if (command == "FILTRE") {
      ok = ApplyScenarioFilter(Cell(*steps, r, 1), Cell(*steps, r, 2), Cell(*steps, r, 3));
    } else if (command == "ORDRE") {
      const CString list = Cell(*steps, r, 1);
      if (!list.IsEmpty() && GridTable()) {
        GridTable()->Sort(list);
        m_grid.Refresh();
      }
    } else if (command == "TIRAGE") {
      CString number = Cell(*steps, r, 1);
      if (number.IsEmpty()) number = "0";
      ok = RunDrawStep(Cell(*steps, r, 2), std::atoi(number));
    } else if (command == "RAZ") {
      ok = ClearBibRange(0, 9999);
    }
  }
  // Lowered before the transaction, so that bib writes made after the scenario go to the database
  // again.
  m_inScenario = false;
  if (ok) {
    CString error;
    ok = ExecuteAllOrNothing(theSqlDriver.GetCurrentEngine(), m_scenarioWrites, &error);
    if (!ok)
      ShowMessageBox("Scénario refusé par la base : aucun dossard n'a été modifié !\n"_w + error,
                     "Information Scénario"_w, MB_OK | MB_ICONERROR);
  }
  // Emptied on success and on failure alike, so no write of this run can slip into the next one.
  m_scenarioWrites = SqlWrites();
  if (!ok) {
    for (int r = 0; r < m_resultat->GetNbRows(); ++r) {
      auto it = saved.find(m_resultat->GetString("Code_coureur", r).str());
      if (it == saved.end()) continue;
      const std::pair<const char*, const CString*> columns[] = {
          {"Dossard", &it->second.dossard}, {"Reserve", &it->second.reserve}, {"Rang", &it->second.rang}};
      for (const auto& [column, text] : columns) {
        // A null cell was saved as empty text, so empty text goes back as null.
        if (text->IsEmpty())
          m_resultat->SetNull(column, r);
        else
          m_resultat->SetString(column, r, *text);
      }
    }
    // Only the cached table was mended cell by cell; the filtered list returns as the copy taken
    // before the first step, and the table that the steps had bound is let go.
    BindTable(std::move(savedShown));
    m_lineFilter = savedFilter;
  }
  UpdateCounters();
  m_grid.Refresh();
  return ok;
}

// Each filter starts again from the full cached table, so two FILTRE steps in a row do not add up:
// the second replaces the first. An empty condition shows the full list again. With the option
// "POINT", in upper or lower case, the new list is then handed to KeepBestPoints with `number`,
// and its result decides whether the scenario goes on.
bool CAffectationDossard::ApplyScenarioFilter(const CString& condition, const CString& option,
                                              const CString& number) {
  if (condition.IsEmpty()) {
    BindTable(nullptr);
    m_lineFilter.Empty();
    UpdateCounters();
    return true;
  }
  std::unique_ptr<CSqlTable> selection(m_resultat->Select(condition));
  if (!selection) {
    ShowMessageBox("Filtre invalide ! " + condition, "Erreur", MB_OK);
    return false;
  }
  BindTable(std::move(selection));
  m_lineFilter = condition;
  UpdateCounters();
  if (option.CompareNoCase("POINT") == 0) return KeepBestPoints(number);
  return true;
}

// The draw starts after the highest bib in use, leaving `number` bibs free. With GetMaxBib() at
// 40, a number of 0 starts at 41 and a number of 9 starts at 50, leaving 41 to 49.
bool CAffectationDossard::RunDrawStep(const CString& mode, int number) {
  // Summed in 64 bits, so that a sum too large for an int is seen by the test below instead of
  // wrapping round.
  const int64_t from = int64_t{number} + GetMaxBib() + 1;
  const CSqlTable* table = GridTable();
  // One past the last bib if each row takes one: 120 rows from 41 give 161, the last bib being
  // 160.
  const int64_t last = from + (table ? table->GetNbRows() : 0);
  if (number < 0 || last > INT32_MAX) {
    ShowMessageBox(FormatInt("Tirage impossible : les dossards dépasseraient %-d !"_w, INT32_MAX), "Erreur", MB_OK);
    return false;
  }
  const int first = static_cast<int>(from);
  // Four letters decide, in any case, so "alea" and "Aleatoire" both draw at random. Any other
  // mode, an empty one included, draws in order.
  if (Upper(mode).Left(4) == "ALEA")
    DrawBibsRandom(first);
  else
    DrawBibsInOrder(first, false);
  return true;
}

void CAffectationDossard::RunScript(const CString& path) {
  if (!m_base) return;
  CSqlEngine* engine = theSqlDriver.GetCurrentEngine();
  // The script's writes are one transaction, as a step file's are: an error
  // part way leaves nothing of what it wrote before.
  const bool own = engine && engine->GetTransactionCount() == 0 && engine->Begin();
  // The application's list of script reports owns the runner.
  auto* report = new CLuaReport(new CBase(*m_base), this, Paths::ForReading(path).c_str(), "report");
  CLuaVirtualMachine* machine = report->GetMachine();
  // A script that already has errors once loaded is not called; the count tested again below then
  // leads to the rollback.
  if (machine && machine->GetErrorCount() == 0) {
    machine->Call(0, 0);
    machine->EndCall();
  }
  if (own) {
    if (!machine || machine->GetErrorCount() > 0) {
      engine->Rollback();
      ShowMessageBox("Scénario interrompu par une erreur du script : rien n'a été modifié !"_w,
                     "Information Scénario"_w, MB_OK | MB_ICONERROR);
    } else if (!engine->Commit()) {
      // A refused commit may leave the transaction open, so it is ended here before the table is
      // read again.
      engine->Rollback();
      ShowMessageBox("Scénario refusé par la base : rien n'a été modifié !\n"_w + engine->GetErrorText(),
                     "Information Scénario"_w, MB_OK | MB_ICONERROR);
    }
  }
  CString sql;
  // The script wrote to the database behind the dialog's back, so the event is read again. This is
  // done after a rollback too, and brings the tables back to what the database holds.
  sql.Format("Select * From Resultat Where Code_evenement = %-d", m_base->GetCodeEvenement());
  std::unique_ptr<CSqlTable> fresh(engine ? engine->SelectTable(sql) : nullptr);
  if (!fresh) return;
  const int code = fresh->FindColumn("Code_coureur");
  std::unordered_map<std::string, int> rowOf;
  for (int r = 0; r < fresh->GetNbRows(); ++r) rowOf.emplace(fresh->GetStringAt(code, r).str(), r);
  // The grid may show a filtered copy, in which case both the copy and the cached table are
  // brought up to date; otherwise they are one table and it is done once.
  std::vector<CSqlTable*> tables{GridTable()};
  if (GridTable() != m_resultat) tables.push_back(m_resultat);
  for (CSqlTable* table : tables) {
    if (!table) continue;
    for (int r = 0; r < table->GetNbRows(); ++r) {
      auto it = rowOf.find(table->GetString("Code_coureur", r).str());
      // Only cells are refreshed: rows are neither added nor removed, so a filtered list keeps its
      // competitors even if their new values no longer meet its condition.
      if (it == rowOf.end()) continue;
      for (int c = 0; c < fresh->GetNbColumns(); ++c) {
        // Columns are matched by name, as the two tables may order them differently; those unknown
        // to the target are skipped, and those only the target has keep their values.
        const int to = table->FindColumn(fresh->GetColumnNameAt(c));
        if (to < 0) continue;
        if (fresh->IsNullAt(c, it->second))
          table->SetNullAt(to, r);
        else
          table->SetStringAt(to, r, fresh->GetStringAt(c, it->second));
      }
    }
  }
  UpdateCounters();
  m_grid.Refresh();
}

// This script has a fixed path, so it runs the same whatever the activity of the event.
void CAffectationDossard::RunPistaraLuaDraw() {
  if (ShowMessageBox("Confirmation du lancement du Tirage K.L.E. ?", "Information Dossard",
                     MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
    return;
  RunScript(GetAppFolder() + "Scenario\\KLE\\Dossard\\pistara.lua");
}

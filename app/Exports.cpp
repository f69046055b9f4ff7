/*
 * Lets a C host drive the library through plain functions that take handles, numbers and texts and
 * answer an int. Each export hands its body to Guarded, which turns a thrown error into a message
 * and the failure code given beside it. The connect functions put an engine and a database object
 * in theApp and theSqlDriver, and the others need that object, so a connect comes first. StartJob
 * or StartDialog then checks the call and records the host window in theApp, where the dialogs
 * find their parent.
 */
#include "app/Exports.h"

#include <exception>
#include <new>

#include "competitors/entry/Concur.h"
#include "competitors/entry/ConcurMakers.h"
#include "competitors/relay/ConcurRelais.h"
#include "editions/menu/EditionEntry.h"
#include "exchange/Echange.h"
#include "exchange/ui/JobProgressWindow.h"
#include "frame/Base.h"
#include "app/Connect.h"
#include "frame/SharedHelpers.h"
#include "app/Nivalo_dllApp.h"
#include "platform/DataFormat.h"
#include "platform/Files.h"
#include "platform/window/Window.h"
#include "platform/window/Wnd.h"
#include "platform/CString.h"
#include "platform/Exceptions.h"
#include "platform/UserInterface.h"
#include "setup/HomologationContainer.h"
#include "setup/ParamChallenge.h"
#include "setup/ParamVsn.h"
#include "sql/SqlTable.h"
#include "start/DepartPoursuite.h"
#include "start/DupliFusion.h"
#include "start/DuplicationChallenge.h"
#include "start/ListDepartAlp.h"
#include "start/ListDepartNor.h"

namespace {

// Builds for instance "Erreur interne dans edition : Erreur inconnue". The box is given no window,
// so it also works for the connect functions, which run before the host has handed one over.
void ReportFailure(const char* function, const CString& why) {
  AfxMessageBox("Erreur interne dans "_w + CString(function) + " : " + why, MB_ICONERROR);
}

// Runs the body of an export; an error thrown beneath it is shown to the
// user and answered with the failure code, so that it never reaches the host.
template <class Body>
int Guarded(const char* function, int failure, Body body) noexcept {
  // Two levels are needed because a handler of the inner try can throw in its turn, when the
  // message text is built or shown. Such an error is not seen by the sibling handlers; it goes to
  // the outer catch. Without that one it would meet noexcept and end the host's process.
  try {
    try {
      return body();
    } catch (CException* e) {
      // The class library's style: thrown by pointer, deleted by the catcher.
      CString why = e ? e->GetErrorMessage() : CString("Erreur inconnue");
      // The text was copied into why beforehand, since the object is gone after this line.
      // Deleting before the report also frees it when the report itself throws, and delete accepts
      // the null pointer tested above.
      delete e;
      ReportFailure(function, why);
    } catch (const CException& e) {
      ReportFailure(function, e.GetErrorMessage());
    } catch (const std::bad_alloc&) {
      // This handler has to stand before the one for std::exception, its base class, or it would
      // never be chosen.
      ReportFailure(function, "Mémoire insuffisante"_w);
    } catch (const std::exception& e) {
      ReportFailure(function, e.what());
    } catch (...) {
      ReportFailure(function, "Erreur inconnue");
    }
  } catch (...) {
    // Even the report failed; the host still gets its answer.
  }
  // Reached only after an error, since a normal end returns the body's own value from inside the
  // try. An answer of -1 from the body therefore passes through even where failure is 0.
  return failure;
}

// The window and the database object an exchange job runs on; false (the
// export answers -1) when either is missing.
bool StartJob(void* window) {
  // The host window is recorded last, once the handle and the database object have passed, so a
  // refused call keeps the window of the call before. No event is loaded here: the jobs that need
  // one do it themselves.
  HWND hwnd = static_cast<HWND>(window);
  if (!hwnd || !IsWindow(hwnd) || !theApp.GetBase()) return false;
  theApp.SetHostWnd(CWnd::FromHandle(hwnd));
  return true;
}

// An export's exchange job on the host's window: its lines are shown in the
// toolkit's progress window, which stays for the person once the job ends.
class ExportJob : public CImportation {
 public:
  // The database object is taken from theApp at construction, so a job is built only after
  // StartJob has answered true.
  explicit ExportJob(void* window) : CImportation(static_cast<HWND>(window), theApp.GetBase()) {
    SetProgressView(MakeJobProgressWindow);
  }
};

// The event of a dialog's export loaded with its races; false (the export
// answers -1) when the window or the database object is missing or the code
// names no event, which a message tells.
bool StartDialog(void* window, int code, const char* caption) {
  HWND hwnd = static_cast<HWND>(window);
  CBase* base = theApp.GetBase();
  // A negative code is refused without a message; only a code that was looked up and not found
  // gets one, under the caption of the calling export.
  if (!hwnd || !IsWindow(hwnd) || !base || code < 0) return false;
  if (!base->LoadEvenement(code)) {
    ShowMessageBox("Aucun Evénement n°"_w + FormatInt("%-d", code) + " !", caption, MB_ICONEXCLAMATION);
    return false;
  }
  // The races are loaded only once the event is known to exist, and the host window changes only
  // after both loads.
  base->LoadEpreuves(code);
  theApp.SetHostWnd(CWnd::FromHandle(hwnd));
  return true;
}

}  // namespace

extern "C" {

int connectMySQL(MYSQL* handle) {
  // The lambda can capture the parameters by reference because Guarded runs it before returning. A
  // null handle leaves a MySQL engine already in place on its connection; with no such engine, one
  // is installed unconnected and the answer is 0.
  return Guarded("connectMySQL", 0, [&] { return OpenLocalEngineMySql(handle); });
}

int connectSQLite(sqlite3* handle) {
  return Guarded("connectSQLite", 0, [&] { return OpenLocalEngineSqlite(handle); });
}

int connectODBC(void* environment, void* connection) {
  // When a new engine has to be made, both handles are needed: if either is null the engine is
  // attached to none and the answer is 0.
  return Guarded("connectODBC", 0, [&] { return OpenLocalEngineOdbc(environment, connection); });
}

int connectWebVSN(MYSQL* handle, const char* user, const char* group, const char* access, unsigned char makeCurrent) {
  // The local connect runs first, and its 0 ends the call before a cloud engine is asked for. The
  // flag arrives as a C byte, so 1 and 2 both count as true.
  return Guarded("connectWebVSN", 0,
                 [&] { return OpenCloudEngineVsn(handle, user, group, access, makeCurrent != 0); });
}

int connectWebKLE(MYSQL* handle, const char* user, const char* group, const char* access, unsigned char makeCurrent) {
  return Guarded("connectWebKLE", 0,
                 [&] { return OpenCloudEngineKle(handle, user, group, access, makeCurrent != 0); });
}

int connectWebPrivateKLE(MYSQL* handle, const char* user, const char* group, const char* access,
                         unsigned char makeCurrent) {
  return Guarded("connectWebPrivateKLE", 0,
                 [&] { return OpenCloudEnginePrivateKle(handle, user, group, access, makeCurrent != 0); });
}

int connectWebVSN_ODBC(void* environment, void* connection, const char* user, const char* group, const char* access,
                       unsigned char makeCurrent) {
  return Guarded("connectWebVSN_ODBC", 0, [&] {
    return OpenCloudEngineVsnOdbc(environment, connection, user, group, access, makeCurrent != 0);
  });
}

int connectWebKLE_ODBC(void* environment, void* connection, const char* user, const char* group, const char* access,
                       unsigned char makeCurrent) {
  return Guarded("connectWebKLE_ODBC", 0, [&] {
    return OpenCloudEngineKleOdbc(environment, connection, user, group, access, makeCurrent != 0);
  });
}

int connectWebPrivateKLE_ODBC(void* environment, void* connection, const char* user, const char* group,
                              const char* access, unsigned char makeCurrent) {
  return Guarded("connectWebPrivateKLE_ODBC", 0, [&] {
    return OpenCloudEnginePrivateKleOdbc(environment, connection, user, group, access, makeCurrent != 0);
  });
}

int exportXML(void* window, int code, const char* path) {
  // The two failures stay apart: -1 is a call refused before any work, 0 a job that ran without
  // success or an error caught by Guarded.
  return Guarded("exportXML", 0, [&] {
    // The code and the file first: a refused call leaves the host window as
    // it was, and no file is made up from an empty name.
    if (code < 0 || !path || !*path || !StartJob(window)) return -1;
    CBase* base = theApp.GetBase();
    base->LoadEvenement(code);
    base->LoadEpreuves(code);
    ExportJob job(window);
    job.SetFileName(path);
    return job.WriteFisresults() ? 1 : 0;
  });
}

int sendClubKLE(void* window, int code, const char* club) {
  return Guarded("sendClubKLE", 0, [&] {
    // The code first: a refused call leaves the host window as it was.
    if (code < 0 || !StartJob(window)) return -1;
    // The club names a file: a plain name only.
    const CString name = "Kle" + CString(club ? club : "") + "_" + FormatInt("%-d", code) + ".xml";
    // The whole name is tested, not the club alone: club "Alpe" and event 12 give
    // "KleAlpe_12.xml", and a null club gives "Kle_12.xml". A refused name answers 0 before the
    // event is loaded or a folder made.
    if (!IsBaseFileName(name)) {
      ShowMessageBox("Envoi refusé : l'école « "_w + CString(club ? club : "") +
                         " » doit être un nom de fichier, sans dossier ni caractère réservé."_w,
                     "Envoi Club KLE", MB_ICONEXCLAMATION);
      return 0;
    }
    CBase* base = theApp.GetBase();
    base->LoadEvenement(code);
    base->LoadEpreuves(code);
    ExportJob job(window);
    // The folder is made before the job is given a file in it. The program folder's text is joined
    // directly to "TMP\\", so it has to end with its own separator.
    Files::CreateFolders(GetAppFolder() + "TMP\\");
    job.SetFileName(GetAppFolder() + "TMP\\" + name);
    return job.SendClubKle() ? 1 : 0;
  });
}

int listDownload(void* window) {
  // ShowListDownload takes no window: it uses the one StartJob has just recorded in theApp, which
  // is why the check comes first.
  return Guarded("listDownload", -1, [&] { return StartJob(window) ? theApp.ShowListDownload() : -1; });
}

int ftpVSN(void* window, const char* path) {
  return Guarded("ftpVSN", 0, [&] {
    // There is no event code here, so no event or race is loaded; the job needs just the window
    // and the database object.
    if (!StartJob(window)) return -1;
    ExportJob job(window);
    return job.UploadFtp(path) ? 1 : 0;
  });
}

int showConcur(void* window, int code) {
  return Guarded("showConcur", -1, [&] {
    if (!StartDialog(window, code, "Information Concurrent")) return -1;
    // Done before the dialog is built, here and in showConcurRelais, and repeated on each call.
    RegisterConcurWithLowerLayers();
    CConcur dialog(theApp.GetHostWnd(), theApp.GetBase());
    return static_cast<int>(dialog.DoModal());
  });
}

int showConcurRelais(void* window, int code) {
  return Guarded("showConcurRelais", -1, [&] {
    if (!StartDialog(window, code, "Information Relais")) return -1;
    RegisterConcurWithLowerLayers();
    CConcurRelais dialog(theApp.GetHostWnd(), theApp.GetBase());
    return static_cast<int>(dialog.DoModal());
  });
}

int showParamVSN(void* window, int code, const char* activite) {
  return Guarded("showParamVSN", -1, [&] {
    HWND hwnd = static_cast<HWND>(window);
    CBase* base = theApp.GetBase();
    // StartDialog cannot serve here, because it refuses the negative code that means a new event.
    // The window and the database object are tested in the same way.
    if (!hwnd || !IsWindow(hwnd) || !base) return -1;
    if (code < 0) {
      // A new event: the dialog starts from empty records.
      for (const char* name : {"Evenement", "Epreuve"})
        if (CSqlTable* table = base->GetTable(name)) {
          // Rows and current record are cleared separately, so that neither keeps values of an
          // event loaded earlier. A table the database object lacks is passed over.
          table->RemoveAllRows();
          table->GetRecord().SetNullAll();
        }
    } else {
      base->LoadEvenement(code);
      base->LoadEpreuves(code);
    }
    theApp.SetHostWnd(CWnd::FromHandle(hwnd));
    const CString activity = activite ? activite : "";
    // Only the exact text "CHA-CMB" opens the challenge dialog. Another activity, such as "ALP",
    // goes to CParamVsn, which receives the text too; a null one arrives there as an empty text.
    if (activity == "CHA-CMB") {
      CParamChallenge dialog(theApp.GetHostWnd(), base);
      return static_cast<int>(dialog.DoModal());
    }
    CParamVsn dialog(theApp.GetHostWnd(), base, activity);
    return static_cast<int>(dialog.DoModal());
  });
}

int homologation(void* window, int code) {
  return Guarded("homologation", -1, [&] {
    if (!StartDialog(window, code, "Information Homologation")) return -1;
    CBase* base = theApp.GetBase();
    const CString a = base->GetCodeActivite();
    bool served = false;
    // Inside this loop code is an activity text and hides the event number of the same name. The
    // match is exact, so "CHA-CMB" leaves served false and the call answers -1, with the event
    // already loaded.
    for (const char* code : {"ALP", "TM", "FS", "SB", "FOND", "BIATH", "ROL", "SS", "SAUT", "CN"})
      served = served || a == code;
    if (!served) return -1;
    CHomologationContainer dialog(theApp.GetHostWnd(), base);
    return static_cast<int>(dialog.DoModal());
  });
}

int startlist(void* window, int code) {
  return Guarded("startlist", -1, [&] {
    if (!StartDialog(window, code, "Information Course")) return -1;
    CBase* base = theApp.GetBase();
    CWnd* host = theApp.GetHostWnd();
    const CSqlTable* epreuve = base->GetTable("Epreuve");
    // Reads the first race's row, which thus decides for the whole event. A missing table, row or
    // column gives an empty text, which matches none of the activities compared below.
    auto text = [&](const char* column) {
      return epreuve && epreuve->GetNbRows() > 0 && epreuve->FindColumn(column) >= 0 ? epreuve->GetString(column, 0)
                                                                                      : CString();
    };
    const CString activity = text("Code_activite"), discipline = text("Code_discipline");
    base->GetNombreManches();
    if (activity == "CHA-CMB") return static_cast<int>(CDuplicationChallenge(host, base, code).DoModal());
    // These two only describe a dialog; it is built when the lambda is called, so a single one
    // opens per call.
    auto alpine = [&] { return static_cast<int>(CListDepartAlp(host, base).DoModal()); };
    auto pursuit = [&] { return static_cast<int>(CDepartPoursuite(host, base).DoModal()); };
    for (const char* a : {"ALP", "KLE", "TM", "SB", "SS", "SKI", "RAQ"})
      if (activity == a) return alpine();
    // From here on only Nordic activities remain; others end with -1 and no message.
    if (!base->IsActiviteNordiqueCourante()) return -1;
    if (activity == "SAUT") {
      ShowMessageBox("Pas de Préparation de Liste de Départ en Saut ? "_w, "Information Course", MB_OK);
      return 1;
    }
    // Has to come before the next test, which takes the rest of "CN": discipline "S" gets the
    // message and 1, another discipline the pursuit start.
    if (activity == "CN" && discipline == "S") {
      ShowMessageBox("Pas de Préparation de Liste de Départ en Combiné-Nordique Saut ? "_w, "Information Course",
                     MB_OK);
      return 1;
    }
    if (activity == "CN" || (activity == "FOND" && discipline == "FCN")) return pursuit();
    base->GetNombreManches();
    // With one run the interval start list opens. With two, the Nordic record is loaded and its
    // "Depart" decides: "A" gives the alpine dialog, another value, or a missing table or column,
    // the pursuit start.
    if (base->GetNbManches() <= 1) return static_cast<int>(CListDepartNor(host, base).DoModal());
    base->LoadEpreuveNordique(code);
    const CSqlTable* nordique = base->GetTable("Epreuve_Nordique");
    const bool alpineStart = nordique && nordique->FindColumn("Depart") >= 0 &&
                             nordique->GetRecord().GetString("Depart") == "A";
    return alpineStart ? alpine() : pursuit();
  });
}

int edition(void* window, int code) {
  return Guarded("edition", -1, [&] {
    // A code that names no event has nothing to print: said, and -1.
    if (!StartDialog(window, code, "Information Edition")) return -1;
    ShowEditionMenu("", theApp.GetBase(), theApp.GetHostWnd());
    // The answer is fixed here and not read from the menu, unlike the dialog exports, which return
    // their modal result.
    return 1;
  });
}

int dupliFusion(void* window, int code) {
  return Guarded("dupliFusion", -1, [&] {
    if (!StartDialog(window, code, "Information Duplication/Fusion")) return -1;
    // The event code is passed on because the duplication works from that event; its answer goes
    // back to the host unchanged.
    return RunDupliFusion(theApp.GetBase(), theApp.GetHostWnd(), code);
  });
}

}  // extern "C"

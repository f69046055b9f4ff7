// The chooser's print operation: what the edition's code and the event's
// activity call for, the preparation asked of the user, the working table
// "CHRONO" and the document or template that prints it.
#include <memory>

#include "editions/EditionChrono.h"
#include "editions/menu/ChoiceDialogs.h"
#include "editions/menu/CourseEdition.h"
#include "editions/menu/EditionDocuments.h"
#include "editions/menu/EditionDispatchSteps.h"
#include "editions/menu/EditionMakers.h"
#include "frame/ActivityCodes.h"
#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/Profile.h"
#include "platform/UserInterface.h"
#include "penalty/PenaAlpin.h"
#include "penalty/PenaFond.h"
#include "results/SqlTableChrono.h"
#include "sources/FiltreSaut.h"
#include "sources/ListeCateg.h"
#include "sql/SqlEngine.h"
#include "sql/SqlField.h"
#include "sql/registry/SqlDriver.h"

namespace {

bool Contains(const CString& text, const char* part) { return text.Find(part) >= 0; }
bool Begins(const CString& text, const char* part) { return text.Find(part) == 0; }

}  // namespace

// The tests run from first to last and a later match overwrites an earlier one, so their order is
// the priority. A code holding both "DEPART" and "RESULTAT" ends as 4, and "ETIQUETTE_KLE" stays
// 1. The EQUIPE, GROUPE and CHRONO families count only at the start of the code and win over
// anything found inside it. A code that matches nothing gives 0, which the activity switches print
// nothing for.
int ChooserKind(const CString& c) {
  int k = 0;
  if (Contains(c, "ETIQUETTE")) k = 1;
  if (Contains(c, "PARTICIPANT")) k = 2;
  if (Contains(c, "DEPART")) k = 3;
  if (Contains(c, "RESULTAT")) k = 4;
  if (Contains(c, "HOMOLOGATION")) k = 5;
  if (Begins(c, "EQUIPE")) k = 6;
  if (Begins(c, "GROUPE")) k = 7;
  if (Begins(c, "CHRONO")) k = 10;
  return k;
}

// An empty list comes back both when the dialog cannot be reached and when the user cancels. In
// either case the table is left as it was, because the choice is handed to it only after IDOK. The
// callers in PrintChronoEdition do not test the result, so a cancelled choice does not stop the
// document from printing.
std::vector<CategoryChoice> SelectChronoCategory(CWnd* parent, CBase* base, CSqlTableChrono* table) {
  if (!ReachDialog("CListeCateg", CString())) return {};
  CListeCateg dialog(parent, base, table, 0);
  if (dialog.DoModal() != IDOK) return {};
  std::vector<CategoryChoice> races = dialog.EveryRace();
  TakeCategoryChoice(table, dialog.Choice());
  return races;
}

void CChronoEdition::SelectCategory(CSqlTableChrono* table) { SelectChronoCategory(this, m_base, table); }

// Returns the number of competitors still without a time, after telling the user about them. The
// caller must give up the official print when it is above zero; nothing is stopped here.
int CChronoEdition::RefuseOfficialEdition(CSqlTableChrono* table, CWnd* parent) {
  const int count = CountWithoutTime(table);
  if (count > 0) {
    CString text;
    text.Format("L'Edition Officielle de la course n'est pas possible \nIl reste encore %-d concurrents non traités !!!"_w,
                count);
    ShowMessageBox(text, "Information Edition", MB_OK);
  }
  return count;
}

// The label is read again at each print, because the selection may have moved and a label can be
// renamed after a settings change. With no tree window or no selection it is empty.
void CChronoEdition::PrintEdition(const CString& code) {
  HTREEITEM item = m_tree.m_hWnd ? m_tree.GetSelectedItem() : nullptr;
  m_request.menuLabel = item ? m_tree.GetItemText(item) : CString();
  PrintChronoEdition(this, m_base, m_request, code);
}

// The order is: templates first, then the CHRONO table, then the team editions, then one switch on
// the kind for each activity. The code is copied into `c` because the Nordic branches append
// suffixes that select the document variant, while the caller's code stays unchanged.
void PrintChronoEdition(CWnd* parent, CBase* base, EditionRequest& request, const CString& code) {
  CString c = code;
  const CString title = request.menuLabel;
  const CString app = GetAppFolder();

  // Templates: no working table.
  if (RunTemplateEdition(parent, base, c, title)) return;

  const int k = ChooserKind(c);
  // Personal editions, whose code holds "_PERSONEL_", get family 0 and the others 1.
  // CCourseEdition::SaveReportSettings saves a layout only for 0; the CChronoEdition override
  // saves for both.
  request.settingsFamily = Contains(c, "_PERSONEL_") ? 0 : 1;

  base->GetNombreManches();
  const int runs = base->GetNbManches();
  const int run = base->GetManche();
  // The table is constructed with the base set to run 1, whatever run was current; the run saved
  // above is put back once the table is registered.
  base->SetManche(1);
  auto* table = new CSqlTableChrono(base, c != "NOR_RESULTAT_COURSE_CLUB");
  table->SetName("CHRONO");
  // The previous CHRONO table has to go before the new one is added under the same name. The new
  // table is not deleted here: it stays registered after the print, and the destructor of
  // CChronoEdition takes it out of the base.
  base->RemoveTable("CHRONO");
  base->AddTable(table);
  base->SetManche(run);

  DocumentRequest doc;
  doc.base = base;
  doc.parent = parent;
  doc.table = table;
  doc.options = &request;
  // The lambda works on `doc` by reference, so the races, and a replacement table where one is
  // needed, must be set before it is called. Only the code is filled in at this point, which lets
  // a branch pass a suffixed one.
  auto print = [&](const char* document, const CString& edition, const DocumentValues& values = {}) {
    doc.code = edition;
    PrintDocument(document, doc, values);
  };

  // Team editions are settled before the activity is looked at, so they print the same way for
  // every activity.
  if (k == 6) {
    doc.races = SelectChronoCategory(parent, base, table);
    print(c == "EQUIPE_KLE_MIXTE" ? "CReportEquipeMixte" : "CReportEquipe", c);
    return;
  }

  const CString activite = base->GetCodeActivite();
  if (activite == "ALP" || activite == "FS") {
    switch (k) {
      // The sheet layout is asked before the category, so refusing it leaves without a second
      // dialog.
      case 1: {
        DocumentValues v;
        v.rows = 5;
        v.columns = 1;
        if (!AskLabelSheet(parent, c, v.rows, v.columns)) return;
        doc.races = SelectChronoCategory(parent, base, table);
        print("CReportEtiquette", c, v);
        return;
      }
      case 4:
        doc.races = SelectChronoCategory(parent, base, table);
        if (c == "ALP_RESULTAT_PENA") {
          if (!ReachDialog("CPenaAlpin", c)) return;
          CPenaAlpin pena(parent, table, base);
          pena.DoModal();
        } else if (Begins(c, "ALP_RESULTAT_MANCHE")) {
          if (!ReachDialog("CChoixManche", c)) return;
          CChoixManche choix(base, parent);
          if (choix.DoModal() != IDOK) return;
          // The dialog answers through the base, so GetManche now gives the run just chosen.
          // Competitors without a time in that run are dropped before the document is built; the
          // PERFORMANCE1 branch below keeps them.
          RemoveRowsWithoutRunTime(table, base->GetManche());
          print("CReportResultatMancheAlpin", c);
        } else if (Begins(c, "ALP_RESULTAT_PERFORMANCE1")) {
          if (!ReachDialog("CChoixManche", c)) return;
          CChoixManche choix(base, parent);
          if (choix.DoModal() != IDOK) return;
          print("CReportPerformance1Alpin", c);
        } else if (c == "ALP_RESULTAT_COMBINE") {
          RunCombineAlpin(parent, table, base, &request, c);
        } else {
          // An official result stops here when FixOfficielOrSay answers false, before the formats
          // are set and before any document or template is opened.
          if (Contains(c, "_OFFICIEL") && !FixOfficielOrSay(table)) return;
          table->SetChronoFormats();
          // The text after "_V2_" names a template in the Etat folder. For "ALP_RESULTAT_V2_ABC"
          // the marker is found at 12, Mid(16) gives "ABC", and Etat\ABC.lyt is run instead of the
          // built-in document.
          const int v2 = c.Find("_V2_");
          if (v2 >= 0) RunTemplate(parent, base, title, app + "Etat\\" + c.Mid(v2 + 4) + ".lyt");
          else print("CReportResultatAlpin", c);
        }
        return;
      case 5: print("CReportHomoloAlpin", c); return;
      case 7: {
        doc.races = SelectChronoCategory(parent, base, table);
        DocumentValues v;
        if (c == "GROUPE_GP_INDI" || c == "GROUPE_GP_INDI_DETAIL" || c == "GROUPE_GP_TABLEAU")
          v.pageBreak = AskPageBreak(parent) ? 1 : 0;
        if (c == "GROUPE_GP_INDI") print("CReportGroupe", c, v);
        else if (c == "GROUPE_GP_INDI_DETAIL") {
          v.detail = 1;
          print("CReportGroupe", c, v);
        } else if (c == "GROUPE_GP_CLUB") print("CReportGroupeClub", c, v);
        else if (c == "GROUPE_GP_TABLEAU") print("CReportGroupeTableau", c, v);
        return;
      }
      // No document is printed for this kind: the category choice is applied to the table, which
      // stays registered as CHRONO.
      case 10: SelectChronoCategory(parent, base, table); return;
      default: return;
    }
  }

  if (IsActiviteNordique(activite)) {
    // The Nordic combined prints its jump as jumping and its race as
    // cross-country, as its edition type routes it.
    const CString family =
        activite == "CN" ? CString(base->GetCodeDiscipline() == "S" ? "SAUT" : "FOND") : activite;
    switch (k) {
      case 1: {
        DocumentValues v;
        v.rows = 5;
        v.columns = 1;
        if (!AskLabelSheet(parent, c, v.rows, v.columns)) return;
        doc.races = SelectChronoCategory(parent, base, table);
        print("CReportEtiquette", c, v);
        return;
      }
      case 2:
        doc.races = SelectChronoCategory(parent, base, table);
        print("CReportParticipantFond", c);
        return;
      case 3:
        // The relay test comes first, so a team race gets the relay document whatever start list
        // code was chosen.
        if (table->IsTeamRace()) {
          doc.races = SelectChronoCategory(parent, base, table);
          print("CReportRelais", c);
        } else if (c == "NOR_DEPART_FICHE") {
          doc.races = SelectChronoCategory(parent, base, table);
          DocumentValues v;
          v.picture = "FICHEMANU.TIF";
          print("CReportDepartFiche", c, v);
        } else if (c == "NOR_DEPART_FICHE_JUGE") {
          // The judge's sheet is printed from an emptied table, so no competitor appears on it and
          // no category is asked.
          if (table->GetNbRows() > 0) table->RemoveRows(0, table->GetNbRows());
          DocumentValues v;
          v.picture = "FICHEJUGE.TIF";
          print("CReportDepartFiche", c, v);
        } else if (c == "NOR_DEPART_COULOIR") {
          if (!ReachDialog("CCouloir", c)) return;
          CCouloir lanes(parent);
          if (lanes.DoModal() != IDOK) return;
          doc.races = SelectChronoCategory(parent, base, table);
          DocumentValues v;
          v.lanes = lanes.m_nombre;
          v.lane = lanes.m_enCours;
          print("CReportDepartCouloir", c, v);
        } else if (family == "FOND" || family == "BIATH" || family == "ROL") {
          // Suffixes are added in a fixed order: with several runs, "NOR_DEPART_OFFICIEL" in an
          // FCN race becomes "NOR_DEPART_OFFICIEL_FCN_POURSUITE". The FCN test must precede the
          // other because it looks at the start of the code, and the document receives the whole
          // string.
          if (activite == "FOND" && base->GetCodeDiscipline() == "FCN" && Begins(c, "NOR_DEPART_OFFICIEL")) c += "_FCN";
          if (runs > 1) {
            c += "_POURSUITE";
            base->SetManche(2);
          }
          doc.races = SelectChronoCategory(parent, base, table);
          print("CReportDepartFond", c);
        } else if (family == "SAUT") {
          // Both tests compare the entire code, so once the first has added "_SAUT" the second
          // cannot match and one suffix at most is added.
          if (c == "NOR_DEPART_OFFICIEL") c += "_SAUT";
          if (c == "NOR_DEPART_OFFICIEL_SP") c += "_SAUT";
          // The filter is optional: if it is cancelled or cannot be reached, the list prints with
          // all its rows. The typed number is text, and atoi turns an empty or non-numeric entry
          // into 0.
          if (c == "NOR_DEPART_OFFICIEL_SAUT_2M" && ReachDialog("CFiltreSaut", c)) {
            CFiltreSaut filter(parent);
            if (filter.DoModal() == IDOK) KeepFirstRoundRanks(table, atoi(filter.m_strNombre));
          }
          doc.races = SelectChronoCategory(parent, base, table);
          // The order is reversed last, once the second-round filter and the category choice have
          // settled which rows remain.
          ReverseFirstRoundOrder(table);
          print("CReportSaut", c);
        }
        return;
      case 4:
        doc.races = SelectChronoCategory(parent, base, table);
        if (c == "ALP_RESULTAT_COMBINE") {
          RunCombineAlpin(parent, table, base, &request, c);
        } else if (table->IsTeamRace()) {
          c = RelayDocumentCode(c);
          print("CReportRelais", c);
        } else if (c == "NOR_RESULTAT_PENA") {
          // This test relies on the category step above having run, since that step hands the
          // user's choice to the table. Jumping is exempt and may go on without a category.
          if (table->m_categ.IsEmpty() && family != "SAUT") {
            ShowMessageBox("Vous devez sélectionner une ligne 'Catégorie / Sexe' pour le calcul de la Pénalité !"_w,
                           "Information Penalité"_w, MB_OK);
            return;
          }
          if (!ReachDialog("CPenaFond", c)) return;
          CPenaFond pena(parent, table, base);
          pena.DoModal();
        } else {
          if (runs > 1) base->SetManche(2);
          if (activite == "FOND" && base->GetCodeDiscipline() == "FCN") c += "_FCN";
          if (c == "NOR_RESULTAT_COURSE_CLUB") {
            print("CReportResultatFond", c);
            return;
          }
          DocumentValues v;
          v.last = 1;
          // The test searches inside the code instead of comparing it, so
          // "NOR_RESULTAT_COURSE_OFFICIEL_FCN", suffixed just above, is still treated as official.
          if (Contains(c, "NOR_RESULTAT_COURSE_OFFICIEL")) {
            if (CChronoEdition::RefuseOfficialEdition(table, parent) > 0) return;
            v.officiel = 1;
          }
          if (family == "FOND" || family == "ROL") {
            print("CReportResultatFond", c, v);
          } else if (family == "BIATH") {
            print("CReportResultatFond", c + "_BIATHLON", v);
          } else if (family == "SAUT") {
            if (Contains(base->GetCodeNiveau(), "INT")) print("CReportResultatSautFis", c + "_SAUT_FIS");
            else print("CReportResultatSaut", c + "_SAUT");
          }
        }
        return;
      case 5:
        if (activite == "SAUT") RunTemplate(parent, base, "Homologation Saut", app + "HomoloSaut.lyt");
        else RunTemplate(parent, base, "Homologation Fond / Biathlon", app + "HomoloFond.lyt");
        return;
      default: return;
    }
  }

  if (activite == "KLE") {
    switch (k) {
      case 1: {
        DocumentValues v;
        if (c == "ETIQUETTE_KLE") {
          if (!AskLabelSheet(parent, c, v.rows, v.columns)) return;
          doc.races = SelectChronoCategory(parent, base, table);
          print("CReportEtiquetteKle", c, v);
        } else {
          // The general label sheet starts from 4 rows by 1 column here, while ETIQUETTE_KLE keeps
          // the defaults of DocumentValues.
          v.rows = 4;
          v.columns = 1;
          if (!AskLabelSheet(parent, c, v.rows, v.columns)) return;
          doc.races = SelectChronoCategory(parent, base, table);
          print("CReportEtiquette", c, v);
        }
        return;
      }
      case 2:
        doc.races = SelectChronoCategory(parent, base, table);
        print("CReportKle", c);
        return;
      case 4: {
        doc.races = SelectChronoCategory(parent, base, table);
        // "KLE_RESULTAT_B_QUALIF" does not contain "KLE_RESULTAT_QUALIF", because of the "B_" in
        // between. Both codes enter the branch, but only the plain one sets qualifFlag to 1; the B
        // one sends 0.
        const bool qualif = Contains(c, "KLE_RESULTAT_QUALIF");
        if (qualif || Contains(c, "KLE_RESULTAT_B_QUALIF")) {
          QualifEditionValues q;
          if (!AskQualification(parent, c, q)) return;
          DocumentValues v;
          v.qualif1 = q.run1;
          v.qualif2 = q.run2;
          v.qualifTotal = q.total;
          v.suite = q.suite;
          v.qualifFlag = qualif ? 1 : 0;
          print("CReportResultatQualifKle", c, v);
        } else if (c == "KLE_RESULTAT_TPS_COMPENSE") {
          // The compensated times are computed before the sort, so that the rows are not ordered
          // on values that are still missing.
          table->ComputeTempsCompense();
          table->SortByTps(2);
          print("CReportResultatKle", c);
        } else if (c == "KLE_RESULTAT_PERFORMANCE") {
          std::unique_ptr<CSqlTableChrono> performance(MakePerformanceTable(base));
          if (!performance) return;
          // The document is pointed at a temporary table owned by this block. The pointer is set
          // back to the CHRONO table before the block ends, so `doc` never refers to a destroyed
          // table.
          doc.table = performance.get();
          print("CReportChallengePerformance", c);
          doc.table = table;
        } else {
          if (Contains(c, "_OFFICIEL") && !FixOfficielOrSay(table)) return;
          print("CReportResultatKle", c);
        }
        return;
      }
      default: return;
    }
  }
}

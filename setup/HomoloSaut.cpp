/*
 * Adapts the Nordic page to jumping with its own officials, hill fields and three comments. The
 * base constructor loads the records and binds the common fields, this class adds its own bindings
 * and creates the window, and OnInitDialog then sets the comment limits and fills the grid and
 * officials. There is no save here: the inherited one writes the extra fields, since they are
 * bound to records it already saves.
 */
#include "setup/HomoloSaut.h"

#include "frame/Base.h"
#include "platform/cp1252.h"

IMPLEMENT_DYNAMIC(CHomoloSaut, CHomoloNordicPage)

// The labels are the jumping jury's; the columns those of the Nordic row.
const HomologationOfficial CHomoloSaut::kOfficials[21] = {
    {0, "Coordinateur", 1801, 1751, 1390, nullptr, {"Nom_dt", "Code_Nation_dt", "Code_dt"}},
    {0, "Délégué Technique", 1103, 1105, 1107, nullptr, {"Nom_assistant", "Code_nation_assistant", "Code_assistant"}},
    {0, "D.T. Assistant", 1806, 1756, 1108, nullptr,
     {"Nom_directeur_epreuve", "Code_nation_directeur_epreuve", "Code_directeur_epreuve"}},
    {0, "Directeur d'épreuve", 1819, 1765, 1467, nullptr,
     {"Nom_chef_piste", "Code_nation_chef_piste", "Code_chef_piste"}},
    {0, "Secrétaire d'Epreuve", 1194, 1233, 1421, nullptr, {"Nom_equipe1", "Code_nation_equipe1", "Code_equipe1"}},
    {0, "Juge A", 1111, 1243, 1425, nullptr, {"JugeA", "Code_nation_jugeA", "Code_jugeA"}},
    {0, "Juge B", 1805, 1896, 1428, nullptr, {"JugeB", "Code_nation_jugeB", "Code_jugeB"}},
    {0, "Juge C", 1815, 1158, 1435, nullptr, {"JugeC", "Code_nation_jugeC", "Code_jugeC"}},
    {0, "Juge D", 1895, 1163, 1438, nullptr, {"JugeD", "Code_nation_jugeD", "Code_jugeD"}},
    {0, "Juge E", 1898, 1705, 1442, nullptr, {"JugeE", "Code_nation_jugeE", "Code_jugeE"}},
    {0, "Chef Mesureur", 2232, 1274, 1448, nullptr, {"Nom_equipe2", "Code_nation_equipe2", "Code_equipe2"}},
    {0, "Secrétaire Mesureur", 2233, 2234, 2235, "VSN_SECRETAIRE_MESUREUR", {}},
    {0, "Chef de Tremplin", 1128, 1134, 1136, "VSN_CHEF_TREMPLIN", {}},
    {0, "Chef d'Elan", 2236, 2237, 2238, "VSN_CHEF_ELAN", {}},
    {0, "Chef Réception", 2239, 2240, 2241, "VSN_CHEF_RECEPTION", {}},
    {0, "Starter", 1143, 1145, 1147, "VSN_STARTER", {}},
    {0, "Gestion Rerozazovuvu", 2242, 1768, 1127, "VSN_INFORMATIQUE", {}},
    {0, "Doublage Manuel", 2243, 2244, 2245, "VSN_CHRONO_MANUEL1", {}},
    {0, "Opérateur Vidéo", 2246, 2247, 2248, "VSN_OPERATEUR_VIDEO", {}},
    {0, nullptr, 1824, 1771, 1130, "VSN_BENEVOLE", {}},
    {0, nullptr, 1827, 1774, 1133, "VSN_BENEVOLE", {}},
};

namespace {

// Places the blocks from top to bottom like the cross-country form, with y as the running position
// after the officials. The ids shared with that form are what lets the base class bind and
// exchange the controls without knowing which page it serves.
DialogTemplate HomoloSautTemplate() {
  HomologationForm f(IDD_HOMOLO_SAUT, 400, 700);
  f.Add(-1, "Button", "", BS_GROUPBOX, 4, 2, 392, 78);
  f.Label("Date:", 10, 10, 40);
  f.Value(IDC_HOMOLO_DATE, 52, 10, 60);
  f.Label("Codex Evénement :", 130, 10, 74);
  f.Value(IDC_HOMOLO_CODEX_EVENEMENT, 206, 10, 80);
  f.Label("Nom de l'Evénement  :", 10, 24, 84);
  f.Value(IDC_HOMOLO_NOM, 96, 24, 294);
  f.Label("Station :", 10, 38, 40);
  f.Value(IDC_HOMOLO_STATION, 52, 38, 120);
  f.Label("Club organisateur :", 180, 38, 72);
  f.Value(IDC_HOMOLO_CLUB, 254, 38, 136);
  f.Label("Comité org:", 10, 52, 50);
  f.Value(IDC_HOMOLO_COMITE, 62, 52, 30);
  f.Label("Discipline :", 96, 52, 40);
  f.Value(IDC_HOMOLO_DISCIPLINE, 138, 52, 30);
  f.Label("Tremplin :", 172, 52, 40);
  f.Value(IDC_HOMOLO_SAUT_TREMPLIN, 212, 52, 54);
  f.Label("Point K :", 270, 52, 30);
  f.Value(IDC_HOMOLO_SAUT_POINT_K, 300, 52, 24);
  f.Label("Point Jury :", 326, 52, 44);
  f.Value(IDC_HOMOLO_SAUT_POINT_JURY, 370, 52, 22);
  f.Add(IDC_HOMOLO_GRILLE, "CGridTable", "", WS_TABSTOP | WS_BORDER, 4, 84, 392, 70);
  // The count has to match the table. Here 21 rows of 13 units starting at 180 end at 453, so the
  // first comment box starts at 463.
  int y = f.OfficialsInBox("Intervenants (F3=Recherche) ", CHomoloSaut::kOfficials, 21, 158) + 10;
  const struct {
    UINT id;
    const char* title;
  } comments[] = {{IDC_HOMOLO_COMMENTAIRE, "Préparation du Tremplin"},
                  {IDC_HOMOLO_COMMENTAIRE2, "Gestion de la Compétition"},
                  {IDC_HOMOLO_COMMENTAIRE3, "Points à travailler"}};
  // Each turn takes 54 units, a box of 50 and a gap of 4: the boxes start at 463, 517 and 571, and
  // y leaves the loop at 625.
  for (const auto& c : comments) {
    f.Add(-1, "Button", c.title, BS_GROUPBOX, 4, y, 392, 50);
    f.Edit(c.id, 10, y + 10, 380, ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL);
    // Heightens the edit control just added, which is still the last in the list; 34 units from y
    // + 10 end inside the box of 50.
    f.t.controls.back().cy = 34;
    y += 54;
  }
  f.Label("Cet événement a t-il fait l’objet d’une déclaration d’accident", 10, y, 250);
  // "Oui" opens the radio group and so has index 0, the value the inherited save writes as "O";
  // "Non" is stored as "N".
  f.Add(IDC_HOMOLO_ACCIDENT_OUI, "Button", "Oui", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 264, y, 30, 12);
  f.Add(IDC_HOMOLO_ACCIDENT_NON, "Button", "Non", BS_AUTORADIOBUTTON, 298, y, 30, 12);
  y += 14;
  // Uses the same id as the print box of the cross-country page, so its state goes through m_print
  // and is stored as "PRINT" in Reserve.
  f.Add(IDC_HOMOLO_IMPRESSION, "Button", "Intervention équipe secours (joindre document) ",
        BS_AUTOCHECKBOX | WS_TABSTOP, 10, y, 240, 12);
  y += 16;
  f.Add(-1, "Button", "Transmission des résultats", BS_GROUPBOX, 4, y, 392, 48);
  f.Label("Date", 10, y + 12, 20);
  f.Add(IDC_HOMOLO_DATE_TRANSMISSION, "ComboBox", "", CBS_DROPDOWN | WS_TABSTOP, 32, y + 12, 64, 120);
  f.Label("Heure", 100, y + 12, 26);
  f.Edit(IDC_HOMOLO_HEURE_TRANSMISSION, 126, y + 12, 40);
  f.Label("Resp. transmissions (Tel, Email)", 10, y + 28, 126);
  f.Edit(IDC_HOMOLO_TRANSMETTEUR, 138, y + 28, 186);
  f.Add(IDC_HOMOLO_REHOMOLOGATION, "Button", "Re-Homologation", WS_TABSTOP, 326, y + 26, 68, 16);
  y += 52;
  f.Add(-1, "Static",
        "Pièces à joindre au rapport : \n- CR du comité de course\n- Minutes des compétitions  (barres, chutes, "
        "disqualification et autres réunions du jury) avec dossards\n- Photos si besoin",
        0, 10, y, 380, 40);
  // The closing text starts at 707 and is 40 high, so the form's height becomes 751 in place of
  // the 700 passed at the top.
  f.t.cy = y + 44;
  return f.t;
}
// Runs at static initialisation, so the form is registered before a page asks for it by id.
const DialogTemplateRegistration kHomoloSautReg(HomoloSautTemplate());

}  // namespace

// Names Nom_assistant as the column that must not be empty for Save to go on.
CHomoloSaut::CHomoloSaut(CWnd* container, CBase* base)
    : CHomoloNordicPage(IDD_HOMOLO_SAUT, container, base, kOfficials, 21, "Nom_assistant") {
  // These bindings need the Nordic and transfer records that the base constructor has loaded, and
  // they come before Create so that the fields are known when the window is initialised.
  Bind(IDC_HOMOLO_SAUT_TREMPLIN, "Epreuve_Nordique", "Piste");
  Bind(IDC_HOMOLO_SAUT_POINT_K, "Epreuve_Nordique", "Point_k");
  Bind(IDC_HOMOLO_SAUT_POINT_JURY, "Epreuve_Nordique", "Point_jury");
  Bind(IDC_HOMOLO_COMMENTAIRE2, "Epreuve_Transfert", "Commentaire2");
  Bind(IDC_HOMOLO_COMMENTAIRE3, "Epreuve_Transfert", "Commentaire3");
  Create(IDD_HOMOLO_SAUT, container);
}

BOOL CHomoloSaut::OnInitDialog() {
  InitScrollable();
  ClearNullFields();
  // One limit serves the three comments, each of which may hold 1024 characters. It is set before
  // the loop because LimitComment reads it.
  m_commentLimit = 1024;
  for (UINT id : {IDC_HOMOLO_COMMENTAIRE, IDC_HOMOLO_COMMENTAIRE2, IDC_HOMOLO_COMMENTAIRE3}) LimitComment(id);
  // Without a base the page stays an empty form, with no grid and no officials.
  if (!m_base) return TRUE;
  // The jumping variant leaves the applied penalty out of the grid.
  BuildRaceGrid(RaceGridVariant::Jumping);
  LoadOfficials();
  return TRUE;
}

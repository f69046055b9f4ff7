/*
 * Prints the lists of Ouvreurs from a table the caller has already filled. The mode text selects a
 * title and one of the fixed column lists, the season is added to the title, and PrintTableList
 * does the printing. Nothing here loads, filters or sorts rows, so the table passed in has to suit
 * the mode.
 */
#include "documents/OuvreurEditions.h"

#include <vector>

#include "frame/Base.h"
#include "print/TableList.h"
#include "results/SqlTableChrono.h"

namespace {

// The headings are Windows-1252 bytes written out (the literal operator in
// these initializers stops clang 14).
const std::vector<TableListColumn> kClassement = {
    {"Critere", "Clt", 130},        {"Identite", "Nom Pr\xe9nom", 450}, {"Diplome", "Dipl.", 110},
    {"Centre", "Ecole", 110},       {"Groupe_ouvreur", "Groupe", 150}, {"Handicap", "Hand.", 130, true},
    {"Flag_Pena", "", 40},          {"Pourcentage", "%", 150, true},  {"Info_Ouverture", "Origine", 600}};
const std::vector<TableListColumn> kEcoles = {
    {"Code", "Code", 120}, {"Nom", "Ecole", 500},   {"GR0", "Elite", 120, true}, {"GR1", "Gr.1", 120, true},
    {"GR2", "Gr.2", 120, true}, {"GR3", "Gr.3", 120, true}, {"GR4", "Gr.4", 120, true},
    {"GR6", "Gr.6", 120, true}, {"GR8", "Gr.8", 120, true}, {"Total", "Total", 150, true}};
// Same layout as the Surf list below except for the handicap column, so a change to the shared
// columns belongs in both.
const std::vector<TableListColumn> kNouveauxAlpins = {
    {"Ouvreur:Code", "Code", 150},        {"Ouvreur:Nom", "Nom", 450},         {"Ouvreur:Prenom", "Pr\xe9nom", 350},
    {"Moniteur:Diplome", "Dipl.", 110},   {"Moniteur:Kle", "Ecole", 110},      {"Ouvreur:Handicap_alpin", "Hand.", 150, true}};
const std::vector<TableListColumn> kNouveauxSurf = {
    {"Ouvreur:Code", "Code", 150},        {"Ouvreur:Nom", "Nom", 450},         {"Ouvreur:Prenom", "Pr\xe9nom", 350},
    {"Moniteur:Diplome", "Dipl.", 110},   {"Moniteur:Kle", "Ecole", 110},      {"Ouvreur:Handicap_surf", "Hand.", 150, true}};
const std::vector<TableListColumn> kRegistre = {
    {"Ouvreur:Code", "Code", 150},          {"Ouvreur:Nom", "Nom", 450},       {"Ouvreur:Prenom", "Pr\xe9nom", 350},
    {"Moniteur:Diplome", "Dipl.", 110},     {"Moniteur:Kle", "Ecole", 110},
    {"Ouvreur:Handicap_alpin", "Alpin", 150, true}, {"Ouvreur:Handicap_surf", "Surf", 150, true}};
// Four columns here are named Pts; only the prefix before the colon tells them apart.
const std::vector<TableListColumn> kRecap = {
    {"Moniteur:Matric", "Code", 150},   {"Moniteur:Nom", "Nom", 450},     {"Moniteur:Prenom", "Pr\xe9nom", 350},
    {"Moniteur:Diplome", "Dipl.", 110}, {"Moniteur:Kle", "Ecole", 110},   {"KLE_ALP:Pts", "Alpin", 130, true},
    {"KLE_FON:Pts", "Fond", 130, true}, {"KLE_SUR:Pts", "Surf", 130, true}, {"KLE_SX:Pts", "SX", 130, true}};
const std::vector<TableListColumn> kListe = {
    {"Moniteur:Matric", "Code", 150},   {"Moniteur:Nom", "Nom", 450},   {"Moniteur:Prenom", "Pr\xe9nom", 350},
    {"Moniteur:Diplome", "Dipl.", 110}, {"Moniteur:Kle", "Ecole", 110}, {"Classement_Coureur:Pts", "Hand.", 150, true},
    {"Classement_Coureur:Pen", "", 60}};

}  // namespace

// Returns what PrintTableList returns, or 0 when mode is empty. The mode is compared as a whole
// text, so "INTER" does not catch "INTER_SURF". orderByCode counts for mode "1" alone, where it
// swaps the ranking for the table by school.
int PrintOuvreurEdition(CReportPreviewDialog* doc, const CSqlTableChrono& table, const CString& mode,
                        bool orderByCode) {
  CBase* base = table.GetBase();
  // With no base the season stays empty and titles end in "(saison )".
  const CString liste = base ? base->GetSaisonSuivante() : CString();
  const CString season = " (saison " + liste + ")";
  auto print = [&](const char* title, const std::vector<TableListColumn>& columns) {
    return PrintTableList(doc, table, CString(title) + season, columns);
  };
  if (mode == "1") {
    return orderByCode ? print("Ouvreurs Alpins par Ecole", kEcoles) : print("Classement des Ouvreurs Alpins", kClassement);
  }
  if (mode == "2") return print("Classement des Ouvreurs Fond", kClassement);
  if (mode == "3") return print("Classement des Ouvreurs Snowboard", kClassement);
  if (mode == "4") return print("Classement des Ouvreurs Skiercross", kClassement);
  if (mode == "INTER") return print("Nouveaux Ouvreurs Alpins", kNouveauxAlpins);
  if (mode == "INTER_SURF") return print("Nouveaux Ouvreurs Snowboard", kNouveauxSurf);
  if (mode == "KLE_OUVREUR") return print("Registre des Ouvreurs", kRegistre);
  // The literal is split because a hex escape takes every hex digit after it: the "c" and "a"
  // would otherwise join \xe9.
  if (mode == "KLE_OUVREUR_RECAP") return print("R\xe9" "capitulatif des Ouvreurs", kRecap);
  // Has to come before the fallback, which would print a list for an empty mode too.
  if (mode.IsEmpty()) return 0;
  // Any other mode goes into the title as it stands: "X" with season "2020" gives "Liste des
  // Ouvreurs X (saison 2020)".
  return PrintTableList(doc, table, "Liste des Ouvreurs " + mode + season, kListe);
}

/*
 * Completes the sample event with the details that the race documents print, through a fixed list
 * of SQL statements run in order. Several of them update rows of the sample or derive new rows
 * from its results with a select, so CreateSampleCompetition has to come first. The list runs in
 * one transaction, the function's own when none is open, and stops at the first statement that
 * fails.
 */
#include "host/SampleCompetition.h"

#include "platform/cp1252.h"
#include "sql/SqlEngine.h"

namespace sample {

// The statements name the event as 1 and the points list as 27 in plain text, so a change of
// kSampleEvent or kSampleList has to be carried into them by hand. They do not pass through a
// quoting helper either: an apostrophe inside a text is doubled where it is written, as in JUGE
// D''ARRIVEE.
bool AddDocumentDetails(CSqlEngine& engine, CString* error) {
  // Texts in UTF-8 here, stored as the system's Windows-1252.
  const char* const kStatements[] = {
      "Update Evenement Set Organisateur = 'Ski Club de Serre Chevalier', Code_nation = 'FRA', "
      "Code_club = '05012', Club = 'SC Serre Chevalier', Commentaire = 'Coupe des Écrins, manche 1 du circuit' "
      "Where Code = 1",
      "Update Epreuve Set Date_calendrier = '2027-01-16', Code_gestion = 12, "
      "Penalite_calculee = 23.1, Penalite_appliquee = 24.55 Where Code_evenement = 1",
      // Each race's federation codex: the activity's letter, the committee,
      // the race's sex and its number, one event codex (AAPT0120) for both.
      "Update Epreuve Set Fichier_transfert = 'AAPF0122' Where Code_evenement = 1 And Code_epreuve = 1",
      "Update Epreuve Set Fichier_transfert = 'AAPM0122' Where Code_evenement = 1 And Code_epreuve = 2",
      "Update Evenement Set Codex = 'AAPT0120' Where Code = 1",
      // The level's penalty values: circuit adder, minimum, maximum, flat value.
      "Update Niveau Set Additif_de_circuit = 4, Pen_min = 10, Pen_max = 200, Note_forfaitaire = 165 "
      "Where Code_activite = 'ALP' And Code = 'REG'",
      "Update Epreuve_Alpine Set Code_dt = 'DT0001', Nom_dt = 'ROCHE Bernard', Code_Nation_dt = 'FRA', "
      "Code_arbitre = 'AR0002', Nom_arbitre = 'FAVRE Michel', Code_nation_arbitre = 'FRA', "
      "Code_arbitre_assistant = 'AS0003', Nom_arbitre_assistant = 'BLANC Sophie', Code_nation_arbitre_ass = 'ITA', "
      "Code_directeur_epreuve = 'DE0004', Nom_directeur_epreuve = 'GIRAUD Paul', "
      "Code_nation_directeur_epreuve = 'FRA', Code_chronometreur = 'CH0007', Nom_chronometreur = 'MOULIN Anne', "
      "Code_Nation_chronometreur = 'FRA', Meteo_course = 'Ensoleillé', Neige_course = 'Dure', "
      "Temperature_neige_depart = '-6', Temperature_neige_arrivee = '-3', "
      "Homologation_chrono = 'CHR-2026-14', Additif_pena = 0, Correction_pena = 0 Where Code_evenement = 1",
      "Update Epreuve_Alpine_Manche Set Code_piste = 501, Nombre_de_portes = 52, Changement_de_directions = 50, "
      "Altitude_Depart = 2140, Altitude_Arrivee = 1960, Nom_traceur = 'MARTIN Jean', Code_nation_traceur = 'FRA', "
      "Matricule_traceur = 'TR0011' Where Code_evenement = 1 And Code_manche = 1",
      "Update Epreuve_Alpine_Manche Set Code_piste = 501, Nombre_de_portes = 50, Changement_de_directions = 48, "
      "Altitude_Depart = 2140, Altitude_Arrivee = 1960, Nom_traceur = 'DUC Pierre', Code_nation_traceur = 'SUI', "
      "Matricule_traceur = 'TR0012' Where Code_evenement = 1 And Code_manche = 2",
      "Insert Into Pistes (Code_activite, Matricule, Nom_station, Nom, Nom_piste, Homologation_fis, "
      "Homologation_vsn, Altitude_depart, Altitude_arrivee) Values ('ALP', 501, 'Serre Chevalier', 'Aya', 'Aya', "
      "'FIS-5501', '05-123-SL', 2140, 1960)",
      "Insert Into Epreuve_Alpine_Manche_Ouvreur (Code_evenement, Code_epreuve, Code_manche, Code, Nom, Nation) "
      "Values (1, 1, 1, 1, 'AUBERT Léo', 'FRA')",
      "Insert Into Epreuve_Alpine_Manche_Ouvreur (Code_evenement, Code_epreuve, Code_manche, Code, Nom, Nation) "
      "Values (1, 1, 1, 2, 'BRUN Max', 'FRA')",
      "Insert Into Epreuve_Alpine_Manche_Ouvreur (Code_evenement, Code_epreuve, Code_manche, Code, Nom, Nation) "
      "Values (1, 1, 1, 3, 'COSTA Ugo', 'ITA')",
      "Insert Into Epreuve_Alpine_Manche_Ouvreur (Code_evenement, Code_epreuve, Code_manche, Code, Nom, Nation) "
      "Values (1, 1, 2, 1, 'DELMAS Tom', 'FRA')",
      "Insert Into Epreuve_Alpine_Manche_Ouvreur (Code_evenement, Code_epreuve, Code_manche, Code, Nom, Nation) "
      "Values (1, 1, 2, 2, 'ESTEVE Noa', 'FRA')",
      "Insert Into Evenement_Officiel (Code_evenement, Ordre, Fonction, Identite, Nation, Code_coureur, "
      "Label_Fonction) Values (1, 1, 'VSN_INFORMATIQUE', 'DURAND Luc', 'FRA', 'IN0021', 'Informatique')",
      "Insert Into Evenement_Officiel (Code_evenement, Ordre, Fonction, Identite, Nation, Code_coureur, "
      "Label_Fonction) Values (1, 2, 'VSN_AUTRE', 'PETIT Marc', 'FRA', 'JD0022', 'JUGE DE DEPART')",
      "Insert Into Evenement_Officiel (Code_evenement, Ordre, Fonction, Identite, Nation, Code_coureur, "
      "Label_Fonction) Values (1, 3, 'VSN_AUTRE', 'LEROY Anne', 'FRA', 'JA0023', 'JUGE D''ARRIVEE')",
      "Insert Into Epreuve_Transfert (Code_evenement, Code_epreuve, Commentaire, Declaration_accident) "
      "Values (1, 1, 'Piste en très bon état, aucune réclamation.', 'N')",
      "Insert Into Evenement_Transfert (Code_evenement, Date_transmission, Heure_transmission, "
      "Type_transmission, Qualite_transmetteur) Values (1, '2027-01-17', 64800000, 'Internet', 'Secrétaire')",
      // The intermediate times: one point in run 1, two in run 2, for
      // every competitor with a time.
      "Insert Into Resultat_Inter (Code_evenement, Code_coureur, Code_manche, Code_inter, Tps_chrono) "
      "Select Code_evenement, Code_coureur, Code_manche, 1, Tps_chrono - 21000 From Resultat_Manche "
      "Where Code_evenement = 1 And Tps_chrono > 0",
      "Insert Into Resultat_Inter (Code_evenement, Code_coureur, Code_manche, Code_inter, Tps_chrono) "
      "Select Code_evenement, Code_coureur, Code_manche, 2, Tps_chrono - 9000 From Resultat_Manche "
      "Where Code_evenement = 1 And Code_manche = 2 And Tps_chrono > 0",
      // The list points of those on the event's list.
      "Update Resultat Set Point = (Select c.Pts From Classement_Coureur c Where c.Code_coureur = "
      "Resultat.Code_coureur And c.Code_liste = 27) Where Code_evenement = 1",
      // The gates missed by the disqualified.
      "Update Resultat_Manche Set Dsq = '17' Where Code_evenement = 1 And Tps_chrono <= -800",
      "Insert Into Resultat_Adresse (Code_evenement, Code_coureur, Adresse1, Code_postal, Ville, Tel) "
      "Select Code_evenement, Code_coureur, Club, '05240', 'La Salle-les-Alpes', '04 92 24 71 00' "
      "From Resultat Where Code_evenement = 1",
  };
  // Tested before Begin, since afterwards the count would no longer tell whose transaction it is.
  // A caller with one open keeps the decision to commit or roll back.
  const bool own = engine.GetTransactionCount() == 0;
  if (own) engine.Begin();
  bool ok = true;
  // The intermediate times are computed from the final ones: a second run of 48000 ms gets 27000
  // at point 1 and 39000 at point 2. The test for a time above zero leaves out the statuses, which
  // are negative. In the same way the missed gate goes to times of -800 or less, so an abandon at
  // -500 or an absence at -600 gets none. A competitor without a row on list 27 gets null points
  // from the subselect.
  for (const char* sql : kStatements) {
    // The whole statement is converted, not its texts one by one. The keywords and column names
    // are plain ASCII, which has the same bytes in both encodings, so only the accented letters
    // change. The converted string is a temporary that lives until Execute returns.
    ok = engine.Execute(cp1252::FromUtf8(sql).c_str(), nullptr);
    // Leaving at once keeps the failed statement the last one executed from the list, and ok then
    // holds its result for the end of the transaction and for the caller.
    if (!ok) break;
  }
  // Only a transaction begun above is ended here. On a failure its rollback takes back the
  // statements of the list that had already run.
  if (own) {
    if (ok)
      engine.Commit();
    else
      engine.Rollback();
  }
  // The error pointer may be null, as it is by default, and is written on failure only.
  if (!ok && error) *error = engine.GetErrorText();
  return ok;
}

}  // namespace sample

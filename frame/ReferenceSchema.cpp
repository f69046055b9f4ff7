/*
 * Turns compact text rows into table descriptions and creates those tables on a SQLite or MySQL
 * connection. ParseColumn reads one column item, BuildTables gathers the items of a list of rows,
 * and ReferenceTables and MembershipTables keep the outcome in function-local statics, built on
 * first call, so callers need no setup step. FindReferenceTable and RaceTables read the reference
 * list. CreateTableSql writes a table's statement with SqlType's type names, and the two schema
 * functions send a drop and a create for each table. An item that cannot be parsed throws
 * std::logic_error from the first call that needs its list.
 */
#include "frame/ReferenceSchema.h"

#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "sql/SqlEngine.h"

namespace schema {
namespace {

// Each table is written as its columns "name:type", separated by blanks.
// Types: i long, s short, t race time, r rank, d double, n mark, c<N> text
// of N characters, x long text, D date, T date and time. A "*" after the
// type marks a key column, "+" an auto-increment key, "@" a date and time
// that the database sets to the moment of the insert.
//
// On MySQL the engine knows race times and ranks by their column names
// (Tps..., Heure..., Duree... and Clt...), so those names carry those
// types here too.
struct TableText {
  // Goes unquoted into the SQL and is compared exactly by FindReferenceTable, so it has to be a
  // plain identifier and its case counts: "type_classement" would not find Type_Classement.
  const char* name;
  // Adjacent literals are joined with nothing between them, so each piece but the last must end in
  // a blank. Without it "Nom_complet:c80" and "Code_postal:c10" would fuse into one item;
  // ParseColumn splits at the first colon and atoi stops at the first non-digit, so the outcome is
  // Nom_complet with 80 characters and no Code_postal, without an error.
  const char* columns;
};

// Row order is the order in which CreateTables works, and column order fixes the order of the
// primary key. That order matters for searches: a key on Code_evenement, Code_coureur, Code_manche
// serves a search by Code_evenement alone, but not one by Code_manche alone.
const TableText kTables[] = {
    // Code tables.
    {"Activite", "Code:c10* Libelle:c50 Affichage:c1 Lettre_identification:c1 Ordre:i"},
    {"Entite", "Code:c10* Libelle:c50 Affichage:c1"},
    {"Saison", "Code:c10* Libelle:c50 Affichage:c1"},
    {"Origine", "Code:c10* Libelle:c50 Affichage:c1"},
    {"Type_Calendrier", "Code:c20* Libelle:c50"},
    {"Sexe", "Code:c1* Libelle:c20"},
    {"Nation", "Code:c3* Libelle:c50"},
    {"Comite", "Code:c5* Numero:i Libelle:c50 Nom:c50"},
    {"Club",
     "Matric:i* Code_comite:c5 Numero_comite:i Code_club:c10 Nom_reduit:c30 Nom_complet:c80 "
     "Code_postal:c10 Ville:c50"},
    {"Kle", "Code:c10* Nom:c80 Code_comite:c5"},
    {"ClubKle", "Id:i* Nom:c80 Code_kle:c10"},
    {"Categorie_Coureur", "Code:c10* Libelle:c50"},
    {"Niveau",
     "Code_activite:c10* Code_entite:c10* Code_saison:c10* Code:c20* Libelle:c50 Ordre:i Sexe:c1 "
     "Niveau:i Code_calendrier:c20 Officiel:c1 Additif_de_circuit:i Pen_min:i Pen_max:i "
     "Note_forfaitaire:i Course_min_gs1:i Penalite_min_SB:d Penalite_max_SB:d"},
    {"Regroupement",
     "Code_activite:c10* Code_entite:c10* Code_saison:c10* Code:c20* Libelle:c50 Ordre:i Officiel:c1 "
     "Code_international:c10"},
    {"Grille_Categorie",
     "Code_activite:c10* Code_entite:c10* Code_saison:c10* Code:c20* Libelle:c50 Ordre:i Officiel:c1"},
    {"Categorie",
     "Code_activite:c10* Code_entite:c10* Code_saison:c10* Code_grille:c20* Code:c10* Libelle:c50 "
     "Ordre:i Type:c1 An_min:i An_max:i Sexe:c1"},
    {"Discipline",
     "Code_activite:c10* Code_entite:c10* Code_saison:c10* Code:c10* Libelle:c50 Ordre:i "
     "Code_international:c10 Format_temps:c40 Officiel:c1 Facteur_f:i Sexe:c1"},
    {"Medaille", "Code_discipline:c10* Code:c10* Libelle:c50 Borne_sup:d Info:c50"},
    {"Grille_Point_Place",
     "Code_activite:c10* Code_entite:c10* Code_saison:c10* Code:c20* Libelle:c50 Ordre:i"},
    {"Place_Valeur",
     "Code_activite:c10* Code_entite:c10* Code_saison:c10* Code_grille:c20* Place:i* Valeur:d"},
    {"PointMetre", "Lg_mini:d* Lg_maxi:d Valeur:d"},
    {"PointMinute", "Ordre:i* Piste:c50 Point:d Point_sec:d"},
    {"Station", "Nom:c50* Nation:c3* Code_comite:c5"},
    {"Pistes",
     "Code_activite:c10* Matricule:i* Nom_station:c50 Nom:c50 Code_saison:c10 Homologation_fis:c30 "
     "Homologation_vsn:c30 Code_gestionnaire:c20 Remarque:c100 Code_entite:c10 Code_comite:c5 "
     "Nom_piste:c50 Discipline:c10 Sexe:c1 Categorie:c10 Altitude_arrivee:i Montee_denivele:i "
     "Valid_vsn:D Valid_fis:D Inspecteur:c50 Altitude_depart:i Nation:c3 Montee_totale:i Longueur:i"},
    {"Fonction", "Code:c10* Libelle:c50 Ordre:i"},
    {"Expediteur", "Nation:c3* Nom:c80 Code:c20 Email:c80 Comite:c5 Responsable:c80"},
    {"Base_Version", "Version:i*"},
    {"Compteur", "Id:i+ Info:i"},

    // Points lists.
    {"Liste",
     "Code_liste:i* Type_classement:c10* Libelle:c80 Date_debut:D Date_fin:D Commentaire:c80 "
     "Seasoncode:c10 Printdeadline:D Startracedate:D Endracedate:D Validfrom:D"},
    // The points types of the lists, with the activity they serve.
    {"Type_Classement", "Code:c20* Libelle:c80 Code_activite:c10 Ordre:i"},
    {"Liste_Penalite",
     "Code_liste:i* Type_classement:c10* Valeur_f:d Valeur_mini:d Valeur_maxi:d Minpenalty1:d "
     "Maxpenalty1:d Minpenalty2:d Maxpenalty2:d Minpenalty3:d Maxpenalty3:d Minpenalty4:d Maxpenalty4:d"},
    {"Liste_Discipline",
     "Code_liste:i* Type_classement:c10* Sexe:c1* Valeur_f:d Valeur_mini:d Xvalue:d Yvalue:d Zvalue:d "
     "Minpenalty:d Maxpenalty:d Fvalue:d Maxpoints:d Injuryminpen:d Injurymaxpen:d Injurypercentage:d "
     "Version:c20 Adder0:d Adder1:d Adder2:d Adder3:d Adder4:d Adder5:d Adder6:d"},
    {"Classement_Coureur", "Code_coureur:c20* Type_Classement:c10* Code_liste:i* Pts:d Clt:r Pen:c10"},

    // People.
    {"Coureur",
     "Code_coureur:c20* Nom:c50 Prenom:c50 Sexe:c1 Naissance:D Date_validite:D Code_nation:c3 "
     "Code_comite:c5 Code_club:c10 Club:c50 Code_coureur_bis:c20 Info:c80 Date_synchronisation:D "
     "Dir_lic:i Code_saison:c10 Id_clubkle:i"},
    {"Coureur_Adresse",
     "Code_coureur:c20* Adresse1:c80 Adresse2:c80 Adresse3:c80 Code_postal:c10 Ville:c50 "
     "Telephone:c20 Email:c80 Pays:c50 Tel_bureau:c20 Tel_portable:c20 Fax:c20"},
    {"Coureur_Equipe", "Matric:i* Code_saison:c10* Equipe:c50 Nom_club:c50 Code_comite:c5"},
    {"Coureur_NordicChallenge", "Matric:i* Code_saison:c10 Equipe:c50 Pts:d Kle:c20"},
    {"Correspondance", "Code1:c20* Code2:c20*"},
    {"Equipe", "Id:i* Type_equipe:c10 Nom:c80"},
    {"Equipe_club", "Code_equipe:i* Type_equipe:c10* Matric:i*"},
    {"Intervenant",
     "Code:c40* Nom:c50 Prenom:c50 Code_nation:c3 Telephone:c20 Email:c80 Identite:c80 Numero_club:i "
     "Nation:c3"},
    {"Intervenant_Adresse",
     "Code_intervenant:c40* Adresse1:c80 Adresse2:c80 Adresse3:c80 Code_postal:c10 Ville:c50"},
    {"Moniteur",
     "Matric:i* Nom:c50 Prenom:c30 Sexe:c1 Naissance:D Diplome:c3 Diplome_nordique:c3 Ecole:c40 "
     "Kle:c10"},
    {"Moniteurs_diplomes", "Code:i*"},
    {"Ouvreur", "Code:i* Nom:c50 Prenom:c50 Handicap_alpin:d Pen_alpin:c1 Handicap_surf:d Pen_surf:c1"},
    {"Ouvreur_Journal", "Id:i+ Code:i Handicap_alpin:d Info:c20 Date_info:T"},
    {"Pistara",
     "Code:c20* Nom:c50 Prenom:c50 Titre:c10 Naissance:D Sexe:c1 Adresse1:c80 Adresse2:c80 "
     "Adresse3:c80 Code_postal:c10 Ville:c50 Pays:c50 Code_kle:c10 Point:d Niveau:c20 "
     "Point_bravane:d Point_korval:d Point_talpin:d Email:c80"},
    {"Performance_Pistara", "Code_coureur:c20* Code_evenement1:i Point:d"},

    // The event and its races.
    {"Evenement",
     "Code:i+ Nom:c100 Station:c50 Code_activite:c10 Code_entite:c10 Code_saison:c10 "
     "Code_origine:c10 Code_calendrier:c20 Code_liste:i Code_local:i Codex:c20 Code_comite:c5 "
     "Code_club:c10 Date_debut:D Date_fin:D Id_internet:i Key_hdd:c60 Date_creation:T "
     "Code_nation:c3 Club:c50 Code_gestion:i Organisateur:c80 Commentaire:c255 Reserve:i "
     "Cout_engagement:d Commentaire_live:c255 Etat_inscription:i"},
    {"Epreuve",
     "Code_evenement:i* Code_epreuve:i* Code_activite:c10 Code_entite:c10 Code_saison:c10 "
     "Code_discipline:c10 Code_niveau:c20 Code_regroupement:c20 Code_grille_categorie:c20 "
     "Code_categorie:c10 Sexe:c1 Nombre_de_manche:i Date_epreuve:D Date_calendrier:D "
     "Heure_depart:t Distance:c20 Tir:c20 Penalite_tir:c20 Penalite_calculee:d "
     "Penalite_appliquee:d Web_flag:c1 Info:c50 Codex:c20 Codex_obligatoire:c1 "
     "Fichier_transfert:c20 Code_gestion:i Code_origine:c10 Code_calendrier:c20 "
     "Fichier_transfert_int:c20 Point_haut:i Point_bas:i Montee_tot:i Montee_maxi:i Facteur_f:d"},
    {"Epreuve_Alpine",
     "Code_evenement:i* Code_epreuve:i* Matricule_piste:i Nom_piste:c50 Homologation:c30 "
     "Altitude_depart:i Altitude_arrivee:i Info:c10 Code_dt:c20 Nom_dt:c80 Code_Nation_dt:c3 "
     "Code_arbitre:c20 Nom_arbitre:c80 Code_nation_arbitre:c3 Code_arbitre_assistant:c20 "
     "Nom_arbitre_assistant:c80 Code_nation_arbitre_ass:c3 Code_directeur_epreuve:c20 "
     "Nom_directeur_epreuve:c80 Code_nation_directeur_epreuve:c3 Code_chronometreur:c20 "
     "Nom_chronometreur:c80 Code_Nation_chronometreur:c3 Code_juge_depart:c20 Nom_juge_depart:c80 "
     "Code_Nation_juge_depart:c3 Code_juge_arrivee:c20 Nom_juge_arrivee:c80 "
     "Code_Nation_juge_arrivee:c3 Neige_course:c50 Meteo_course:c50 Temperature_neige_depart:c20 "
     "Temperature_neige_arrivee:c20 Homologation_chrono:c50 Additif_pena:d Correction_pena:d"},
    {"Epreuve_Alpine_Manche",
     "Code_evenement:i* Code_epreuve:i* Code_manche:i* Nb_temps_inter:i Heure_depart:t "
     "Nombre_portes:i Traceur:c50 Code_piste:i Nombre_de_portes:i Changement_de_directions:i "
     "Altitude_Depart:i Altitude_Arrivee:i Longueur:i Matricule_traceur:c20 Nom_traceur:c80 "
     "Code_nation_traceur:c3"},
    {"Epreuve_Alpine_Manche_Ouvreur",
     "Code_evenement:i* Code_epreuve:i* Code_manche:i* Code:i* Nom:c50 Prenom:c50 Tps:t "
     "Handicap:d Base:i Matric:c20 Nation:c3"},
    {"Epreuve_Nordique",
     "Code_evenement:i* Code_epreuve:i* Style:c10 Meteo:c80 Reserve:i Distance_km:d Equipe:i "
     "Point_suppl:d Point_p:i Zone_Groupe:c20 Code_dt:c20 "
     "Nom_dt:c80 Code_Nation_dt:c3 Code_assistant:c20 Nom_assistant:c80 Code_nation_assistant:c3 "
     "Code_directeur_epreuve:c20 Nom_directeur_epreuve:c80 Code_nation_directeur_epreuve:c3 "
     "Code_chef_piste:c20 Nom_chef_piste:c80 Code_nation_chef_piste:c3 JugeA:c80 Code_jugeA:c20 "
     "Code_nation_jugeA:c3 JugeB:c80 Code_jugeB:c20 Code_nation_jugeB:c3 JugeC:c80 Code_jugeC:c20 "
     "Code_nation_jugeC:c3 JugeD:c80 Code_jugeD:c20 Code_nation_jugeD:c3 Code_medecin:c20 "
     "Nom_medecin:c80 Code_nation_medecin:c3 "
     "Lieu:c50 "
     "Piste:c50 "
     "Code_minitour:c20 "
     "Homologation:c30 "
     "Depart:c1 "
     "Point_k:i "
     "Point_metre:d "
     "Point_jury:d "
     "Temperature_air:c20 "
     "Temperature_neige:c20 "
     "JugeE:c80 "
     "Code_jugeE:c20 "
     "Code_nation_jugeE:c3 "
     "Code_equipe1:c20 "
     "Nom_equipe1:c80 "
     "Code_nation_equipe1:c3 "
     "Code_equipe2:c20 "
     "Nom_equipe2:c80 "
     "Code_nation_equipe2:c3"},
    {"Epreuve_Transfert",
     "Code_evenement:i* Code_epreuve:i* Commentaire:c1024 Commentaire2:c1024 Commentaire3:c1024 "
     "Mot_de_passe:c64 Declaration_accident:c1 "
     "Homologation:c1 "
     "Date_homologation:D "
     "Code_DT:c20 "
     "Codex:c20 "
     "Reserve:c10"},
    {"Epreuve_Intervenant_Fonction",
     "Code_evenement:i* Code_epreuve:i* Code_fonction:c10* Code_intervenant:c40*"},
    {"Evenement_Transfert",
     "Code_evenement:i* Fichier:c100 Date_transfert:T Date_transmission:D Heure_transmission:t "
     "Qualite_transmetteur:c50 Type_transmission:c20 Nom_transmetteur:c80 "
     "Key_hdd:c64"},
    {"Type_Transmission", "Code:c20* Libelle:c50"},
    {"Evenement_Inscription", "Code_evenement:i* Date_limite:D Adresse:c100 Info:c100"},
    {"Evenement_TicketCourse", "Code_evenement:i* Prix:d Info:c100 Liasse:i Numero_Depart:i Nb_Ticket:i"},
    {"Evenement_Officiel",
     "Code_evenement:i* Ordre:i* Code_fonction:c10 Nom:c50 Prenom:c50 Code_epreuve:i Fonction:c30 "
     "Identite:c80 Code_coureur:c20 Nation:c3 Label_Fonction:c50"},
    {"Evenement_Contact",
     "Code_evenement:i* Ordre:i* Nom:c50 Prenom:c50 Telephone:c20 Email:c80 Identite:c80 Adresse1:c80 "
     "Adresse2:c80 Code_postal:c10 Ville:c50 Tel1:c20 Tel2:c20 TelP:c20 Fax:c20 Site:c100"},
    {"Evenement_Parametre",
     "Code_evenement:i* Code_epreuve:i* Ordre:i* Code_param:c50 Valeur:c255 Libelle_param:c50"},
    {"Evenement_Challenge",
     "Code_evenement:i* Code_grille_point_place:c20 List_discipline1:c80 List_discipline2:c80 "
     "List_discipline3:c80 List_discipline4:c80 List_discipline5:c80 Style:c1 Calcul:c1 Categ:c1 "
     "Elimination_inf_quota:c1 Max_epreuve1:i Max_epreuve2:i Max_epreuve3:i Max_epreuve4:i "
     "Max_epreuve5:i"},
    {"EpreuveEvenement_Challenge",
     "Code_evenement:i* Code_epreuve:i* Code_evenement_source:i Code_epreuve_source:i "
     "Code_activite:c10 Code_entite:c10 Code_saison:c10 Code_grille_categorie:c20 "
     "Code_discipline:c10 Sexe:c1 Code_categorie:c10 Date_epreuve:D Fichier_transfert:c20 "
     "Fichier_transfert_int:c20 Codex:c20 Extra_Commentaire:c255 Ev_Code:i Ev_Nom:c100 "
     "Ev_Station:c50 Ev_Organisateur:c80 Ev_Codex:c20"},

    // Results.
    {"Resultat",
     "Code_evenement:i* Code_coureur:c20* Dossard:i Nom:c50 Prenom:c50 Sexe:c1 An:i "
     "Date_naissance:D Categ:c10 Nation:c3 Comite:c5 Club:c50 Equipe:c50 "
     "Groupe:c50 Critere:c15 Distance:c12 Point:d Point_suppl:d Code_mon:c20 Modif_manuel:c10 "
     "Code_qualif:c10 Info:c100 Tps:t Tps_chrono:t Clt:r Cltc:r Pts:d PtsClt:d Medaille:c50 "
     "Penalite:c100 Rang:i Tps_best:t Clt_best:r Cltc_best:r Pts_best:d Reserve:i Clt_chrono:r "
     "Cltc_chrono:r Ordre_niveau:i Niveau:c20 Centre:c10 Moniteur:c50 Etat_inscription:i"},
    // The ski-school centres' performance challenge: the counting races and
    // each centre's best pupil of a race.
    {"Evenement_Performance",
     "Code_epreuve:c20* Code_evenement:i Libelle:c80 Sexe:c1 Categ:c10 Correction:d Traitement:c1"},
    {"Resultat_Performance",
     "Code_epreuve:c20* Code_kle:c10* Code_coureur:c20 Nom:c50 Prenom:c50 Sexe:c1 An:i Categ:c10 Kle:c80 "
     "Pts:d"},
    {"Resultat_Manche",
     "Code_evenement:i* Code_coureur:c20* Code_manche:i* Tps_chrono:t Tps:t Status:i Penalite:c100 "
     "Reserve:i Clt_chrono:r Cltc_chrono:r Pts:d PtsClt:d Clt:r Cltc:r Rang:i Medaille:c50 Info:c100 "
     "Heure_depart:t Modif_manuel:c10 Dsq:c20"},
    {"Resultat_Saut",
     "Code_evenement:i* Code_coureur:c20* Code_manche:i* Plateforme:i NoteCompensation:d Vitesse:d "
     "Longueur:i NoteA:d NoteB:d NoteC:d NoteD:d NoteE:d NoteLongueur:d NoteStyle:d Note:n "
     "Info:c20 Pts:d"},
    {"Resultat_Notation",
     "Code_evenement:i* Code_coureur:c20* Code_course:i* Code_manche:i* Code_juge:i* Note:n "
     "Clt:r Cltc:r"},
    {"Resultat_Equipe",
     "Code_evenement:i* Code_coureur:c20* Numero:c10* Nom:c80 Prenom:c50 Tps_chrono:t Tps:t Penalite:c45 "
     "Clt:r Matric:i Club:c50 Sexe:c1 Categ:c10 Point:d"},
    {"Resultat_Chrono",
     "Code_evenement:i* Reserve:i* Seq:i Code_manche:i Code_inter:i Dossard:c10 Heure_passage:t "
     "Origine:c1 Heure:t"},
    {"Depart_Chrono", "Code_evenement:i* Code_manche:i* Dossard:i* Heure_depart:t"},
    {"Resultat_Parallele",
     "Code_evenement:i* Code_tour:i* Code_niveau:i* Code_sequence:i* Code_coureur1:c20 "
     "Code_coureur2:c20 Tps1:t Tps2:t Code_coureur:c20 Info:c10"},
    {"Resultat_Inter",
     "Code_evenement:i* Code_coureur:c20* Code_manche:i* Code_inter:i* Tps_chrono:t Tps:t Status:i "
     "Penalite:i Reserve:i"},
    {"Resultat_Adresse",
     "Code_evenement:i* Code_coureur:c20* Adresse1:c80 Adresse2:c80 Adresse3:c80 Code_postal:c10 "
     "Ville:c50 Tel:c20 Email:c80 Pays:c50 Fax:c20 Tel_portable:c20"},
    // Who created, modified or deleted an entry on a cloud database; the
    // database dates each row as it is inserted.
    {"Resultat_Journal",
     "Id:i+ Code_evenement:i Code_coureur:c20 Identite:c110 Type_action:c20 Utilisateur:c50 Date_action:T@"},
    {"Resultat_Qualif",
     "Code_evenement:i* Code_coureur:c20* Code_qualif:c10 Dossard:i Nom:c50 Prenom:c50 Sexe:c1 "
     "An:i Categ:c10 Nation:c3 Comite:c5 Club:c50 Tps:t Tps_chrono:t Penalite:c100 Clt:r Cltc:r "
     "Clt_chrono:r Cltc_chrono:r Critere:c15 Niveau:c20"},
};

// The ski-school organisation's membership database, a second connection
// of the competition database object: members, pupils, the circuit's own
// members and the countries. Points are whole hundredths, 999999 for none.
const TableText kMembershipTables[] = {
    {"Eleve", "Code_Eleve:i+ Nom_Eleve:c50 Prenom_Eleve:c50 Code_Titre_Familial:c10"},
    {"Adherent",
     "Code_Eleve:i* Numero_Adherent:c20 Date_Naissance:D Sexe_Adherent:c1 Adresse1_Adherent:c80 "
     "Adresse2_Adherent:c80 Adresse3_Adherent:c80 Code_Postal_Adherent:c10 Ville_Adherent:c50 "
     "Code_Pays_Adherent:c3 Code_Ecole:c10 Point_Open_Bravane:i Point_Open_Korval:i "
     "Point_Open_Talpin:i Point:i E_Mail:c80"},
    {"Pistara_",
     "Numero_Open:c20* Nom_Open:c50 Prenom_Open:c50 Code_Titre_Familial:c10 Date_Naissance:D "
     "Sexe_Open:c1 Adresse1_Open:c80 Adresse2_Open:c80 Adresse3_Open:c80 Code_Postal_Open:c10 "
     "Ville_Open:c50 Code_Pays_Open:c3 Code_Ecole_Open:c10 Points_Open:i E_Mail:c80"},
    {"Pays", "Code_Pays:c3* Libelle_Pays:c50"},
};

// Splits one item at its first colon, takes off a single trailing mark and reads the type from
// what is left. "Code:c10*" gives name Code, type Char, size 10 and key true; "Date_action:T@"
// gives Datetime with defaultNow and sets no key. The table name serves just the error text.
Column ParseColumn(const std::string& item, const char* table) {
  size_t colon = item.find(':');
  // A colon with nothing after it is refused here, because back() on an empty string is undefined.
  if (colon == std::string::npos || colon + 1 >= item.size())
    throw std::logic_error(std::string("schema: bad column ") + table + "." + item);
  Column c;
  c.name = item.substr(0, colon);
  std::string type = item.substr(colon + 1);
  // One mark is read, the last character, so marks cannot be combined: in "i*@" the @ would be
  // taken and the star left behind, where the switch does not look at it. An item that is only a
  // mark, such as "Code:*", leaves an empty type, whose type[0] is the null character and ends in
  // the default branch.
  if (type.back() == '*') {
    c.key = true;
    type.pop_back();
  } else if (type.back() == '@') {
    c.defaultNow = true;
    type.pop_back();
  } else if (type.back() == '+') {
    // The auto-increment column is also a key: MySQL accepts auto_increment only on a column that
    // is indexed, and here the Primary Key clause supplies that index.
    c.key = c.autoIncrement = true;
    type.pop_back();
  }
  // Only the first letter selects the type, and its case matters: d is a double and D a date, t a
  // race time and T a date and time. For types other than c, further characters are ignored.
  switch (type[0]) {
    case 'i': c.type = ColumnType::Long; break;
    case 's': c.type = ColumnType::Short; break;
    case 't': c.type = ColumnType::Chrono; break;
    case 'r': c.type = ColumnType::Rank; break;
    case 'd': c.type = ColumnType::Double; break;
    case 'n': c.type = ColumnType::Note; break;
    case 'c':
      c.type = ColumnType::Char;
      c.size = std::atoi(type.c_str() + 1);
      break;
    case 'x': c.type = ColumnType::Text; break;
    case 'D': c.type = ColumnType::Date; break;
    case 'T': c.type = ColumnType::Datetime; break;
    default: throw std::logic_error(std::string("schema: bad type ") + table + "." + item);
  }
  return c;
}

// N is deduced from the array itself, so a row added to either list is picked up without a count
// to maintain. A plain pointer would lose that length.
template <size_t N>
std::vector<Table> BuildTables(const TableText (&texts)[N]) {
  std::vector<Table> tables;
  for (const TableText& t : texts) {
    Table table;
    table.name = t.name;
    std::istringstream in(t.columns);
    std::string item;
    while (in >> item) table.columns.push_back(ParseColumn(item, t.name));
    tables.push_back(std::move(table));
  }
  return tables;
}

}  // namespace

// Built on the first call and kept until the program ends, so the reference and the pointers from
// FindReferenceTable stay valid. Initialisation of a local static is thread-safe, and if
// BuildTables throws, the static stays uninitialised and the next call tries again.
const std::vector<Table>& ReferenceTables() {
  static const std::vector<Table> tables = BuildTables(kTables);
  return tables;
}

// A separate list with its own static: FindReferenceTable and RaceTables do not look at it, so a
// search for Eleve there returns null.
const std::vector<Table>& MembershipTables() {
  static const std::vector<Table> tables = BuildTables(kMembershipTables);
  return tables;
}

// Compares exact, case-sensitive names one after another and returns the first match, or null for
// a name not in the list. The pointer leads into the static vector; callers do not own it.
const Table* FindReferenceTable(const std::string& name) {
  for (const Table& t : ReferenceTables())
    if (t.name == name) return &t;
  return nullptr;
}

// Picks the reference tables that have both Code_evenement and Code_epreuve as long integers, in
// list order. Epreuve_Alpine is in; Resultat has no Code_epreuve, and Evenement_Performance has it
// as c20 text, so both are out. Being in the key is not asked: Evenement_Officiel counts although
// its Code_epreuve is a plain column.
const std::vector<std::string>& RaceTables() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    // The first column with the name decides by its type; a table without it answers false. The
    // name match is case-sensitive.
    auto numbered = [](const Table& t, const char* name) {
      for (const Column& c : t.columns)
        if (c.name == name) return c.type == ColumnType::Long;
      return false;
    };
    for (const Table& t : ReferenceTables())
      if (numbered(t, "Code_evenement") && numbered(t, "Code_epreuve")) out.push_back(t.name);
    return out;
  }();
  return names;
}

// SQLite keeps a column's declared type as written, so the made-up names int_chrono, int_clt and
// double_note still tell race times, ranks and marks from plain numbers. MySQL accepts only its
// own types, so there they become int or double. SQLite's affinity follows from the text within
// the name: "int" gives integer and "doub" gives real.
std::string SqlType(const Column& column, Dialect dialect) {
  const bool lite = dialect == Dialect::Sqlite;
  switch (column.type) {
    // Must read integer in SQLite: autoincrement is accepted only on a column declared exactly
    // INTEGER PRIMARY KEY, and int would be refused.
    case ColumnType::Long: return lite ? "integer" : "int";
    case ColumnType::Short: return "smallint";
    case ColumnType::Chrono: return lite ? "int_chrono" : "int";
    case ColumnType::Rank: return lite ? "int_clt" : "int";
    case ColumnType::Double: return "double";
    case ColumnType::Note: return lite ? "double_note" : "double";
    case ColumnType::Char: return "varchar(" + std::to_string(column.size) + ")";
    case ColumnType::Text: return "text";
    case ColumnType::Date: return "date";
    case ColumnType::Datetime: return "datetime";
  }
  return "text";
}

// Builds the whole statement from one table. For Compteur, "Id:i+ Info:i", SQLite gets "Create
// Table Compteur (Id integer primary key autoincrement, Info integer)" and MySQL "Create Table
// Compteur (Id int not null auto_increment, Info int, Primary Key (Id)) DEFAULT CHARSET=latin1".
std::string CreateTableSql(const Table& table, Dialect dialect) {
  const bool lite = dialect == Dialect::Sqlite;
  std::string sql = "Create Table " + table.name + " (";
  std::string keys;
  // Set once the key has been written beside its column; a second Primary Key clause at the end
  // would make SQLite reject the table.
  bool inlineKey = false;
  for (size_t i = 0; i < table.columns.size(); ++i) {
    const Column& c = table.columns[i];
    if (i) sql += ", ";
    sql += c.name + " " + SqlType(c, dialect);
    if (c.autoIncrement) {
      // SQLite's identity is the rowid alias, which must be the whole key.
      if (lite) {
        sql += " primary key autoincrement";
        inlineKey = true;
      } else {
        sql += " not null auto_increment";
      }
    } else if (c.key) {
      // Needed for SQLite, which otherwise lets nulls into primary key columns other than an
      // integer rowid alias; MySQL makes key columns not null by itself.
      sql += " not null";
    }
    // The default acts when an insert leaves the column out. SQLite's current_timestamp is in UTC,
    // MySQL's in the time zone of the session, so moments from the two are not directly
    // comparable.
    if (c.defaultNow) sql += " default current_timestamp";
    // Gathers the key columns in column order, for Depart_Chrono "Code_evenement, Code_manche,
    // Dossard". An auto-increment column is gathered too, because MySQL needs it in the clause
    // below.
    if (c.key) keys += (keys.empty() ? "" : ", ") + c.name;
  }
  // One clause at the end, since a key of several columns cannot be written beside each of them.
  // Without key columns it is left out, as empty parentheses would be a syntax error.
  if (!keys.empty() && !inlineKey) sql += ", Primary Key (" + keys + ")";
  sql += ")";
  // The system's texts are Windows-1252 bytes, latin1 in MariaDB's names.
  if (!lite) sql += " DEFAULT CHARSET=latin1";
  return sql;
}

// Any kind other than SQLite is treated as MySQL, so a further engine kind would get MySQL's texts
// until it has its own branch here.
Dialect DialectOf(const CSqlEngine& engine) {
  return engine.GetKind() == SqlEngineSqlite ? Dialect::Sqlite : Dialect::MySql;
}

namespace {
// Recreates the tables one by one and stops at the first statement that fails. Nothing is rolled
// back here: on false, the tables before the failing one are new and empty, the later ones
// untouched, and the failing one may be already dropped. Rows of existing tables are lost, even
// when the definition has not changed.
bool CreateTables(CSqlEngine& engine, const std::vector<Table>& tables) {
  const Dialect dialect = DialectOf(engine);
  for (const Table& table : tables) {
    std::string drop = "Drop Table If Exists " + table.name;
    // The drop comes first because a plain Create Table fails when the table exists; If Exists
    // lets the same pair run on an empty database.
    if (!engine.Execute(drop.c_str())) return false;
    if (!engine.Execute(CreateTableSql(table, dialect).c_str())) return false;
  }
  return true;
}

}  // namespace

// False means a refused statement; a bad row in the list comes out as an exception instead.
bool CreateReferenceSchema(CSqlEngine& engine) { return CreateTables(engine, ReferenceTables()); }

// Takes the membership connection, which is not checked here. No name occurs in both lists, as
// Pistara_ here differs from Pistara there, so neither call drops a table of the other.
bool CreateMembershipSchema(CSqlEngine& engine) { return CreateTables(engine, MembershipTables()); }

}  // namespace schema

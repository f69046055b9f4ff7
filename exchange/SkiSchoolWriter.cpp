// The ski-school competition document of the base's current event: its
// header, the forerunners of every run and every competitor with address
// and run results. Element contents are converted to UTF-8; attribute
// values too, so that the file stays valid UTF-8 whatever a code holds.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "exchange/Echange.h"
#include "exchange/FisXml.h"
#include "exchange/SkiSchool.h"
#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/DataFormat.h"
#include "platform/Utf8Text.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlChrono.h"
#include "sql/SqlData.h"
#include "sql/SqlDate.h"
#include "sql/SqlEngine.h"
#include "sql/SqlRecord.h"
#include "sql/SqlTable.h"

// Builds the XML document in memory and saves it in one go, with small converters between the
// base's codes and times and the words of the document. Write drives KleWriter in a fixed order:
// header, number of runs, results table, forerunners, addresses, then one element per row of
// results. The results table must be loaded before the addresses and the competitors, which both
// read it, and the address map must be filled before the competitors look themselves up in it.
// GetXmlChrono goes the other way and turns a time element back into a value.
CString FormatEtatChrono(int32_t value) {
  if (value > 0) return "OK";
  // Toward zero to a multiple of ten: -503 is -500, -510 stays -510.
  const int64_t v = value;
  const int64_t rounded = v + ((-v) % 10);
  if (rounded == -500) return "ABD";
  if (rounded == -600) return "ABS";
  if (rounded == -800) return "DSQ";
  return "-";
}

// Three discipline codes pass unchanged. Any other text, a null pointer included, comes out as
// "HORS-PISTARA", so the attribute is not left empty.
CString GetCircuitPistara(const char* discipline) {
  const CString code(discipline ? discipline : "");
  if (code == "F" || code == "C" || code == "FUS") return code;
  return "HORS-PISTARA";
}

// Two circuits share the group "MEMO" and three keep their own name. The rest, an empty or null
// circuit included, falls back to "PISTARA".
CString GetRegroupementKle(const char* circuit) {
  const CString c(circuit ? circuit : "");
  if (c == "MEMO" || c == "TBP") return "MEMO";
  if (c == "STAGIAIRE" || c == "NCROS" || c == "CLUBKLE") return c;
  return "PISTARA";
}

// The first three characters are the type and what follows is the rest: "KLEL000000123" gives
// "KLE" and "L000000123". A code of three characters or fewer goes wholly into the type and leaves
// the rest empty.
void SplitCodeCoureur(const char* code, CString& type, CString& rest) {
  const CString c(code ? code : "");
  type = c.Left(3);
  rest = c.GetLength() > 3 ? c.Mid(3) : CString();
}

// Reverses AddTime: the status words give back the round values -500, -800 and -600, so a -503
// written as "ABD" is read as -500. Zero stands for no time: no element, no "etat", an unknown
// word, or "OK" with a text that yields no time.
int32_t CEchange::GetXmlChrono(XmlElement* element) {
  XmlVariable* etat = element ? element->FindVariableZ("etat") : nullptr;
  if (!etat) return 0;
  const CString text = GetXmlText(etat);
  if (text == "ABD") return -500;
  if (text == "DSQ") return -800;
  if (text == "ABS") return -600;
  if (text != "OK") return 0;
  CSqlChrono chrono;
  chrono.Set(GetXmlContentText(element), kKleTimeFormat);
  // "OK" announces a time: a status word or an unreadable text is none.
  return chrono.IsNull() || chrono.GetLong() < 0 ? 0 : chrono.GetLong();
}

namespace {

// A member code of the circuit: "L" and its number on nine digits.
CString NormalizeMemberCode(const CString& code) {
  // The number is read and printed again, so that differently padded forms meet in one key: "L123"
  // and "L000123" both become "L000000123". A code without the leading "L" is left as it is.
  if (code.Left(1) != "L") return code;
  return "L" + FormatInt("%09d", std::atoi(code.Mid(1)));
}

// The circuit pupil number of a competitor code, empty without one.
CString PupilNumber(const CString& code) {
  if (code.Left(3) == "KLE") return NormalizeMemberCode(code.Mid(3));
  // These codes carry the number without its letter, so "VSN123" and "KLEL123" both lead to pupil
  // "L000000123". LoadAddresses therefore keeps a list of competitors per pupil.
  if (code.Left(3) == "VSN") return NormalizeMemberCode("L" + code.Mid(3));
  return CString();
}

// The address lines of a record that are not empty, joined by ", ".
CString JoinAddress(const CSqlRecord& r) {
  CString out;
  for (const char* column : {"Adresse1", "Adresse2", "Adresse3"}) {
    CString line = RecordText(r, column);
    line.Trim();
    // Tested after the trim, so a line of blanks adds no stray separator.
    if (line.IsEmpty()) continue;
    if (!out.IsEmpty()) out += ", ";
    out += line;
  }
  return out;
}

CString Trimmed(const CSqlRecord& r, const char* column) {
  CString text = RecordText(r, column);
  text.Trim();
  return text;
}

CString EmailOf(const CSqlRecord& r) {
  CString email = Trimmed(r, "Email");
  // A text that fails the check counts as no address at all, which lets LoadAddresses try the
  // pupil's e-mail instead.
  return IsEmailAddress(email) ? email : CString();
}

// One competitor's contact details, already trimmed. An empty text means unknown: the pupil's
// record may still fill it, except for the telephone and fax, and what stays empty gets no
// element.
struct Address {
  CString email, adresse, codePostal, ville, pays, tel, fax;
};

// Serves a single export. It holds references to the job and its base, so both must outlive it,
// and the job must have a base when the constructor runs. Cell and Time use m_results without a
// test, so they may be called only once Write has loaded it.
class KleWriter {
 public:
  explicit KleWriter(CEchange& job) : m_job(job), m_base(*job.GetBase()) {}
  bool Write(const CString& path);

 private:
  CString Evenement(const char* c) const { return m_base.GetEvenementText(c); }
  CString Epreuve(const char* c) const { return m_base.GetEpreuveText(c); }
  // A cell of the results table as it is displayed, empty without the column.
  CString Cell(const char* column, int row) const {
    const int c = m_results->FindColumn(column);
    return c < 0 ? CString() : m_results->GetStringAt(c, row);
  }
  // A missing column and a null cell both give 0, which FormatEtatChrono shows as "-". Negative
  // values pass through, since they carry the status.
  int32_t Time(const char* column, int row) const {
    const int c = m_results->FindColumn(column);
    return c < 0 || m_results->IsNullAt(c, row) ? 0 : m_results->GetLongAt(c, row);
  }
  static void AddAttribute(XmlElement* e, const char* name, const char* value) {
    e->AddVariable(name, AnsiToUtf8Text(value ? value : ""));
  }
  // The status is written for every value, the time itself only from 1 up, the same limit at which
  // FormatEtatChrono says "OK". So -800 gives an element with "DSQ" and no content, and 0 one with
  // "-".
  static void AddTime(XmlElement* parent, const char* name, int32_t value) {
    XmlElement* e = AddElement(parent, name);
    AddAttribute(e, "etat", FormatEtatChrono(value));
    if (value >= 1) AddUtf8Content(e, FormatChronoTime(value, kKleTimeFormat));
  }

  void WriteEntete(XmlElement* root);
  void WriteOuvreurs(XmlElement* root);
  void LoadAddresses();
  void WriteConcurrent(XmlElement* root, int row);

  CEchange& m_job;
  CBase& m_base;
  std::unique_ptr<CSqlTableChrono> m_results;
  int m_runs = 0;
  // By full competitor code, type prefix included, as found in the Code_coureur column.
  std::map<std::string, Address> m_addresses;
};

void KleWriter::WriteEntete(XmlElement* root) {
  XmlElement* entete = AddElement(root, "competition_entete");
  CString circuit = Epreuve("Info");
  if (circuit.IsEmpty() || circuit == "-") circuit = "HORS_CIRCUIT";
  AddAttribute(entete, "circuit", circuit);
  AddAttribute(entete, "total_manche", Epreuve("Nombre_de_manche"));
  AddAttribute(entete, "denivele", Epreuve("Montee_maxi"));
  XmlElement* discipline = AddTextElement(entete, "discipline", Epreuve("Code_discipline"));
  AddAttribute(discipline, "pistara", GetCircuitPistara(Epreuve("Code_discipline")));
  AddTextElement(entete, "code_kle", Evenement("Code_club"));
  AddTextElement(entete, "organisateur", Evenement("Organisateur"));
  AddTextElement(entete, "nom_course", Evenement("Nom"));
  XmlElement* date = AddElement(entete, "date_course");
  CSqlTable* epreuve = m_base.GetTable("Epreuve");
  const int dateColumn = epreuve ? epreuve->FindColumn("Date_epreuve") : -1;
  // The date comes from the first loaded row, or from the table's current record when no row is
  // loaded. A missing table or column leaves a null pointer, which the cast below passes on, and
  // the date element then carries no year, month or day.
  const CSqlData* value = dateColumn < 0 ? nullptr
                          : epreuve->GetNbRows() > 0 ? epreuve->GetValueAt(dateColumn, 0)
                                                     : epreuve->GetRecord().GetValueAt(dateColumn);
  const auto* day = dynamic_cast<const CSqlGenericDate*>(value);
  if (day && !day->IsNull()) {
    AddTextElement(date, "annee", FormatInt("%-d", day->GetYear()));
    AddTextElement(date, "mois", FormatInt("%-d", day->GetMonth()));
    AddTextElement(date, "jour", FormatInt("%-d", day->GetDay()));
  }
  const CString tir = Epreuve("Tir");
  // Five characters are taken as hour, separator and minute: "09:30" gives "09" and "30". A text
  // of another length writes neither element.
  if (tir.GetLength() == 5) {
    AddTextElement(date, "heure", tir.Left(2));
    AddTextElement(date, "minute", tir.Right(2));
  }
  AddTextElement(entete, "commentaire", Evenement("Commentaire"));
  AddTextElement(entete, "logiciel", m_base.GetNomProduit() + "21.1f");
}

void KleWriter::WriteOuvreurs(XmlElement* root) {
  CSqlTable* ouvreurs = m_base.GetTable("Epreuve_Alpine_Manche_Ouvreur");
  if (!ouvreurs) return;
  // Handicaps have four decimals for the distance "EURO" and two otherwise: 1.5 is written
  // "1.5000" or "1.50".
  const char* format = Epreuve("Distance") == "EURO" ? "%-.4lf" : "%-.2lf";
  const int code = m_base.GetCodeEvenement();
  for (int run = 1; run <= m_runs; ++run) {
    // Each pass loads the forerunners of one run into the same table, so its rows must be written
    // out before the next pass, and the columns are looked up again after each load.
    m_base.LoadOuvreursManche(code, 1, run);
    const int tps = ouvreurs->FindColumn("Tps"), base = ouvreurs->FindColumn("Base"),
              handicap = ouvreurs->FindColumn("Handicap");
    for (int r = 0; r < ouvreurs->GetNbRows(); ++r) {
      XmlElement* e = AddElement(root, "competition_ouverture");
      AddAttribute(e, "manche", FormatInt("%-d", run));
      AddTextElement(e, "cs_ouvreur", ouvreurs->GetString("Matric", r));
      AddTextElement(e, "nom_ouvreur", ouvreurs->GetString("Nom", r));
      AddTextElement(e, "prenom_ouvreur", ouvreurs->GetString("Prenom", r));
      const double h = handicap < 0 || ouvreurs->IsNullAt(handicap, r) ? 0.0 : ouvreurs->GetDoubleAt(handicap, r);
      AddTextElement(e, "handicap", FormatDouble(format, h));
      AddTime(e, "temps_realise", tps < 0 || ouvreurs->IsNullAt(tps, r) ? 0 : ouvreurs->GetLongAt(tps, r));
      AddTime(e, "temps_base", base < 0 || ouvreurs->IsNullAt(base, r) ? 0 : ouvreurs->GetLongAt(base, r));
    }
  }
}

// The addresses of the event's competitors and the circuit pupils behind
// their codes, read once for the whole event.
void KleWriter::LoadAddresses() {
  CSqlEngine* engine = m_base.GetEngine();
  const int code = m_base.GetCodeEvenement();
  if (m_base.GetTable("Resultat_Adresse") && engine) {
    std::unique_ptr<CSqlTable> rows(
        engine->SelectTable("Select * From Resultat_Adresse Where Code_evenement = " + FormatInt("%-d", code)));
    for (int r = 0; rows && r < rows->GetNbRows(); ++r) {
      rows->LoadRow(r);
      const CSqlRecord& a = rows->GetRecord();
      // Creates the entry at its first use. Should a code come twice, the later row replaces the
      // earlier one.
      Address& out = m_addresses[RecordText(a, "Code_coureur").str()];
      out.email = EmailOf(a);
      out.adresse = JoinAddress(a);
      out.codePostal = Trimmed(a, "Code_postal");
      out.ville = Trimmed(a, "Ville");
      out.pays = Trimmed(a, "Pays");
      out.tel = Trimmed(a, "Tel");
      out.fax = Trimmed(a, "Fax");
    }
  }
  // What is still empty comes from the pupil, telephone and fax excepted.
  std::map<std::string, std::vector<std::string>> byPupil;
  for (int r = 0; r < m_results->GetNbRows(); ++r) {
    const CString coureur = Cell("Code_coureur", r);
    const CString pupil = PupilNumber(coureur);
    // Competitors whose code leads to no pupil are left out here and keep what Resultat_Adresse
    // gave them.
    if (!pupil.IsEmpty()) byPupil[pupil.str()].push_back(coureur.str());
  }
  if (byPupil.empty() || !engine || !m_base.GetTable("Pistara")) return;
  std::vector<std::string> numbers;
  for (const auto& entry : byPupil) numbers.push_back(entry.first);
  // The numbers are asked for in groups of 500 to bound the length of the query: 1200 pupils take
  // three queries, of 500, 500 and 200.
  for (size_t from = 0; from < numbers.size(); from += 500) {
    CString in;
    for (size_t k = from; k < numbers.size() && k < from + 500; ++k)
      in += (k > from ? ",'" : "'") + SqlEscapeQuotes(numbers[k].c_str()) + "'";
    std::unique_ptr<CSqlTable> pupils(engine->SelectTable("Select * From Pistara Where Code In (" + in + ")"));
    for (int r = 0; pupils && r < pupils->GetNbRows(); ++r) {
      pupils->LoadRow(r);
      const CSqlRecord& p = pupils->GetRecord();
      for (const std::string& coureur : byPupil[RecordText(p, "Code").str()]) {
        Address& out = m_addresses[coureur];
        // Each field is filled on its own, so the event's address may be completed by the pupil's
        // town, for instance. What the event already holds is not overwritten.
        if (out.email.IsEmpty()) out.email = EmailOf(p);
        if (out.adresse.IsEmpty()) out.adresse = JoinAddress(p);
        if (out.codePostal.IsEmpty()) out.codePostal = Trimmed(p, "Code_postal");
        if (out.ville.IsEmpty()) out.ville = Trimmed(p, "Ville");
        if (out.pays.IsEmpty()) out.pays = Trimmed(p, "Pays");
      }
    }
  }
}

void KleWriter::WriteConcurrent(XmlElement* root, int row) {
  XmlElement* e = AddElement(root, "competition_concurrent");
  const CString coureur = Cell("Code_coureur", row);
  CString type, rest;
  SplitCodeCoureur(coureur, type, rest);
  XmlElement* code = AddTextElement(e, "code_coureur", rest);
  AddAttribute(code, "type", type);
  AddTextElement(e, "dossard", Cell("Dossard", row));
  AddTextElement(e, "nom", Cell("Nom", row));
  AddTextElement(e, "prenom", Cell("Prenom", row));
  AddAttribute(AddElement(e, "sexe"), "sexe", Cell("Sexe", row));
  AddTextElement(AddElement(e, "naissance"), "annee", Cell("An", row));
  AddTextElement(e, "groupe", Cell("Groupe", row));
  AddTextElement(e, "equipe", Cell("Equipe", row));
  AddTextElement(e, "critere", Cell("Critere", row));
  // A competitor without an address gets an empty entry here, and so no address element.
  const Address& a = m_addresses[coureur.str()];
  const std::pair<const char*, const CString*> address[] = {
      {"email", &a.email}, {"adresse", &a.adresse}, {"code_postal", &a.codePostal}, {"ville", &a.ville},
      {"pays", &a.pays},   {"tel", &a.tel},         {"fax", &a.fax}};
  for (const auto& [name, text] : address)
    if (!text->IsEmpty()) AddTextElement(e, name, *text);
  for (int run = 1; run <= m_runs; ++run) {
    // The run number ends the column names: run 2 reads "Tps2", "Pts2", "Medaille2" and "PtsClt2".
    // A run without such columns still gets its element, with empty texts and the status "-".
    const CString n = FormatInt("%-d", run);
    XmlElement* manche = AddElement(e, "manche_concurrent");
    AddAttribute(manche, "manche", n);
    AddTime(manche, "temps", Time("Tps" + n, row));
    AddTextElement(manche, "pourcentage", Cell("Pts" + n, row));
    AddTextElement(manche, "medaille", Cell("Medaille" + n, row));
    AddTextElement(manche, "point", Cell("PtsClt" + n, row));
  }
  AddTime(e, "temps_total", Time("Tps", row));
  AddTextElement(e, "point_total", Cell("Pts", row));
}

bool KleWriter::Write(const CString& path) {
  XmlDocument document;
  document.SetHeader(new XmlHeader("xml version=\"1.0\" encoding=\"UTF-8\""));
  auto* root = new XmlElement(nullptr, "kle_competition");
  // The root is handed to the document and still used through this pointer, so the document must
  // live until the save below.
  document.SetRootElement(root);
  m_job.LogMessage("Export Entête ..."_w);
  WriteEntete(root);

  m_job.LogMessage("Export Ouvreurs et Concurrents  ...");
  m_base.GetNombreManches();
  m_runs = m_base.GetNbManches();
  // The results first: their load computes the forerunners' base times,
  // which the document then carries beside the percentages made from them.
  m_base.SetManche(1);
  m_results = std::make_unique<CSqlTableChrono>(&m_base, true);
  // The elements of the competitors follow the order of the rows, hence the order of the bibs.
  m_results->Sort("Dossard");
  WriteOuvreurs(root);
  LoadAddresses();
  for (int r = 0; r < m_results->GetNbRows(); ++r) WriteConcurrent(root, r);

  m_job.LogMessage("Verification Intégrité des données ..."_w);
  // The test comes first and a failure skips the save, so a tree that does not pass is not written
  // to the path. SendClubKle stops on the false result.
  const bool saved = root->IntegrityTest() && document.Save(path);
  m_results.reset();
  return saved;
}

}  // namespace

bool CEchange::WriteKleCompetition() {
  // Must come before the writer is built, because its constructor dereferences the job's base.
  if (!m_base) return false;
  KleWriter writer(*this);
  return writer.Write(m_fileName);
}

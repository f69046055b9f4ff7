/*
 * Asks for an access code and compares it with the one computed for the event. The constructor
 * builds the key from the committee code and the activity's identification letter; OnOK turns that
 * key and the current settings into the expected number. A match marks the cached transfer record
 * and closes the dialog with IDOK, while a mismatch shows a message and leaves it open.
 */
#include "setup/ReHomologationDlg.h"

#include <cerrno>
#include <cstdlib>

#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/Profile.h"
#include "platform/UserInterface.h"
#include "platform/cp1252.h"
#include "setup/SetupRecords.h"
#include "sources/VirtualTableCoureur.h"

IMPLEMENT_DYNAMIC(CReHomologationDlg, CDialog)

namespace {

DialogTemplate ReHomologationTemplate() {
  DialogTemplate t;
  t.id = IDD_REHOMOLOGATION;
  t.caption = "Re-Homologation";
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  t.cx = 180;
  t.cy = 74;
  auto add = [&](int id, const char* type, const char* text, DWORD style, int x, int y, int cx, int cy) {
    t.controls.push_back({id, type, cp1252::FromUtf8(text).c_str(), style, x, y, cx, cy});
  };
  add(-1, "Static", "Comité ", 0, 8, 10, 50, 10);
  add(IDC_REHOMOLOGATION_COMITE, "Static", "", SS_SUNKEN, 60, 8, 112, 12);
  add(-1, "Static", "Mot de passe ", 0, 8, 28, 50, 10);
  add(IDC_REHOMOLOGATION_CODE, "Edit", "", WS_BORDER | WS_TABSTOP | ES_PASSWORD | ES_AUTOHSCROLL, 60, 26, 112, 12);
  add(IDOK, "Button", "Valider", WS_TABSTOP | BS_DEFPUSHBUTTON, 30, 50, 50, 16);
  add(IDCANCEL, "Button", "Annuler", WS_TABSTOP, 100, 50, 50, 16);
  return t;
}
// Built during static initialisation, so the template is registered before a dialog is opened by
// its id.
const DialogTemplateRegistration kReHomologationReg(ReHomologationTemplate());

// Follows the rules of a typed code: "12x" gives 12, while a missing, negative or too large value
// gives the fallback.
uint64_t SettingNumber(const char* key, uint64_t fallback) {
  const CString text = GetProfileString("HOMOLOGATION", key, "");
  uint64_t value = 0;
  return ParseAccessCode(text, value) ? value : fallback;
}

}  // namespace

ReHomologationKey ReHomologationSettings() {
  ReHomologationKey k{1789, 'A', 31};
  k.addend = SettingNumber("REH_ADDEND", k.addend);
  const CString base = GetProfileString("HOMOLOGATION", "REH_BASE", "");
  if (!base.IsEmpty()) k.base = static_cast<unsigned char>(base[0]);
  k.radix = SettingNumber("REH_RADIX", k.radix);
  return k;
}

uint64_t ReHomologationCode(const CString& key, const ReHomologationKey& constants) {
  uint64_t code = constants.addend;
  uint64_t weight = 1;
  for (int i = 0; i < key.GetLength(); ++i) {
    // A character below the base gives a negative distance; its unsigned form wraps, so the
    // addition still subtracts. With addend 10, base 'A' and radix 3, "BC" gives 10 + 1*1 + 3*2 =
    // 17.
    const int64_t difference = static_cast<int64_t>(static_cast<unsigned char>(key[i])) - constants.base;
    code += weight * static_cast<uint64_t>(difference);
    weight *= constants.radix;
  }
  return code;
}

bool ParseAccessCode(const CString& typed, uint64_t& code) {
  const char* text = typed.GetString();
  while (*text == ' ' || *text == '\t') ++text;
  // strtoull would accept a minus sign and wrap the value, so a digit is required first.
  if (*text < '0' || *text > '9') return false;
  // strtoull sets errno on overflow but does not clear it, so an old error would be mistaken for
  // one.
  errno = 0;
  char* end = nullptr;
  const unsigned long long value = std::strtoull(text, &end, 10);
  if (errno == ERANGE) return false;
  code = value;
  return true;
}

CReHomologationDlg::CReHomologationDlg(CWnd* parent, CBase* base)
    : CDialog(IDD_REHOMOLOGATION, parent), m_base(base) {
  const CString comite = base ? base->GetEvenementText("Code_comite") : CString();
  m_comite = "Comité : "_w + comite;
  m_key = comite + (base ? base->GetLettreIdentification(base->GetEvenementText("Code_activite")) : CString());
}

BOOL CReHomologationDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDlgItemText(IDC_REHOMOLOGATION_COMITE, m_comite);
  return TRUE;
}

void CReHomologationDlg::OnOK() {
  CString typed;
  GetDlgItemText(IDC_REHOMOLOGATION_CODE, typed);
  uint64_t code = 0;
  CSqlRecord* transfert = RecordOf(m_base, "Epreuve_Transfert");
  if (!transfert || !ParseAccessCode(typed, code) || code != ReHomologationCode(m_key, ReHomologationSettings())) {
    ShowMessageBox("Mot de passe invalide !", "Information", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  // The prefix and two key characters take six places, leaving nine for the volume text within the
  // limit of 15.
  SetFieldText(*transfert, "Mot_de_passe", ("REH-" + m_key.Left(2) + GetVolumeIdText()).Left(15));
  EndDialog(IDOK);
}

// The lock on a race already homologated: it may be homologated again only
// with the access code the federation gives for the event's committee and
// activity. The right code marks the cached race transfer record with a
// re-homologation password, which the homologation's save then carries.
#pragma once

#include <cstdint>

#include "platform/CString.h"
#include "platform/window/Dialog.h"

class CBase;

enum : UINT {
  IDD_REHOMOLOGATION = 107,
  IDC_REHOMOLOGATION_COMITE = 1563,
  IDC_REHOMOLOGATION_CODE = 1935,
};

// The three constants of the access code: installation settings
// [HOMOLOGATION] REH_ADDEND, REH_BASE (a character) and REH_RADIX.
struct ReHomologationKey {
  uint64_t addend;
  unsigned char base;
  uint64_t radix;
};
ReHomologationKey ReHomologationSettings();
// The access code of a key text: the addend plus, for each character, the
// weight times its distance from the base character, the weight starting
// at 1 and multiplied by the radix after each character; modulo 2^64.
uint64_t ReHomologationCode(const CString& key, const ReHomologationKey& constants);
// The number a typed code begins with; false when it has no digit or
// does not fit in 64 bits.
bool ParseAccessCode(const CString& typed, uint64_t& code);

class CReHomologationDlg : public CDialog {
  DECLARE_DYNAMIC(CReHomologationDlg)
 public:
  CReHomologationDlg(CWnd* parent, CBase* base);

  BOOL OnInitDialog() override;
  void OnOK() override;

  CString m_comite;
  CString m_key;
  CBase* m_base;
};

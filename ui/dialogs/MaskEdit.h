// An edit control that takes input only in the shape of a mask: fixed
// characters stay in place, each input position takes only its class of
// characters, typing overwrites and the caret skips the fixed characters.
#pragma once

#include "platform/window/Controls.h"

class CMaskEdit : public CEdit {
  DECLARE_DYNAMIC(CMaskEdit)
 public:
  CMaskEdit() = default;
  // `layout` marks input positions with "_"; it is dropped when its length
  // is not the mask's. An empty mask makes the control a plain edit.
  void SetMask(LPCTSTR layout, LPCTSTR mask, LPCTSTR initialText = nullptr);
  bool IsMaskSet() const { return m_bMaskSet; }
  // Whether `c` may be typed at position `p`; `beep` tells a refusal that
  // warns the person (a silent refusal leaves it false).
  bool CheckChar(UINT c, int p, bool* beep) const;

  bool m_bMaskSet = false;
  CString m_str;
  CString m_strMask;
  CString m_strLiteral;
  bool m_bInternalUpdate = false;

 protected:
  void OnChar(UINT ch, UINT repeat, UINT flags);
  void OnKeyDown(UINT ch, UINT repeat, UINT flags);
  DECLARE_MESSAGE_MAP()

 private:
  void SkipFixedCharacters();
};

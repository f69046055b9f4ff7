// Tooltips that render texts beginning with "[" as formatted layouts, with
// the report canvas and its bracketed style marks.
#pragma once

#include <memory>

#include "platform/window/Controls.h"

class CReportEditor;

// A free popup that shows a formatted text below the cursor.
class advToolTip : public CWnd {
  DECLARE_DYNAMIC(advToolTip)
 public:
  advToolTip();
  ~advToolTip() override;
  using CWnd::Create;
  BOOL Create(CWnd* owner);
  void ShowText(const CString& text);
  void SetOwnerDialog(CWnd* owner) { m_ownerDialog = owner; }
  CWnd* GetOwnerDialog() const { return m_ownerDialog; }
  CReportEditor& Canvas() { return *m_canvas; }
  const CRect& ShownRect() const { return m_shown; }

 protected:
  void OnMouseMove(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  std::unique_ptr<CReportEditor> m_canvas;
  CWnd* m_ownerDialog = nullptr;
  CRect m_shown;
};

// A tooltip control whose texts beginning with "[" are drawn by the canvas.
class advToolTipCtrl : public CToolTipCtrl {
  DECLARE_DYNAMIC(advToolTipCtrl)
 public:
  advToolTipCtrl();
  ~advToolTipCtrl() override;
  CReportEditor& Canvas() { return *m_canvas; }

 protected:
  int OnCreate(LPCREATESTRUCT cs);
  BOOL OnShow(NMHDR* header, LRESULT* result);
  void OnCustomDraw(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  std::unique_ptr<CReportEditor> m_canvas;
  CString m_text;
};

// Lays a formatted text out on the canvas's single page and answers the size
// it needs.
CSize RenderTipText(CReportEditor& canvas, const CString& text);

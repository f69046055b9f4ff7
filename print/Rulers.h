// The chrome around the preview's canvas: a ruler above it and one at its
// left, which follow the canvas's scrolling, zoom and unit and mark the
// mouse's place, and the corner box where they meet, which chooses the unit.
#pragma once

#include "platform/CString.h"
#include "platform/window/Wnd.h"

// The units of the rulers and the corner box. The canvas knows pixels and
// tenths of a millimetre; inches are a ruler's way of counting a metric
// canvas.
enum : int { RULER_PIXELS = 0, RULER_CENTIMETRES = 1, RULER_INCHES = 2 };

class CRuler : public CWnd {
 public:
  explicit CRuler(bool vertical) : m_vertical(vertical) {}
  using CWnd::Create;
  BOOL Create(const RECT& rect, CWnd* parent, UINT id);

  // Each removes the marker and repaints when the value changes.
  void SetScrollOffset(int offset);
  void SetUnit(int unit);
  void SetZoom(double zoom);
  // A position in the ruler's client coordinates, -1 for none; repaints
  // when it moved.
  void SetMarker(int position, int kind);
  int GetScrollOffset() const { return m_offset; }
  int GetUnit() const { return m_unit; }
  double GetZoom() const { return m_zoom; }
  int GetMarkerPosition() const { return m_markerPosition; }
  int GetMarkerKind() const { return m_markerKind; }
  // Where the marker stands on the scale, in the ruler's unit; empty
  // without a marker.
  CString GetPositionText() const;
  // The length of one numbered step of the scale, in pixels.
  double StepLength() const;
  // Draws the whole ruler into dc over the client rectangle.
  void Paint(CDC* dc, const CRect& client);

 protected:
  void OnPaint();
  BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  void Repaint();
  void RemoveMarker();
  DECLARE_MESSAGE_MAP()

  bool m_vertical;
  int m_offset = 0;
  int m_unit = RULER_CENTIMETRES;
  int m_markerPosition = -1;
  int m_markerKind = 0;
  double m_zoom = 1.0;
};

class CHorzRuler : public CRuler {
 public:
  CHorzRuler() : CRuler(false) {}
};

class CVertRuler : public CRuler {
 public:
  CVertRuler() : CRuler(true) {}
};

class CCornerBox : public CWnd {
 public:
  using CWnd::Create;
  BOOL Create(const RECT& rect, CWnd* parent, UINT id);
  void SetUnit(int unit);
  int GetUnit() const { return m_unit; }
  // "px", "cm" or "po": what the box shows for its unit.
  CString GetUnitText() const;
  void Paint(CDC* dc, const CRect& client);

 protected:
  void OnPaint();
  BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  void OnLButtonUp(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

  int m_unit = RULER_CENTIMETRES;
};

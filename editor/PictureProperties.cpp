/*
 * Edits a report picture's file, anchor and height option, with a preview drawn by a static
 * control. SetValues loads the object into the dialog, OnBrowse changes only the dialog and its
 * preview, and OnOK writes to the object. File names are made relative to the program folder on
 * OK, and the preview resolves such names when it loads them.
 */
#include "editor/PictureProperties.h"

#include <algorithm>

#include "frame/SharedHelpers.h"
#include "platform/Paths.h"
#include "platform/cp1252.h"
#include "platform/draw/DC.h"
#include "platform/window/CommonDialogs.h"
#include "platform/window/DialogRows.h"
#include "platform/window/PaintDC.h"
#include "preview/ReportEntityPicture.h"

namespace {

DialogTemplate PictureTemplate() {
  DialogTemplate t;
  t.id = IDD_PICTURE_PROPERTIES;
  t.caption = "Propriétes Image"_w;
  t.cx = 250;
  t.cy = 166;
  t.controls = {
      row::Label("Fichier", 7, 9, 40),
      row::Edit(IDC_PICTURE_FILE, 50, 7, 170),
      row::Button(IDC_PICTURE_BROWSE, "...", 224, 6, 19),
      row::Label("Aperçu"_w, 7, 26, 40),
      {IDC_PICTURE_PREVIEW, "Static", "", SS_LEFT, 50, 24, 120, 80},
      row::Label("Encrage", 7, 112, 40),
      row::ComboBox(IDC_PICTURE_ANCHOR, 50, 110, 120, 100, CBS_DROPDOWN),
      row::Check(IDC_PICTURE_AUTO_HEIGHT, "Ajustement automatique de la hauteur", 50, 128, 190),
      row::Ok("OK", 137, 146),
      row::Cancel("Annuler", 193, 146),
  };
  return t;
}

const DialogTemplateRegistration kPictureReg(PictureTemplate());

// The order is part of the stored value: m_anchor is the position here plus 1, so "Haut, Gauche"
// is 1 and "Centré, Centré" is 9. Inserting or moving an entry would change the meaning of
// existing anchors.
const char* const kAnchors[] = {"Haut, Gauche"_w,  "Haut, Centré"_w, "Haut, Droit"_w,    "Centré, Droit"_w, "Bas, Droit"_w,
                                "Bas, Centré"_w,   "Bas, Gauche"_w,  "Centré, Gauche"_w, "Centré, Centré"_w};

// Descriptions and patterns alternate between bars, patterns within a pair are separated by
// semicolons, and a double bar ends the list.
const char kImageFilter[] =
    "Fichiers Images|*.bmp;*.gif;*.jpg;*.jpeg;*.png;*.ico;*.tif;*.tiff;*.tga;*.pcx;*.wbmp;*.wmf;*.emf;*.j2k;*.jp2;"
    "*.jbg;*.j2c;*.jpc;*.pgx;*.pnm;*.pgm;*.ppm;*.ras|Images BMP|*.bmp|Images GIF|*.gif|Images JPG|*.jpg;*.jpeg|"
    "Images PNG|*.png|Images ICO, CUR|*.ico;*.cur|Images TIF|*.tif;*.tiff|Images TGA|*.tga|Images PCX|*.pcx|"
    "Images WBMP|*.wbmp|Images WMF, EMF|*.wmf;*.emf|Images JP2|*.j2k;*.jp2|Images JPC|*.j2c;*.jpc|"
    "Images PGX|*.pgx|Images RAS|*.ras|Images PNM|*.pnm;*.pgm;*.ppm||";

}  // namespace

// ---------------------------------------------------------------- preview

BEGIN_MESSAGE_MAP(CPicturePreview, CStatic)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

void CPicturePreview::SetPicture(const CString& file) {
  m_file = file;
  // The old image is dropped first, so a failed load cannot leave it showing under the new name.
  m_image.Clear();
  // A file that cannot be read leaves the crossed box; nothing is said.
  if (!file.IsEmpty()) m_image.Load(Paths::ForReading(ResolveAppRelativePath(file)).c_str());
  if (m_hWnd) Invalidate(TRUE);
}

void CPicturePreview::OnPaint() {
  CPaintDC dc(this);
  CRect r;
  GetClientRect(&r);
  // Drawn off screen, then copied: the background is never erased apart.
  CDC memory;
  memory.CreateCompatibleDC(&dc);
  CBitmap bitmap;
  // The bitmap is made from the window's DC because a new memory DC holds a monochrome bitmap, and
  // one compatible with it would lose the colours.
  bitmap.CreateCompatibleBitmap(&dc, r.Width(), r.Height());
  memory.SelectObject(&bitmap);
  if (m_image.IsValid()) {
    m_image.Draw(&memory, r);
  } else {
    CPen red(PS_SOLID, 1, RGB(255, 0, 0));
    memory.SelectObject(&red);
    memory.SelectStockObject(WHITE_BRUSH);
    memory.Rectangle(&r);
    memory.MoveTo(r.left, r.top);
    memory.LineTo(r.right, r.bottom);
    // The red pen is destroyed at the end of this block, and GDI does not delete a pen that is
    // still selected, so a stock pen takes its place.
    memory.SelectStockObject(BLACK_PEN);
  }
  dc.BitBlt(0, 0, r.Width(), r.Height(), &memory, 0, 0, SRCCOPY);
}

// ----------------------------------------------------------------- dialog

BEGIN_MESSAGE_MAP(CReportPictureProperties, CDialog)
  ON_BN_CLICKED(IDC_PICTURE_BROWSE, &CReportPictureProperties::OnBrowse)
END_MESSAGE_MAP()

CReportPictureProperties::CReportPictureProperties(CDiagramEntity* object)
    : CReportPropertyDialog(IDD_PICTURE_PROPERTIES, object) {}

// The anchor's selection is not exchanged here. SetValues sets it and OnOK reads it, so UpdateData
// leaves it alone.
void CReportPictureProperties::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDC_PICTURE_PREVIEW, m_preview);
  DDX_Control(dx, IDC_PICTURE_ANCHOR, m_anchorList);
  DDX_Text(dx, IDC_PICTURE_FILE, m_fileName);
  DDX_Check(dx, IDC_PICTURE_AUTO_HEIGHT, m_autoHeight);
}

BOOL CReportPictureProperties::OnInitDialog() {
  CDialog::OnInitDialog();
  // The list is attached by the exchange in the base call, so it can be filled only now.
  if (m_anchorList.GetCount() == 0)
    for (const char* a : kAnchors) m_anchorList.AddString(a);
  return TRUE;
}

void CReportPictureProperties::SetValues() {
  auto* picture = dynamic_cast<CReportEntityPicture*>(m_object);
  if (!picture) return;
  m_fileName = picture->GetFileName();
  if (m_hWnd) m_preview.SetPicture(m_fileName);
  // An anchor beyond the list leaves it without selection (OK keeps it).
  const int anchor = std::max(picture->m_anchor, 1) - 1;
  // An anchor of 9 selects entry 8, while 0 or less is treated as 1 and selects entry 0. An anchor
  // of 12 would be entry 11, past the nine entries, and clears the selection.
  if (m_anchorList.m_hWnd) m_anchorList.SetCurSel(anchor < m_anchorList.GetCount() ? anchor : -1);
  ShowValues();
}

void CReportPictureProperties::OnBrowse() {
  CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kImageFilter, this);
  dialog.m_ofn.lpstrTitle = "Chargement Image";
  // The dialog structure keeps only a pointer to this text, so the string must live until DoModal
  // returns.
  const CString folder = GetAppFolder();
  dialog.m_ofn.lpstrInitialDir = folder;
  if (dialog.DoModal() != IDOK) return;
  // Saves the state of the check box before ShowValues writes all the controls again. The file
  // name read here is then replaced by the chosen path, which stays as chosen until OK.
  UpdateData(TRUE);
  m_fileName = dialog.GetPathName();
  m_preview.SetPicture(m_fileName);
  ShowValues();
}

void CReportPictureProperties::OnOK() {
  auto* picture = dynamic_cast<CReportEntityPicture*>(m_object);
  UpdateData(TRUE);
  m_fileName = MakeAppRelativePath(m_fileName);
  if (!picture) return HideAndRedraw();
  // A new name drops the loaded image: the object reads the file again.
  picture->SetFileName(m_fileName);
  const int sel = m_anchorList.GetCurSel();
  if (sel >= 0) picture->m_anchor = sel + 1;
  // Runs after the new name is set, so that the height is fitted to the new image and not to the
  // previous one.
  if (m_autoHeight) picture->FitHeightToImage();
  // Shows the name in its relative form, ready for the next time the hidden dialog appears.
  ShowValues();
  HideAndRedraw();
}

// The picture dialog, and which dialog each kind of object opens.
#include "editor/GridProperties.h"
#include "editor/PictureProperties.h"
#include "editor/ShapeProperties.h"
#include "editor/TextProperties.h"
#include "frame/SharedHelpers.h"
#include "platform/Paths.h"
#include "platform/cp1252.h"
#include "platform/draw/DC.h"
#include "preview/ReportEntityBox.h"
#include "preview/ReportEntityField.h"
#include "preview/ReportEntityLabel.h"
#include "preview/ReportEntityLine.h"
#include "preview/ReportEntityPicture.h"
#include "tests/editor/EditorTestSupport.h"

namespace {

// Writes one image to two temporary folders and makes the first the program folder, so that the
// tests can compare how a name inside it and a name outside it are stored.
class PictureDialog : public PropertyDialogs {
 protected:
  void SetUp() override {
    PropertyDialogs::SetUp();
    std::filesystem::create_directories(app.file("Images"));
    // Twice as wide as high, so a height taken from the image is half the rectangle's width.
    CImageDC image(200, 100, RGB(0, 0, 160));
    ASSERT_TRUE(image.SavePng(app.file("Images/logo.png").c_str()));
    ASSERT_TRUE(image.SavePng(elsewhere.file("other.png").c_str()));
    Paths::SetProgramFolder(app.path().c_str());
  }
  void TearDown() override {
    // The program folder is static state, so it is cleared here. Otherwise later tests would
    // resolve relative names against this fixture's folder.
    Paths::SetProgramFolder("");
    PropertyDialogs::TearDown();
  }
  // Picks a file in the browse dialog by its full name.
  void Browse(DialogDriver& d, const std::string& file) {
    // The path is captured by value, and the answer is registered before the click that opens the
    // browse dialog.
    user.ExpectDialog("Chargement Image", [file](HWND b) {
      DialogDriver(b).TypeInto(IDC_FILE_NAME, Paths::FromNative(file));
      DialogDriver(b).Click(IDOK);
    });
    d.Click(IDC_PICTURE_BROWSE);
  }
  TempDir app, elsewhere;
};

TEST_F(PictureDialog, AFileOfTheProgramFolderIsStoredRelativeToIt) {
  CReportEntityPicture picture;
  picture.SetRect(0, 0, 100, 10);
  HWND w = Open(picture);
  ASSERT_TRUE(w);
  DialogDriver d(w);
  CReportPictureProperties* dialog = DialogOf<CReportPictureProperties>(picture);
  EXPECT_EQ(d.Text(IDC_PICTURE_ANCHOR), "Haut, Gauche");
  EXPECT_FALSE(dialog->m_preview.GetImage().IsValid()) << "no file: the crossed box";
  Browse(d, app.file("Images/logo.png"));
  EXPECT_TRUE(dialog->m_preview.GetImage().IsValid());
  // The accented entry needs _w, which gives the literal in Windows-1252, the encoding of the
  // dialog's texts.
  d.Select(IDC_PICTURE_ANCHOR, "Bas, Centré"_w);
  Picture(w, "picture_properties.png");
  d.Click(IDOK);
  // The folder's own path is replaced by a leading dot, and the separators are backslashes
  // whatever the platform's own are.
  EXPECT_EQ(picture.GetFileName(), ".\\Images\\logo.png");
  EXPECT_EQ(picture.m_anchor, 6);
  // The width of 100 is kept and the height becomes 100 x 100 / 200 = 50.
  EXPECT_EQ(picture.GetRect(), CRect(0, 0, 100, 50)) << "the height follows the image";

  // Elsewhere: the full path; the height unticked keeps the rectangle.
  picture.SetRect(0, 0, 100, 10);
  // The second opening uses the same dialog object, so the pointer taken after the first one still
  // serves.
  picture.ShowProperties(&editor);
  EXPECT_TRUE(dialog->m_preview.GetImage().IsValid()) << "the relative name previews from the program folder";
  Browse(d, elsewhere.file("other.png"));
  // The box was ticked, as the computed height above shows, so this click clears it and the
  // rectangle stays 10 high.
  d.Click(IDC_PICTURE_AUTO_HEIGHT);
  d.Click(IDOK);
  EXPECT_EQ(picture.GetFileName(), Paths::FromNative(elsewhere.file("other.png")));
  EXPECT_EQ(picture.GetRect(), CRect(0, 0, 100, 10));
  EXPECT_EQ(picture.m_anchor, 6);

  // A file that cannot be read: the crossed box, no message, the name kept.
  picture.m_anchor = 12;
  picture.ShowProperties(&editor);
  EXPECT_EQ(d.Text(IDC_PICTURE_ANCHOR), "") << "an anchor beyond the list selects nothing";
  d.TypeInto(IDC_PICTURE_FILE, ".\\Images\\absent.png");
  d.Click(IDOK);
  EXPECT_EQ(picture.GetFileName(), ".\\Images\\absent.png");
  // With nothing selected, OK leaves the object's anchor alone instead of storing a list position
  // such as -1.
  EXPECT_EQ(picture.m_anchor, 12);
  // The missing name is given to the preview directly, as the dialog is already closed by its OK.
  dialog->m_preview.SetPicture(picture.GetFileName());
  EXPECT_FALSE(dialog->m_preview.GetImage().IsValid());
}

TEST_F(PropertyDialogs, EachKindOfObjectOpensItsOwnDialog) {
  CReportEntityBox box;
  CReportEntityEllipse ellipse;
  CReportEntityLine line;
  CReportEntityField field;
  CReportEntityLabel label;
  CReportEntityGrid grid;
  CReportEntityPicture picture;
  // The base class itself, as the counterexample to the seven kinds in the table.
  CDiagramEntity plain;
  const struct {
    CDiagramEntity* object;
    const char* caption;
    UINT id;
    const char* picture;
  } kinds[] = {{&box, "Box properties", IDD_BOX_PROPERTIES, nullptr},
               {&ellipse, "Ellipse properties", IDD_ELLIPSE_PROPERTIES, "ellipse_properties.png"},
               {&line, "Line properties", IDD_LINE_PROPERTIES, nullptr},
               {&field, "Field properties", IDD_FIELD_PROPERTIES, nullptr},
               {&label, "Propriétes Label"_w, IDD_LABEL_PROPERTIES, nullptr},
               {&grid, "Data grid properties", IDD_GRID_PROPERTIES, nullptr},
               {&picture, "Propriétes Image"_w, IDD_PICTURE_PROPERTIES, nullptr}};
  for (const auto& k : kinds) {
    HWND w = Open(*k.object);
    ASSERT_TRUE(w) << k.caption;
    CString caption;
    CWnd::FromHandle(w)->GetWindowText(caption);
    EXPECT_EQ(caption, k.caption);
    // The template number tells the dialogs apart even if two captions were ever the same.
    EXPECT_EQ(dynamic_cast<CDialog*>(k.object->m_propertyDialog)->GetTemplateId(), k.id);
    EXPECT_EQ(::GetWindow(w, GW_OWNER), editor.m_hWnd) << "owned by the editor window";
    if (k.picture) Picture(w, k.picture);
    // Cancel hides this dialog before the next one opens and leaves the defaults for new objects
    // as they were.
    DialogDriver(w).Click(IDCANCEL);
  }
  Open(plain);
  EXPECT_EQ(plain.m_propertyDialog, nullptr) << "a plain object has no dialog";
}

}  // namespace

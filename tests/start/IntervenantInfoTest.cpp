// The contact card dialog: the text shown as given, read-only, the button
// kept at the bottom centre when the dialog grows, Escape closes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/cp1252.h"
#include "platform/window/PaintDC.h"
#include "platform/window/ScriptedInput.h"
#include "platform/window/Window.h"
#include "start/IntervenantInfo.h"
#include "tests/support/TestSupport.h"

namespace {

// The handler given to ExpectDialog has to be in place before DoModal, which returns only once the
// dialog is closed; the Escape that ends the handler is what lets it return.
TEST(ContactCard, ShowsTheTextReadOnlyAndKeepsItsButtonCentred) {
  ResetWindowLayer();
  const CString text = "Club des Sports\r\n\r\n1 rue du Téléphérique\r\nTel1 : 04 79 00 00 00\r\n"_w;
  TestUser user;
  user.ExpectDialog("Intervenant", [&](HWND w) {
    DialogDriver d(w);
    EXPECT_EQ(d.Text(IDC_INTERVENANT_INFO_TEXTE), text);
    EXPECT_TRUE(GetWindowLong(d.Control(IDC_INTERVENANT_INFO_TEXTE), GWL_STYLE) & ES_READONLY);
    d.Focus(IDC_INTERVENANT_INFO_TEXTE);
    // The X goes to the focused text control, so the unchanged text shows the read-only style at
    // work and not just set.
    d.Type("X");
    EXPECT_EQ(d.Text(IDC_INTERVENANT_INFO_TEXTE), text) << "nothing can be typed";
    const std::string folder = NIVALO_PICTURES;
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(SaveWindowPng(w, (folder + "/intervenant_info.png").c_str()));
    CRect before;
    GetWindowRect(w, &before);
    // The window grows by 200 and 100, so a button left where it was would fail both checks below.
    MoveWindow(w, before.left, before.top, before.Width() + 200, before.Height() + 100, TRUE);
    CRect client, button;
    GetClientRect(w, &client);
    GetWindowRect(d.Control(IDCANCEL), &button);
    // GetWindowRect gives screen coordinates and GetClientRect client ones; the button's corner is
    // converted before the two are compared.
    POINT p = {button.left, button.top};
    ScreenToClient(w, &p);
    EXPECT_NEAR(p.x + button.Width() / 2, client.Width() / 2, 2) << "centred";
    EXPECT_GT(p.y, client.Height() - button.Height() - 30) << "at the bottom";
    d.Press(VK_ESCAPE);
  });
  CIntervenantInfo dialog(nullptr, text);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  ResetWindowLayer();
}

}  // namespace

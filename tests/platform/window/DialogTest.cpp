/*
 * Drives modal dialogs, popup menus and edit controls with scripted input and checks what the
 * calling code gets back. Static objects register the templates under numeric ids, and a dialog
 * names its template by id alone. Steps are queued on a scripted user before DoModal or
 * TrackPopupMenu is called, because that call returns only once the dialog or menu is done. What
 * was typed reaches the dialog's fields through DoDataExchange, so the tests read those fields
 * after the modal call.
 */
#include <climits>

#include "platform/window/Controls.h"
#include "platform/window/Dialog.h"
#include "platform/window/Menu.h"
#include "platform/window/ScriptedInput.h"
#include "tests/platform/window/WindowTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

enum { kName = 100, kCheck = 101, kRadioA = 102, kRadioB = 103, kCombo = 104, kNested = 105 };

DialogTemplate SampleTemplate() {
  DialogTemplate t;
  t.id = 9001;
  t.caption = "Fiche concurrent";
  t.cx = 200;
  t.cy = 120;
  // The order of the entries is the Tab order, and WS_GROUP cuts it into groups: the one on
  // kRadioA opens the radio group, the one on kCombo ends it. Without the latter the combo and the
  // push buttons would belong to the radio group.
  t.controls = {
      {kName, "Edit", "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 10, 10, 100, 12},
      {kCheck, "Button", "Inscrit", WS_TABSTOP | BS_AUTOCHECKBOX, 10, 30, 80, 10},
      {kRadioA, "Button", "Homme", WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 10, 45, 50, 10},
      {kRadioB, "Button", "Dame", BS_AUTORADIOBUTTON, 70, 45, 50, 10},
      {kCombo, "ComboBox", "", WS_TABSTOP | WS_GROUP | CBS_DROPDOWNLIST, 10, 60, 100, 60},
      {kNested, "Button", "Détail"_w, WS_TABSTOP, 120, 10, 60, 14},
      {IDOK, "Button", "Valider", WS_TABSTOP | BS_DEFPUSHBUTTON, 40, 100, 50, 14},
      {IDCANCEL, "Button", "Annuler", WS_TABSTOP, 100, 100, 50, 14},
  };
  return t;
}

// Holds nothing but a default button, so Enter alone closes it with IDOK.
DialogTemplate NestedTemplate() {
  DialogTemplate t;
  t.id = 9002;
  t.caption = "Détail"_w;
  t.cx = 100;
  t.cy = 40;
  t.controls = {{IDOK, "Button", "OK", WS_TABSTOP | BS_DEFPUSHBUTTON, 10, 20, 40, 14}};
  return t;
}

// A number behind its label, on a group's page.
DialogTemplate TurnsTemplate() {
  DialogTemplate t;
  t.id = 9011;
  t.caption = "Tirage au sort";
  t.cx = 160;
  t.cy = 60;
  // The label has to come right before the edit, since the message for a refused number takes the
  // field's name from it.
  t.controls = {
      {-1, "Static", "Nombre de &tours :", 0, 6, 8, 62, 10},
      {kName, "Edit", "", WS_TABSTOP | WS_BORDER, 70, 6, 40, 12},
      {IDOK, "Button", "OK", WS_TABSTOP | BS_DEFPUSHBUTTON, 6, 40, 40, 14},
  };
  return t;
}

// Built at namespace scope, so the ids 9001, 9002 and 9011 are known before a test body runs.
const DialogTemplateRegistration kSample(SampleTemplate());
const DialogTemplateRegistration kNestedReg(NestedTemplate());
const DialogTemplateRegistration kTurnsReg(TurnsTemplate());

class SampleDialog : public CDialog {
 public:
  SampleDialog() : CDialog(9001) {}
  CString name = "DUPONT";
  int registered = 1;
  // Index within the radio group, not a control id: 0 is Homme, 1 is Dame. Starting at 1 shows
  // that the field, not the first button, decides what is checked.
  int sex = 1;
  // Index in the combo's list as filled by OnInitDialog: 0 is U12, 2 is U16.
  int category = 0;
  INT_PTR nestedResult = 0;
  int nestedRuns = 0;

  BOOL OnInitDialog() override {
    CComboBox* combo = static_cast<CComboBox*>(GetDlgItem(kCombo));
    for (const char* c : {"U12", "U14", "U16"}) ::SendMessage(combo->m_hWnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(c));
    // The base call moves the fields into the controls, so it comes after the strings: category 0
    // can select U12 only if the list already has it.
    return CDialog::OnInitDialog();
  }
  // Runs in both directions: fields to controls when the dialog opens, controls to fields when it
  // is validated.
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Text(dx, kName, name);
    // Must directly follow the DDX call of the same field, because a failure sends the focus back
    // to the control exchanged last.
    DDV_MaxChars(dx, name, 10);
    DDX_Check(dx, kCheck, registered);
    // Takes the first button of the group, the one with WS_GROUP, and finds the others from there.
    DDX_Radio(dx, kRadioA, sex);
    DDX_CBIndex(dx, kCombo, category);
  }
  void OnNestedClicked() {
    ++nestedRuns;
    // Passing this as parent is what disables the outer dialog while the nested one runs. DoModal
    // blocks inside the click handler, so nestedResult is set before the click is over.
    CDialog nested(9002, this);
    nestedResult = nested.DoModal();
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SampleDialog, CDialog)
  ON_BN_CLICKED(kNested, &SampleDialog::OnNestedClicked)
END_MESSAGE_MAP()

using Dialogs = WindowLayerTest;

TEST_F(Dialogs, TheUserFillsTheFormAndValidatesWithTheDefaultButton) {
  TestUser user;
  user.ExpectDialog("Fiche", [](HWND w) {
    DialogDriver d(w);
    EXPECT_EQ(d.Text(kName), "DUPONT");
    EXPECT_TRUE(d.IsChecked(kCheck));
    EXPECT_TRUE(d.IsChecked(kRadioB));
    EXPECT_EQ(d.Text(kCombo), "U12");
    d.TypeInto(kName, "martin");
    d.Click(kCheck);
    d.Click(kRadioA);
    d.Select(kCombo, "U16");
    // Enter presses the default button from an edit, but would press a focused push button
    // instead.
    d.Focus(kName);
    d.Press(VK_RETURN);
  });
  SampleDialog dialog;
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.name, "martin");
  EXPECT_EQ(dialog.registered, 0);
  EXPECT_EQ(dialog.sex, 0);
  EXPECT_EQ(dialog.category, 2);
  // The C++ object outlives its window, which is gone once DoModal returns.
  EXPECT_FALSE(IsWindow(dialog.m_hWnd));
}

// The controls of a template have no object of their own: GetDlgItem wraps
// each in an object of its control's class, so casting the answer to that
// class is sound.
TEST_F(Dialogs, TemplateControlsAreWrappedInTheirOwnClass) {
  TestUser user;
  user.ExpectDialog("Fiche", [](HWND w) {
    CWnd* dialog = CWnd::FromHandle(w);
    EXPECT_TRUE(dialog->GetDlgItem(kName)->IsKindOf(RUNTIME_CLASS(CEdit)));
    EXPECT_TRUE(dialog->GetDlgItem(kCheck)->IsKindOf(RUNTIME_CLASS(CButton)));
    CWnd* combo = dialog->GetDlgItem(kCombo);
    // Fatal, so that the cast below is reached only with a real CComboBox.
    ASSERT_TRUE(combo->IsKindOf(RUNTIME_CLASS(CComboBox)));
    EXPECT_EQ(static_cast<CComboBox*>(combo)->GetCount(), 3);
    EXPECT_EQ(dialog->GetDlgItem(kCombo), combo);
    DialogDriver(w).Press(VK_ESCAPE);
  });
  SampleDialog dialog;
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

// Cancelling skips the transfer from the controls, so the typed "X" never reaches name.
TEST_F(Dialogs, EscapeCancelsAndKeepsTheData) {
  TestUser user;
  user.ExpectDialog("Fiche", [](HWND w) {
    DialogDriver d(w);
    d.TypeInto(kName, "X");
    d.Press(VK_ESCAPE);
  });
  SampleDialog dialog;
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(dialog.name, "DUPONT");
}

// The 18 characters typed exceed the limit of 10, so the first OK brings up a message box instead
// of closing. The third step then meets the same dialog, still open, and DoModal returns only
// after the second OK.
TEST_F(Dialogs, AFailedValidationKeepsTheDialogOpen) {
  TestUser user;
  user.ExpectDialog("Fiche", [](HWND w) {
        DialogDriver d(w);
        d.TypeInto(kName, "BEAUCOUP TROP LONG");
        d.Click(IDOK);
      })
      .Expect(IDOK, "au plus 10")
      .ExpectDialog("Fiche", [](HWND w) {
        DialogDriver d(w);
        EXPECT_EQ(GetFocus(), d.Control(kName));
        d.TypeInto(kName, "COURT");
        d.Click(IDOK);
      });
  SampleDialog dialog;
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.name, "COURT");
}

// The name field of the sample template, read as a whole number.
class NumberDialog : public CDialog {
 public:
  NumberDialog() : CDialog(9001) {}
  // Differs from each value expected below, so a transfer that did not happen would show.
  int number = 5;
  void DoDataExchange(CDataExchange* dx) override { DDX_Text(dx, kName, number); }
};

TEST_F(Dialogs, AWholeNumberBeyondTheIntRangeIsRefusedNotWrapped) {
  struct Case {
    const char* typed;
    bool accepted;
    // For a refused text this is the 7 typed at the second attempt. 2147483648 is one above
    // INT_MAX and would become INT_MIN if it wrapped.
    int value;
  } cases[] = {{"-2147483648", true, INT_MIN}, {"2147483647", true, INT_MAX},
               {"2147483648", false, 7},       {"99999999999", false, 7}, {"12x", false, 7}};
  for (const Case& c : cases) {
    TestUser user;
    user.ExpectDialog("Fiche", [&](HWND w) {
      DialogDriver d(w);
      d.TypeInto(kName, c.typed);
      d.Click(IDOK);
    });
    // A refusal needs two more steps, the message box and the reopened field; an accepted number
    // must not leave them waiting.
    if (!c.accepted)
      user.Expect(IDOK, "Entrez un nombre entier.").ExpectDialog("Fiche", [](HWND w) {
        DialogDriver d(w);
        d.TypeInto(kName, "7");
        d.Click(IDOK);
      });
    NumberDialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK) << c.typed;
    EXPECT_EQ(dialog.number, c.value) << c.typed;
  }
}

// A refused number names its field by the label before it, and the box
// bears the dialog's caption, as the dialogs' own checks do.
TEST_F(Dialogs, ARefusedNumberNamesItsFieldAndItsDialog) {
  class TurnsDialog : public CDialog {
   public:
    TurnsDialog() : CDialog(9011) {}
    int turns = 1;
    void DoDataExchange(CDataExchange* dx) override { DDX_Text(dx, kName, turns); }
  };
  TestUser user;
  user.ExpectDialog("Tirage", [](HWND w) {
        DialogDriver d(w);
        d.TypeInto(kName, "huit");
        d.Click(IDOK);
      })
      .Expect(IDOK, "Entrez un nombre entier.")
      .ExpectDialog("Tirage", [](HWND w) {
        DialogDriver d(w);
        EXPECT_EQ(GetFocus(), d.Control(kName)) << "back in the refused field";
        d.TypeInto(kName, "8");
        d.Click(IDOK);
      });
  TurnsDialog dialog;
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.turns, 8);
  // Only the message box is counted here, not the two dialog steps. The check is fatal because the
  // next lines read element 0.
  ASSERT_EQ(user.Shown().size(), 1u);
  // The label's ampersand, which marks its access key, is left out of the message.
  EXPECT_EQ(user.Shown()[0].text, "La zone Nombre de tours : Entrez un nombre entier.");
  EXPECT_EQ(user.Shown()[0].caption, "Tirage au sort");
}

TEST_F(Dialogs, TabFollowsTheTemplateOrderAndSkipsDisabledControls) {
  TestUser user;
  user.ExpectDialog("Fiche", [](HWND w) {
    DialogDriver d(w);
    EXPECT_EQ(GetFocus(), d.Control(kName));
    EnableWindow(d.Control(kCheck), FALSE);
    d.Press(VK_TAB);
    // kRadioB has no WS_TABSTOP in the template; it gets the focus because sex starts at 1 and
    // checks it.
    EXPECT_EQ(GetFocus(), d.Control(kRadioB)) << "the checked button of the group";
    d.Press(VK_TAB, Input::Shift);
    EXPECT_EQ(GetFocus(), d.Control(kName));
    // Going back from the first stop wraps round to the last one, the Annuler button.
    d.Press(VK_TAB, Input::Shift);
    EXPECT_EQ(GetFocus(), d.Control(IDCANCEL));
    d.Press(VK_RETURN);  // Enter on a focused button presses that button
  });
  SampleDialog dialog;
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(Dialogs, NestedModalsTakeTheNextStepsAndDisableTheirOwner) {
  TestUser user;
  user.ExpectDialog("Fiche", [](HWND w) {
        DialogDriver d(w);
        d.Click(kNested);
        // The click returns only after the nested dialog has closed, so the second step has
        // already run inside this one and the owner is enabled again.
        EXPECT_TRUE(IsWindowEnabled(w));
        d.Click(IDOK);
      })
      .ExpectDialog("Détail"_w, [](HWND w) {
        HWND owner = GetParent(w);
        EXPECT_FALSE(IsWindowEnabled(owner));
        // Clicks on the disabled owner go nowhere.
        DialogDriver(owner).Click(kNested);
        DialogDriver(w).Press(VK_RETURN);
      });
  SampleDialog dialog;
  EXPECT_EQ(dialog.DoModal(), IDOK);
  // Still 1, since the click on the disabled owner started no second nested dialog.
  EXPECT_EQ(dialog.nestedRuns, 1);
  EXPECT_EQ(dialog.nestedResult, IDOK);
}

// No step is queued, so the dialog is reported through onUnexpected, with its caption in the text,
// and closed as cancelled instead of blocking.
TEST_F(Dialogs, AnUnexpectedDialogIsReportedAndCancelled) {
  ScriptedUser user;
  std::vector<CString> unexpected;
  user.onUnexpected = [&](const CString& what) { unexpected.push_back(what); };
  SampleDialog dialog;
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  ASSERT_EQ(unexpected.size(), 1u);
  EXPECT_NE(unexpected[0].Find("Fiche concurrent"), -1);
}

// The result -1 cannot be mistaken for a button, as IDOK and IDCANCEL are positive.
TEST_F(Dialogs, AnUnknownTemplateMakesNoDialog) {
  CDialog dialog(4242);
  EXPECT_EQ(dialog.DoModal(), -1);
}

TEST_F(Dialogs, PopupMenusAnswerThePickedEnabledCommand) {
  CMenu menu;
  menu.CreatePopupMenu();
  menu.AppendMenu(MF_STRING, 1000, "Largeur");
  menu.AppendMenu(MF_SEPARATOR);
  CMenu sub;
  sub.CreatePopupMenu();
  sub.AppendMenu(MF_STRING | MF_GRAYED, 1001, "Paysage");
  // Detach gives up the handle, so sub's destructor does not destroy a menu that now belongs to
  // its parent.
  menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub.Detach()), "Orientation");
  TestUser user;
  user.ExpectMenu(1000);
  // With TPM_RETURNCMD the chosen id is the return value, so no owner window is needed to receive
  // a command.
  EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 0, 0, nullptr), 1000);

  ScriptedUser strict;
  std::vector<CString> unexpected;
  strict.onUnexpected = [&](const CString& what) { unexpected.push_back(what); };
  strict.ExpectMenu(1001);
  // The greyed item cannot be picked: the answer is 0, meaning no command, and the failed step is
  // reported once.
  EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 0, 0, nullptr), 0);
  EXPECT_EQ(unexpected.size(), 1u);
}

TEST_F(Dialogs, EditControlsApplyTheirStylesToTypedText) {
  HWND top = CreateWindowEx(0, "#32770", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 100, nullptr, nullptr, nullptr, nullptr);
  HWND upper = CreateWindowEx(0, "Edit", "", WS_CHILD | WS_VISIBLE | ES_UPPERCASE, 0, 0, 100, 20, top, ControlId(1), nullptr, nullptr);
  HWND number = CreateWindowEx(0, "Edit", "", WS_CHILD | WS_VISIBLE | ES_NUMBER, 0, 30, 100, 20, top, ControlId(2), nullptr, nullptr);
  // Five characters at most: the sixth letter of "élodie" is dropped, and the rest is put in
  // capitals, accent included.
  SendMessage(upper, EM_LIMITTEXT, 5);
  SetFocus(upper);
  Input::TypeText("élodie"_w);
  EXPECT_EQ(GetWindowTextString(upper), CString("ÉLODI"_w));
  SetFocus(number);
  // ES_NUMBER lets only digits through, so the "a" is lost and "12" remains.
  Input::TypeText("1a2");
  EXPECT_EQ(GetWindowTextString(number), "12");
  Input::PressKey(VK_BACK);
  EXPECT_EQ(GetWindowTextString(number), "1");
}

}  // namespace

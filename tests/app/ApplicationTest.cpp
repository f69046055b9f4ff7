// The application object's start-up: profile, numbers, registered messages,
// the soft name of the parameter text.
#include <clocale>
#include <cstdio>
#include <set>
#include <string>

#include "frame/SharedHelpers.h"
#include "app/Nivalo_dllApp.h"
#include "app/WindowMessages.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/window/Window.h"
#include "preview/RdiMessages.h"
#include "tests/support/TestSupport.h"

namespace {

// The profile's name follows the running module, so this test program, app_tests, gets
// "\app_tests.ini", 14 characters with the backslash.
TEST(Application, ProfileIsTheModuleNameBesideItsFile) {
  const CString expected = GetAppFolder() + Paths::ModuleName() + ".ini";
  EXPECT_EQ(theApp.GetProfileName(), expected);
  // The platform keeps a current profile beside the application's own name. Fixtures that switch
  // it put it back in TearDown; otherwise this check would depend on the order of the tests.
  EXPECT_EQ(GetProfileName(), expected);
  EXPECT_EQ(CNivalo_dllApp::ProfileFileName(), expected);
  EXPECT_TRUE(expected.Right(14) == "\\app_tests.ini") << expected.GetString();
  EXPECT_EQ(AfxGetApp(), &theApp);
}

TEST(Application, NumbersAreWrittenWithAPoint) {
  char text[16];
  // snprintf follows the process's LC_NUMERIC: a French locale would write "3,5".
  std::snprintf(text, sizeof text, "%.1f", 3.5);
  EXPECT_STREQ(text, "3.5");
  // A null locale asks for the current one and changes nothing.
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
}

TEST(Application, EveryMessageIsRegisteredOnceByName) {
  std::set<UINT> numbers;
  for (int i = 0; i < kRegisteredMessageCount; ++i) {
    // Windows gives the same number for the same name, from 0xC000 up, and 0 on failure. A name
    // listed twice therefore leaves the set smaller than the count.
    UINT n = RegisterWindowMessage(kRegisteredMessageNames[i]);
    EXPECT_GE(n, 0xC000u) << kRegisteredMessageNames[i];
    numbers.insert(n);
  }
  EXPECT_EQ(numbers.size(), static_cast<size_t>(kRegisteredMessageCount));
  // Pins the length of the list: adding or removing a message means changing this number too.
  EXPECT_EQ(kRegisteredMessageCount, 27);
  // The globals hold the numbers of their names, the canvas's as well.
  EXPECT_EQ(TRACK_MOUSE, RegisterWindowMessage("TRACK_MOUSE"));
  EXPECT_EQ(SOCKET_CONNECTION_COUNT, RegisterWindowMessage("SOCKET_CONNECTION_COUNT"));
  EXPECT_EQ(EXLISTBOX_LBUTTONUP, RegisterWindowMessage("{CF94DC6E-CE14-4d93-A06C-C67C7A5CBE0C}"));
  EXPECT_EQ(RDI_CLOSE_REPORT, RegisterWindowMessage("RDI_CLOSE_REPORT"));
  EXPECT_EQ(RDI_ZOOM, RegisterWindowMessage("RDI_ZOOM"));
}

// The cases show that the last option wins, that the name ends before the next option, and that
// "-Softname" with a capital is not recognised.
TEST(Application, SoftNameIsTheLastSoftnameOption) {
  struct Case {
    const char* parameters;
    const char* softName;
  } cases[] = {
      {"", ""},
      {" -softname ABC -silence", "ABC"},
      {" -softname ABC -softname DEF", "DEF"},
      {" -Softname ABC", ""},
  };
  for (const Case& c : cases) {
    // A new object for each case, so that a name left by the case before cannot pass for this
    // one's.
    CNivalo_dllApp app;
    app.SetParameterText(c.parameters);
    app.ReadSoftName();
    EXPECT_EQ(app.GetSoftName(), CString(c.softName)) << c.parameters;
  }
  // A second object is not the module's application.
  EXPECT_EQ(AfxGetApp(), &theApp);
}

}  // namespace

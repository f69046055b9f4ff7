#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/UserInterface.h"

namespace {

// Outside a scripted test no message box may be shown silently.
class FailingUser : public UserInterface {
 public:
  int MessageBox(const MessageBoxRequest& r) override {
    ADD_FAILURE() << "message box without a scripted user: " << cp1252::ToUtf8(r.text.str());
    return MessageBoxDefault(r.type);
  }
  bool ActOnModal(const ModalRequest& r) override {
    ADD_FAILURE() << "modal window without a scripted user: " << cp1252::ToUtf8(r.caption.str());
    return false;
  }
  unsigned ChooseMenuCommand(const MenuRequest&) override {
    ADD_FAILURE() << "popup menu without a scripted user";
    return 0;
  }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // What the system writes (profile, TMP) stays out of the user's own data
  // folder, and out of the other test processes' too: ctest runs the cases
  // side by side, and a profile key one case writes must not reach another.
  if (!std::getenv("NIVALO_DATA_DIR")) {
    const char* tmp = std::getenv("NIVALO_TEST_TMP");
    std::string base = tmp && *tmp ? tmp : (std::filesystem::temp_directory_path() / "nivalo-tests").string();
    setenv("NIVALO_DATA_DIR", (base + "/data/" + std::to_string(getpid())).c_str(), 1);
  }
  // Tests stay headless even on a desktop; the display tests open theirs.
  setenv("NIVALO_HEADLESS", "1", 1);
  static FailingUser user;
  SetCurrentUser(&user);
  return RUN_ALL_TESTS();
}

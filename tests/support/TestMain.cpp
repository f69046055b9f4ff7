#include <gtest/gtest.h>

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
  static FailingUser user;
  SetCurrentUser(&user);
  return RUN_ALL_TESTS();
}

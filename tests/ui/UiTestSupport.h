// A clean window layer and a private profile for each test of the toolkit.
#pragma once

#include <gtest/gtest.h>

#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/window/Window.h"
#include "tests/support/TestSupport.h"

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWindowLayer();
    SetProfileName(Paths::FromNative(tmp.file("nivalo_dll.ini")));
  }
  void TearDown() override {
    ResetWindowLayer();
    SetProfileName("");
  }
  TempDir tmp;
};

// A clean window layer for each test.
#pragma once

#include <gtest/gtest.h>

#include "platform/window/Window.h"

class WindowLayerTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetWindowLayer(); }
  void TearDown() override { ResetWindowLayer(); }
};

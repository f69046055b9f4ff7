// What the tests of the web exchanges share: the loopback stand-ins that
// the test command starts (scripts/standins.py) and tell the tests of
// through the environment.
#pragma once

#include <cstdlib>
#include <string>

#include "tests/support/ServerSupport.h"

inline std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

#define NIVALO_REQUIRE_STANDINS()                                                         \
  do {                                                                                    \
    if (Env("NIVALO_WEB_HOST").empty()) {                                                 \
      if (ServersRequired()) FAIL() << "the stand-ins of the web peers are not running";  \
      GTEST_SKIP() << "run scripts/test.sh: it starts the stand-ins of the web peers";    \
    }                                                                                     \
  } while (0)

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "platform/Paths.h"
#include "platform/Shell.h"
#include "tests/support/TestSupport.h"

namespace {

std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

}  // namespace

TEST(ShellOpen, HostileNamesReachTheOpenerAsOneArgument) {
  TempDir tmp;
  // A stand-in opener that records each argument on its own line.
  std::string opener = tmp.file("opener.sh");
  std::ofstream(opener) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.log\"\n";
  chmod(opener.c_str(), 0755);
  Shell::SetOpener({opener, "--first"});

  std::string hostile = tmp.file("r\xC3\xA9sultat final; rm -rf ~ 'x' \"y\" $(id).pdf");
  std::ofstream(hostile) << "%PDF";
  CString target = Paths::FromNative(hostile);
  std::vector<std::string> argv = Shell::OpenCommand(target);
  EXPECT_EQ((std::vector<std::string>{opener, "--first", hostile}), argv);

  EXPECT_GT(Shell::Open(target), 32);
  Shell::WaitForOpeners();
  EXPECT_EQ((std::vector<std::string>{"--first", hostile}), ReadLines(opener + ".log"));

  // Addresses pass as they are; a missing file runs nothing.
  EXPECT_EQ("https://example.org/a b;c", Shell::OpenCommand("https://example.org/a b;c").back());
  EXPECT_EQ("mailto:x@y.fr", Shell::OpenCommand("mailto:x@y.fr").back());
  EXPECT_EQ(2, Shell::Open(Paths::FromNative(tmp.file("absent.pdf"))));
  // A relative name that looks like an option becomes an absolute path.
  EXPECT_EQ('/', Shell::OpenCommand("-help").back()[0]);
  EXPECT_EQ('/', Shell::OpenCommand("--manual://x").back()[0]);

  Shell::SetOpener({tmp.file("no-such-opener")});
  EXPECT_EQ(31, Shell::Open(target));
  Shell::SetOpener({});
  EXPECT_EQ("xdg-open", Shell::OpenCommand(target).front());
}

/*
 * Checks that a link is screened before anything is started, and that an accepted one reaches the
 * opener program as a single argument. The tests start real processes, with a small script in
 * place of the opener; WaitAll waits for them and returns how many succeeded, so it must come
 * before the script's output is read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "startup/link_opener.h"

namespace ardenfall {
namespace {

namespace fs = std::filesystem;

TEST(LinkOpener, OnlyHttpLinksWithUrlCharactersPass) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"https://example.org", true},
      {"http://example.org/path?q=1&r=2#top", true},
      {"HTTPS://Example.org/a%20b", true},
      {"https://example.org/a;$(id)", true},  // legal URL characters, harmless as one argument
      {"https://", false},
      {"https:///etc/passwd", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"-https://example.org", false},
      {"--help", false},
      {"ftp://example.org", false},
      {"https://example.org/a b", false},
      {"https://example.org/`id`", false},
      {"https://example.org/\"x\"", false},
      {"https://example.org/a|b", false},
      {"https://example.org/\nx", false},
      {"https://example.org/" + std::string(3000, 'a'), false},
      {"", false},
  };
  for (const auto& [url, ok] : cases) EXPECT_EQ(ValidateWebLink(url).ok(), ok) << url;
}

// A stand-in opener that records its arguments, one per line, so the test sees exactly
// what the program was given.
class RecordingOpener : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps test processes that run side by side out of each other's
    // files.
    dir = fs::temp_directory_path() / ("link_opener_" + std::to_string(getpid()));
    fs::create_directories(dir);
    script = dir / "fake-open";
    // The script first writes the argument count, replacing any older file, then appends each
    // argument on its own line. The temporary stream closes at the end of the statement, so the
    // script is complete before it is run.
    std::ofstream(script) << "#!/bin/sh\necho \"$#\" > \"" << (dir / "args").string()
                          << "\"\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> \"" << (dir / "args").string()
                          << "\"; done\n";
    fs::permissions(script, fs::perms::owner_all);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string Args() {
    std::ifstream in(dir / "args");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path dir, script;
};

TEST_F(RecordingOpener, TheLinkIsOneArgumentAndNoShellRunsIt) {
  LinkOpener opener(script.string());
  const std::string link = "https://example.org/a?x=1&y=$(touch%20" + (dir / "pwned").string() + ");z='q'";
  ASSERT_TRUE(opener.Open(link).ok());
  EXPECT_EQ(opener.WaitAll(), 1);
  // One argument, equal to the link character for character: nothing was split at & or ; and
  // nothing was expanded.
  EXPECT_EQ(Args(), "1\n" + link + "\n");
  EXPECT_FALSE(fs::exists(dir / "pwned"));
}

TEST_F(RecordingOpener, RefusedLinksStartNothing) {
  LinkOpener opener(script.string());
  const auto refused = opener.Open("file:///etc/passwd");
  ASSERT_FALSE(refused.ok());
  EXPECT_NE(refused.error().find("http"), std::string::npos);
  EXPECT_EQ(opener.WaitAll(), 0);
  // The script creates this file whenever it runs, so its absence shows that no process got that
  // far.
  EXPECT_FALSE(fs::exists(dir / "args"));
}

TEST(LinkOpenerStart, AMissingProgramIsReported) {
  LinkOpener opener("/nonexistent/opener-program");
  const auto opened = opener.Open("https://example.org");
  // posix_spawnp may report the failure itself or leave a child that exits 127.
  if (opened.ok()) {
    EXPECT_EQ(opener.WaitAll(), 0);
  } else {
    EXPECT_NE(opened.error().find("cannot start"), std::string::npos);
  }
}

}  // namespace
}  // namespace ardenfall

/*
 * Checks a web address and starts a desktop program on it as a child process. A button's OpenURL
 * goes to the shared LinkOpener, whose Open validates the text, spawns the program and keeps its
 * pid in running_ until the exit status is collected. Children that have ended are gathered
 * without blocking at the next Open and in the destructor, while WaitAll blocks for those still
 * listed. A refused link or a failed spawn comes back as a Status, which OpenURL logs.
 */
#include "startup/link_opener.h"

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "startup/frame_rate_counter.h"

extern char** environ;

namespace ardenfall {
namespace {

constexpr std::size_t kMaxLinkBytes = 2048;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

// Unreserved and reserved URL characters, and '%' for escapes. Quotes, backslashes,
// backticks, braces, pipes, spaces and control bytes never pass.
bool IsUrlCharacter(unsigned char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  // strchr also matches the terminator of its string, so a zero byte needs the separate test.
  return std::strchr("-._~:/?#[]@!$&'()*+,;=%", c) != nullptr && c != '\0';
}

}  // namespace

platform::Status ValidateWebLink(std::string_view url) {
  if (url.size() > kMaxLinkBytes) return platform::fail("link longer than " + std::to_string(kMaxLinkBytes) + " bytes");
  std::size_t rest;
  if (StartsWithNoCase(url, "https://")) {
    rest = 8;
  } else if (StartsWithNoCase(url, "http://")) {
    rest = 7;
  } else {
    return platform::fail("link is not an http or https address");
  }
  for (unsigned char c : url) {
    if (!IsUrlCharacter(c)) return platform::fail("link holds a character that is not allowed in an address");
  }
  const auto host = url.substr(rest);
  if (host.empty() || host[0] == '/' || host[0] == '?' || host[0] == '#') {
    return platform::fail("link has no host");
  }
  return {};
}

LinkOpener::~LinkOpener() { ReapFinished(); }

platform::Status LinkOpener::Open(std::string_view url) {
  ReapFinished();
  if (auto valid = ValidateWebLink(url); !valid) return valid;
  // argv needs writable, zero-terminated strings, which a string_view does not promise.
  std::string link(url);
  std::string program = program_;
  char* argv[] = {program.data(), link.data(), nullptr};
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  // posix_spawnp returns the error number itself, so errno is not consulted.
  if (rc != 0) return platform::fail("cannot start " + program_ + ": " + std::strerror(rc));
  running_.push_back(pid);
  return {};
}

void LinkOpener::ReapFinished() {
  std::erase_if(running_, [](pid_t pid) {
    int status = 0;
    const pid_t r = waitpid(pid, &status, WNOHANG);
    // A child still running yields 0 and stays listed. ECHILD means there is nothing left to
    // collect, so that pid is dropped too.
    return r == pid || (r < 0 && errno == ECHILD);
  });
}

// Counts among the pids still in running_; an opener already collected by ReapFinished does not
// appear in the result.
int LinkOpener::WaitAll() {
  int succeeded = 0;
  for (pid_t pid : running_) {
    int status = 0;
    pid_t r;
    do {
      r = waitpid(pid, &status, 0);
    } while (r < 0 && errno == EINTR);
    if (r == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0) ++succeeded;
  }
  running_.clear();
  return succeeded;
}

LinkOpener& LinkOpener::Shared() {
  static LinkOpener opener;
  return opener;
}

void OpenUrl::OpenURL(const std::string& url) {
  if (auto opened = LinkOpener::Shared().Open(url); !opened) {
    engine::logger("startup")->warn("link not opened: {}", opened.error());
  }
}

void RegisterSmallServiceComponents() {
  auto& registry = engine::ComponentRegistry::instance();
  registry.add<FPSInfo>("FPSInfo")
      .field("_updateRateTime", &FPSInfo::_updateRateTime)
      .field("_FPS", &FPSInfo::_FPS);
  registry.add<OpenUrl>("OpenUrl").method("OpenURL", &OpenUrl::OpenURL);
  registry.add<SampleInfo>("SampleInfo");
  registry.add<ThrowMeAnException>("ThrowMeAnException");
}

}  // namespace ardenfall

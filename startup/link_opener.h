#pragma once
// Opens a web link in the desktop's browser. The address comes from scene data or
// settings, so it is checked (http or https, URL characters only) and handed to the
// opener program as one argument of its own: no shell ever sees it.

#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

#include "engine/core/component.h"
#include "platform/result.h"

namespace ardenfall {

// Whether `url` is an http(s) address this opener will hand on.
platform::Status ValidateWebLink(std::string_view url);

class LinkOpener {
 public:
  // `program` is looked up on PATH; "xdg-open" on the desktop.
  explicit LinkOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
  ~LinkOpener();
  LinkOpener(const LinkOpener&) = delete;
  LinkOpener& operator=(const LinkOpener&) = delete;

  // Starts the opener for a valid link and returns at once.
  platform::Status Open(std::string_view url);

  // Collects openers that have finished (called by Open too, so none linger).
  void ReapFinished();
  // Waits for every opener started so far; returns how many exited with status 0.
  int WaitAll();

  // The process-wide opener used by the OpenUrl component.
  static LinkOpener& Shared();

 private:
  std::string program_;
  std::vector<pid_t> running_;
};

// A component whose method a button can call from scene data.
class OpenUrl : public engine::Component {
 public:
  void OpenURL(const std::string& url);
};

// Components kept so scene data that names them still loads; they do nothing.
class SampleInfo : public engine::Component {};
class ThrowMeAnException : public engine::Component {};

// Registers FPSInfo, OpenUrl, SampleInfo and ThrowMeAnException by name (idempotent).
void RegisterSmallServiceComponents();

}  // namespace ardenfall

#pragma once
// Forward declarations of platform's classes, for headers that only name them.

namespace platform {

class PreferencesStore;
struct Settings;
class Tweens;

}  // namespace platform

namespace platform::record_detail {

class Reader;

}  // namespace platform::record_detail

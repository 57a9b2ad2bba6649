/*
 * Builds the program's settings in layers and refuses a result that breaks a rule.
 * parseStartupOptions() starts from the defaults, reads the JSON file over them, then applies the
 * secrets from the environment, the --set assignments and finally the named options, so a later
 * layer wins. File text and --set values both pass through readSettingsJson(), which checks types
 * and fractions; problemsOf() checks ranges and formats once the layers are merged. The secrets
 * are registered for log redaction before the settings are handed out. The Settings methods turn
 * the stored values into paths and URLs.
 */
#include "platform/settings/settings.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include <CLI/CLI.hpp>

#include "engine/core/log.h"
#include "platform/settings/user_dirs.h"

namespace platform {

// Goes through shown() and not reveal(); redactedSettingsText() depends on this.
Json writeRecordValue(const Secret& secret) { return std::string(secret.shown()); }

// On a value that isn't a string, secret stays as it was and expected names the wanted kind for
// the error message. A number is refused too, which applyOverride() relies on for its second try.
bool readRecordValue(const Json& json, Secret& secret, std::string& expected) {
    if (!json.is_string()) {
        expected = "a text";
        return false;
    }
    secret = Secret(json.get<std::string>());
    return true;
}

std::filesystem::path Settings::dataDir() const {
    return paths.dataDir.empty() ? userDataDir() : std::filesystem::path(paths.dataDir);
}
// An absolute paths.prefsFile replaces the data folder altogether, as the path operator / does.
std::filesystem::path Settings::prefsFile() const { return dataDir() / paths.prefsFile; }
std::filesystem::path Settings::keyFile() const {
    // Only the default name lies in the data folder. A relative paths.keyFile is used as given, so
    // it counts from the working directory.
    return paths.keyFile.empty() ? dataDir() / "prefs.key" : std::filesystem::path(paths.keyFile);
}
std::filesystem::path Settings::assetsDir() const {
    return paths.assetsDir.empty() ? std::filesystem::path(ARDENFALL_SOURCE_DIR) / "assets"
                                   : std::filesystem::path(paths.assetsDir);
}

std::string Settings::reportUrl(const std::string& path) const { return "https://" + publisher.reportHost + path; }
std::string Settings::partnerUrl(const std::string& path) const { return "https://" + publisher.partnerHost + path; }
std::string Settings::gameUrl(const std::string& path) const { return "https://" + publisher.gameHost + path; }
std::string Settings::publisherRootUrl(const std::string& path) const {
    return "https://" + publisher.publisherRoot + path;
}
std::string Settings::webSocketUrl() const {
    // A developer build talks plain ws to its own host and port, with no path. Otherwise the
    // connection is wss to the game host.
    if (channel.developerBuild)
        return "ws://" + publisher.devWebSocketHost + ":" + std::to_string(publisher.devWebSocketPort);
    return "wss://" + publisher.gameHost + publisher.webSocketPath;
}

std::vector<const Secret*> Settings::secrets() const {
    // loadSettingsFile() and parseStartupOptions() go by this list, so a new Secret setting must
    // be added here to get the file-mode warning and the log redaction. The pointers lead into
    // this object and are good only while it lives and stays in place.
    return {&multiplayer.clientSecret, &misc.developerAccessCode, &host.pairingToken};
}

std::filesystem::path defaultSettingsFile() { return userConfigDir() / "settings.json"; }

namespace {

// Dotted names of the keys in `given` that `known` (the defaults as JSON) lacks. An empty
// object among the defaults is a map (log.levels) and takes any key.
void collectUnknownKeys(const Json& given, const Json& known, const std::string& prefix,
                        std::vector<std::string>& unknown) {
    // Both arguments must be objects; the caller checks the outermost one. A misspelt {"log":
    // {"levle": "info"}} is reported as "log.levle".
    for (const auto& [key, value] : given.items()) {
        const std::string name = prefix.empty() ? key : prefix + "." + key;
        auto it = known.find(key);
        if (it == known.end())
            unknown.push_back(name);
        else if (value.is_object() && it->is_object() && !it->empty())
            collectUnknownKeys(value, *it, name, unknown);
    }
}

// Dotted names of the whole-number settings that `given` sets to a number with a fraction:
// read as the record reader reads them they would be cut short without a word.
void collectFractions(const Json& given, const Json& known, const std::string& prefix,
                      std::vector<std::string>& problems) {
    if (given.is_object() && known.is_object()) {
        for (const auto& [key, value] : given.items()) {
            auto it = known.find(key);
            // Keys the defaults lack are passed over, since collectUnknownKeys() deals with them.
            if (it != known.end()) collectFractions(value, *it, prefix.empty() ? key : prefix + "." + key, problems);
        }
    } else if (known.is_number_integer() && given.is_number_float()) {
        const double number = given.get<double>();
        // 3.0 passes because truncating changes nothing; 1.5 becomes 1 and is reported.
        if (std::trunc(number) != number)
            problems.push_back(prefix + " must be a whole number, got " + given.dump());
    }
}

// Reads `json` over `settings` with every check a settings value gets.
Status readSettingsJson(const Json& json, Settings& settings) {
    std::vector<std::string> fractions;
    // The defaults serve as the type model: a setting counts as a whole number when its default is
    // written as an integer.
    collectFractions(json, recordToJson(Settings{}), "", fractions);
    // Returns before anything is read, so settings is untouched, and names just the first fraction
    // found.
    if (!fractions.empty()) return fail(fractions.front());
    return readRecordInto(json, settings);
}

// At most `limit` + 1 bytes, so a longer file (or a device) is known to be too long unread.
Result<std::string> readCapped(const std::filesystem::path& file, std::size_t limit) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail("cannot be read");
    std::string text(limit + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer sets the fail and end-of-file bits, which is the normal case
    // here. Only bad() means a real read error.
    if (in.bad()) return fail("cannot be read");
    // gcount() is the number of bytes that arrived. It reaches limit + 1 only when the file is too
    // long, which the next test uses.
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > limit)
        return fail("longer than " + std::to_string(limit) + " bytes; a settings file is a small JSON text");
    return text;
}

}  // namespace

Result<Settings> settingsFromText(std::string_view text, const std::string& source) {
    // Starts from the defaults, so the text needs to hold only the settings that differ.
    Settings settings;
    Result<Json> json = parseJson(text, JsonNumbers::Exact, {kMaxSettingsFileBytes, kMaxJsonDepth});
    if (!json.ok()) return fail(source + ": " + json.error());
    if (Status s = readSettingsJson(json.value(), settings); !s.ok()) return fail(source + ": " + s.error());
    std::vector<std::string> unknown;
    // Unknown keys get a warning and don't stop the load. The object test is needed because the
    // walk goes by key.
    if (json.value().is_object()) collectUnknownKeys(json.value(), recordToJson(Settings{}), "", unknown);
    for (const std::string& key : unknown)
        engine::logger("settings")->warn("{}: no setting is called {}; it is ignored", source, key);
    return settings;
}

Result<Settings> loadSettingsFile(const std::filesystem::path& file) {
    std::error_code ec;
    // A missing file is no error and gives the defaults.
    if (!std::filesystem::exists(file, ec)) return Settings{};
    const std::string source = "settings file " + file.string();
    Result<std::string> text = readCapped(file, kMaxSettingsFileBytes);
    if (!text.ok()) return fail(source + ": " + text.error());
    // Ranges and formats aren't checked at this point, so the command line can still replace a bad
    // value from the file.
    Result<Settings> loaded = settingsFromText(text.value(), source);
    if (!loaded.ok()) return loaded;
    Settings& settings = loaded.value();
    struct stat info {};
    const std::vector<const Secret*> secrets = settings.secrets();
    // Wide file rights matter only when a secret is set. The mask 077 picks out the group and
    // other bits: mode 0640 warns, 0600 doesn't.
    bool holdsSecret = std::any_of(secrets.begin(), secrets.end(), [](const Secret* s) { return !s->empty(); });
    if (holdsSecret && ::stat(file.c_str(), &info) == 0 && (info.st_mode & 077) != 0)
        engine::logger("settings")->warn("settings file {} holds a secret and is readable by others; chmod 600 it",
                                         file.string());
    return loaded;
}

namespace {

bool isHostName(const std::string& host) {
    if (host.empty()) return false;
    // Checks characters, not structure. The colon and brackets let a port or an IPv6 address
    // through, such as "[::1]:8080", while a slash, a space or an @ is refused. The unsigned char
    // parameter keeps isalnum defined for bytes above 127.
    return std::all_of(host.begin(), host.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '.' || c == '-' || c == ':' || c == '[' || c == ']';
    });
}

bool isLogLevel(const std::string& name) {
    // from_str answers "off" for anything it does not know.
    return name == "off" || spdlog::level::from_str(name) != spdlog::level::off;
}

bool isHttpAddress(const std::string& url) {
    for (const char* scheme : {"http://", "https://"})
        if (url.rfind(scheme, 0) == 0 && url.size() > std::strlen(scheme)) return true;
    return false;
}

// Gathers the problems instead of stopping at the first, so one run shows them together. An empty
// list means the settings are accepted.
std::vector<std::string> problemsOf(const Settings& s) {
    std::vector<std::string> problems;
    auto host = [&](const char* name, const std::string& value) {
        if (!isHostName(value)) problems.push_back(std::string(name) + " must be a host name, got \"" + value + "\"");
    };
    host("publisher.reportHost", s.publisher.reportHost);
    host("publisher.partnerHost", s.publisher.partnerHost);
    host("publisher.gameHost", s.publisher.gameHost);
    host("publisher.publisherRoot", s.publisher.publisherRoot);
    host("publisher.devWebSocketHost", s.publisher.devWebSocketHost);
    // webSocketUrl() puts this path straight after the host, so without the slash it would become
    // part of the host name.
    if (s.publisher.webSocketPath.empty() || s.publisher.webSocketPath[0] != '/')
        problems.push_back("publisher.webSocketPath must start with /");
    if (s.publisher.devWebSocketPort < 1 || s.publisher.devWebSocketPort > 65535)
        problems.push_back("publisher.devWebSocketPort must be 1 to 65535");
    if (s.limits.httpReportTimeoutMs <= 0) problems.push_back("limits.httpReportTimeoutMs must be above 0");
    if (s.limits.httpMaxPublisherConnections <= 0)
        problems.push_back("limits.httpMaxPublisherConnections must be above 0");
    if (s.limits.httpConnectTimeoutMs <= 0 || s.limits.httpTimeoutMs <= 0)
        problems.push_back("limits: HTTP time-outs must be above 0");
    if (s.limits.maxDecompressedBytes == 0) problems.push_back("limits.maxDecompressedBytes must be above 0");
    if (s.limits.httpMaxReplyBytes == 0) problems.push_back("limits.httpMaxReplyBytes must be above 0");
    if (s.limits.webSocketMaxMessageBytes == 0) problems.push_back("limits.webSocketMaxMessageBytes must be above 0");
    const std::string& secret = s.multiplayer.clientSecret.reveal();
    // An empty secret means none is set and is accepted. Lower-case digits are refused. The
    // message leaves the value out, unlike those for hosts and addresses.
    if (!secret.empty() && (secret.size() != 64 || !std::all_of(secret.begin(), secret.end(), [](char c) {
                                return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
                            })))
        problems.push_back("multiplayer.clientSecret must be 64 upper-case hexadecimal digits");
    if (!s.misc.developerAccessCode.empty() && s.misc.developerAccessCode.reveal().size() != 8)
        problems.push_back("misc.developerAccessCode must be 8 characters");
    if (s.paths.prefsFile.empty()) problems.push_back("paths.prefsFile must not be empty");
    // A zero cap would refuse every frame command or loadout from the other devices.
    if (s.limits.maxFrameCommandBytes == 0) problems.push_back("limits.maxFrameCommandBytes must be above 0");
    if (s.limits.maxLoadoutBytes == 0) problems.push_back("limits.maxLoadoutBytes must be above 0");
    if (s.limits.maxSnapshotBytes == 0) problems.push_back("limits.maxSnapshotBytes must be above 0");
    if (!isLogLevel(s.log.level))
        problems.push_back("log.level must be trace, debug, info, warn, error, critical or off, got \"" + s.log.level +
                           "\"");
    for (const auto& [name, level] : s.log.levels)
        if (!isLogLevel(level)) problems.push_back("log.levels." + name + " is not a log level: \"" + level + "\"");
    if (s.log.fileMaxBytes == 0 || s.log.fileCount == 0)
        problems.push_back("log: fileMaxBytes and fileCount must be above 0");
    // The catalogue address may be left empty; the store address below may not, since
    // isHttpAddress() refuses an empty text.
    if (!s.content.catalogUrl.empty() && !isHttpAddress(s.content.catalogUrl))
        problems.push_back("content.catalogUrl must be an http:// or https:// address, got \"" + s.content.catalogUrl +
                           "\"");
    if (!isHttpAddress(s.store.serverUrl))
        problems.push_back("store.serverUrl must be an http:// or https:// address, got \"" + s.store.serverUrl + "\"");
    if (s.store.wallet.empty()) problems.push_back("store.wallet must not be empty");
    return problems;
}

std::string joined(const std::vector<std::string>& problems) {
    std::string text;
    for (std::size_t i = 0; i < problems.size(); ++i) text += (i ? "; " : "") + problems[i];
    return text;
}

}  // namespace

Status validateSettings(const Settings& s) {
    std::vector<std::string> problems = problemsOf(s);
    if (problems.empty()) return {};
    return fail("settings: " + joined(problems));
}

std::string redactedSettingsText(const Settings& settings) { return recordToJson(settings).dump(2); }

namespace {

// Applies one --set KEY=VALUE over the settings.
Status applyOverride(Settings& settings, const std::string& assignment) {
    std::size_t eq = assignment.find('=');
    if (eq == std::string::npos || eq == 0) return fail("--set " + assignment + ": expected KEY=VALUE");
    std::string key = assignment.substr(0, eq);
    std::string text = assignment.substr(eq + 1);
    std::string pointerText = "/" + key;
    // Turns the dotted name into a JSON pointer: limits.httpTimeoutMs becomes
    // /limits/httpTimeoutMs.
    std::replace(pointerText.begin(), pointerText.end(), '.', '/');
    Json::json_pointer pointer;
    try {
        // The constructor throws on a ~ that isn't followed by 0 or 1, which a typed key may
        // contain.
        pointer = Json::json_pointer(pointerText);
    } catch (const Json::exception&) {
        return fail("--set " + key + ": not a settings key");
    }
    // log.levels is a map: any one name below it is a setting of its own.
    const Json defaults = recordToJson(Settings{});
    const bool subsystemLevel =
        pointer.parent_pointer() == Json::json_pointer("/log/levels") && !pointer.back().empty();
    // An unknown name is an error here, where a settings file gets only a warning.
    if (!subsystemLevel && !defaults.contains(pointer)) return fail("--set " + key + ": no such setting");
    auto attempt = [&](const Json& value) {
        Json patch;
        // The map is read whole: the levels set before stay.
        if (subsystemLevel) patch["log"]["levels"] = recordToJson(settings.log.levels);
        patch[pointer] = value;
        // Reads into a copy, so a refused value leaves settings as it was and a second attempt
        // starts from the same state.
        Settings trial = settings;
        Status s = readSettingsJson(patch, trial);
        if (s.ok()) settings = std::move(trial);
        return s;
    };
    // contains() comes first because a level name below log.levels needn't exist in the defaults,
    // and a const lookup of a missing path isn't allowed.
    const bool wholeNumber = defaults.contains(pointer) && defaults[pointer].is_number_integer();
    // The value is tried as JSON first, so 500 is a number and true a boolean. If that is refused,
    // the raw text is tried: misc.developerAccessCode=12345678 parses as a number, which a Secret
    // doesn't take, and then succeeds as text. A bare word such as debug isn't JSON and goes
    // straight to the second attempt.
    Result<Json> parsed = parseJson(text);
    if (parsed.ok()) {
        Status s = attempt(parsed.value());
        if (s.ok()) return {};
        // 1.5 for a whole number is refused as it is, not retried as the text "1.5".
        if (wholeNumber && parsed.value().is_number_float()) return fail("--set " + key + ": " + s.error());
    }
    if (Status s = attempt(Json(text)); !s.ok()) return fail("--set " + key + ": " + s.error());
    return {};
}

}  // namespace

Result<StartupOptions> parseStartupOptions(int argc, const char* const* argv) {
    return parseStartupOptions(argc, argv, nullptr);
}

Result<StartupOptions> parseStartupOptions(int argc, const char* const* argv, const StartupOptionAdder& addOptions) {
    StartupOptions options;
    CLI::App app("Ardenfall", "ardenfall");
    std::string settingsFile = defaultSettingsFile().string();
    std::string dataDir, keyFile, assetsDir, logLevel, logFile, channel;
    bool developerBuild = false;
    std::vector<std::string> overrides;
    // The caller's options are added before the group is set, so they stay out of "Settings" in
    // the help text.
    if (addOptions) addOptions(app);
    app.option_defaults()->group("Settings");
    CLI::Option* settingsOption = app.add_option("--settings", settingsFile, "settings file (JSON)");
    app.add_option("--data-dir", dataDir, "folder of the saved preferences");
    app.add_option("--key-file", keyFile, "key file of the sealed preferences");
    app.add_option("--assets", assetsDir, "assets folder");
    app.add_option("--log-level", logLevel, "trace, debug, info, warn, error, critical or off");
    app.add_option("--log-file", logFile, "also write the log to this file");
    app.add_option("--channel", channel, "channel code");
    app.add_flag("--developer-build", developerBuild, "developer build (development WebSocket server)");
    // Takes one value per --set; without allow_extra_args(false) a vector option would also
    // swallow the arguments after it.
    app.add_option("--set", overrides, "KEY=VALUE, e.g. publisher.gameHost=game.example.org")->allow_extra_args(false);
    app.add_flag("--print-settings", options.printSettings, "print the settings (secrets redacted) and stop");
    // CallForHelp derives from ParseError, so it must be caught first or --help would be reported
    // as a command line error.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        options.exitNow = true;
        options.message = app.help();
        return options;
    } catch (const CLI::ParseError& e) {
        return fail(std::string("command line: ") + e.what());
    }

    options.settingsFile = settingsFile;
    std::error_code ec;
    // Warns only when the user named the file; having no file at the default place is normal.
    if (settingsOption->count() > 0 && !std::filesystem::exists(options.settingsFile, ec))
        engine::logger("settings")->warn("settings file {} does not exist; the defaults apply", settingsFile);
    Result<Settings> loaded = loadSettingsFile(options.settingsFile);
    if (!loaded.ok()) return fail(loaded.error());
    Settings settings = std::move(loaded.value());
    // An empty variable counts as unset and doesn't clear a secret from the file.
    if (const char* secret = std::getenv("ARDENFALL_CLIENT_SECRET"); secret && *secret)
        settings.multiplayer.clientSecret = Secret(secret);
    if (const char* token = std::getenv("ARDENFALL_HOST_TOKEN"); token && *token)
        settings.host.pairingToken = Secret(token);
    // Applied in the order given, so the last --set of a key wins. The first one refused ends the
    // start.
    for (const std::string& assignment : overrides)
        if (Status s = applyOverride(settings, assignment); !s.ok()) return fail(s.error());
    // These come after the overrides, so --log-level wins over --set log.level=... An option given
    // an empty text counts as not given.
    if (!dataDir.empty()) settings.paths.dataDir = dataDir;
    if (!keyFile.empty()) settings.paths.keyFile = keyFile;
    if (!assetsDir.empty()) settings.paths.assetsDir = assetsDir;
    if (!logLevel.empty()) settings.log.level = logLevel;
    if (!logFile.empty()) settings.log.file = logFile;
    if (!channel.empty()) settings.channel.channel = channel;
    // The flag can only switch the developer build on; without it the value from the file or --set
    // stands.
    if (developerBuild) settings.channel.developerBuild = true;
    if (std::vector<std::string> problems = problemsOf(settings); !problems.empty())
        return fail("settings file " + settingsFile + " with the command line: " + joined(problems));

    // Must come before the move below, because the pointers lead into settings. By now the values
    // from the environment and --set are in place, so the secrets really in use are registered.
    for (const Secret* secret : settings.secrets()) registerSecretForRedaction(secret->reveal());
    options.settings = std::move(settings);
    // Reached only with settings that passed the checks, so --print-settings shows the merged
    // result or fails with the list of problems.
    if (options.printSettings) {
        options.exitNow = true;
        options.message = redactedSettingsText(options.settings);
    }
    return options;
}

}  // namespace platform

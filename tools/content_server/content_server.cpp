/*
 * Answers two GET routes from a folder on disk: the catalog as one body, the other files as
 * streams read in blocks. The constructor registers the routes; start or run then binds and
 * serves, on a thread of its own or on the caller's. Handlers open files anew for each request, so
 * a changed file is served without a restart. The delay and the cut limit are atomics because the
 * setters can change them while handlers read them; the cut applies to the files route only.
 */
#include "tools/content_server/content_server.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

#include <httplib.h>

#include "tools/local_http_server.h"

namespace ardenfall_tools {
namespace fs = std::filesystem;

namespace {

// Request paths come from the network: only plain relative paths inside the root.
bool safeRelative(const std::string& path) {
    if (path.empty() || path[0] == '/' || path.find('\\') != std::string::npos) return false;
    size_t start = 0;
    // With <= the loop looks once more after a final slash: "a/" gives "a" and then an empty part,
    // which is refused.
    while (start <= path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

ContentServer::ContentServer(Options options)
    : options_(std::move(options)),
      server_(std::make_unique<httplib::Server>()),
      dropAfterBytes_(options_.dropAfterBytes),
      delayMs_(options_.delayMs) {
    routes();
}

ContentServer::~ContentServer() { stop(); }

std::string ContentServer::url() const { return "http://" + options_.host + ":" + std::to_string(port_); }

void ContentServer::routes() {
    auto pause = [this] {
        if (const int ms = delayMs_.load(); ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    };
    server_->Get("/catalog.json", [this, pause](const httplib::Request&, httplib::Response& res) {
        pause();
        std::ifstream file(options_.root + "/catalog.json", std::ios::binary);
        if (!file) {
            res.status = 404;
            return;
        }
        std::string body((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        res.set_content(body, "application/json");
    });
    server_->Get(R"(/files/(.+))", [this, pause](const httplib::Request& req, httplib::Response& res) {
        pause();
        const std::string rel = req.matches[1];
        const fs::path path = fs::path(options_.root) / rel;
        std::error_code ec;
        // The path check comes first, so the disk is not asked about a refused path; the
        // error_code turns a failed lookup into a 404 instead of an exception.
        if (!safeRelative(rel) || !fs::is_regular_file(path, ec)) {
            res.status = 404;
            return;
        }
        const auto size = static_cast<size_t>(fs::file_size(path, ec));
        const std::int64_t limit = dropAfterBytes_.load();
        // Shared, because the provider must be copyable and reads the file after this handler has
        // returned.
        auto file = std::make_shared<std::ifstream>(path, std::ios::binary);
        res.set_content_provider(size, "application/octet-stream",
                                 [file, limit, sent = std::make_shared<std::int64_t>(0)](size_t offset, size_t length,
                                                                                         httplib::DataSink& sink) {
                                     char buffer[16384];
                                     file->clear();
                                     file->seekg(static_cast<std::streamoff>(offset));
                                     size_t n = std::min(length, sizeof buffer);
                                     // With a limit of 20000 and a larger file, the calls send
                                     // 16384 and then 3616 bytes, and the third returns false.
                                     // sent starts at 0 for each request, wherever its range
                                     // begins, so a resumed download can still move on.
                                     if (limit >= 0) {
                                         if (*sent >= limit) return false;  // cut the connection
                                         n = std::min(n, static_cast<size_t>(limit - *sent));
                                     }
                                     file->read(buffer, static_cast<std::streamsize>(n));
                                     const auto got = static_cast<size_t>(file->gcount());
                                     // Nothing read, as when the file shrank, ends the transfer
                                     // instead of asking for the same bytes again.
                                     if (got == 0) return false;
                                     *sent += static_cast<std::int64_t>(got);
                                     return sink.write(buffer, got);
                                 });
    });
}

platform::Status ContentServer::bind() { return BindLocal(*server_, options_.host, options_.port, port_); }

platform::Status ContentServer::start() {
    if (auto bound = bind(); !bound) return bound;
    ServeOnThread(*server_, thread_);
    return {};
}

platform::Status ContentServer::run() {
    if (auto bound = bind(); !bound) return bound;
    return ServeHere(*server_);
}

void ContentServer::stop() {
    // Makes the serving loop return, which the join waits for; after run() there is no thread to
    // join.
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

}  // namespace ardenfall_tools

/*
 * Implements ContentFetcher with blocking libcurl requests. Each call creates and frees its own
 * easy handle, so workers share no request state. libcurl passes the body piece by piece to
 * writeText, which collects it in a string, or to writeFile, which streams it through a FileSink.
 * After the transfer, the transport result and the HTTP status are turned into a value or an
 * error.
 */
#include <cstdio>
#include <mutex>

#include <curl/curl.h>

#include "platform/catalog/content_fetcher.h"

namespace platform {
namespace {

struct FileSink {
    std::FILE* file = nullptr;
    std::string path;
    std::int64_t offset = 0;
    std::int64_t written = 0;
    bool opened = false;
    bool failed = false;
    CURL* curl = nullptr;
    const std::function<void(std::int64_t)>* progress = nullptr;
};

// Must return the number of bytes it was given; libcurl takes any other number as a write error
// and aborts the transfer.
size_t writeText(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

// Opens the file on the first piece of the body, because only then is the response status known
// that decides between appending and rewriting.
size_t writeFile(char* data, size_t size, size_t count, void* user) {
    auto& sink = *static_cast<FileSink*>(user);
    if (!sink.opened) {
        long code = 0;
        curl_easy_getinfo(sink.curl, CURLINFO_RESPONSE_CODE, &code);
        // 206 continues the partial file; a full answer starts it again.
        const bool resume = code == 206 && sink.offset > 0;
        sink.file = std::fopen(sink.path.c_str(), resume ? "ab" : "wb");
        sink.opened = true;
        // The server sent the file from its start, so the old offset must not count in the
        // progress or the final size.
        if (!resume) sink.offset = 0;
        if (!sink.file) {
            sink.failed = true;
            return 0;
        }
    }
    const size_t n = std::fwrite(data, size, count, sink.file) * size;
    sink.written += static_cast<std::int64_t>(n);
    if (*sink.progress) (*sink.progress)(sink.offset + sink.written);
    // A short write, such as on a full disk, returns fewer bytes than were given and so makes
    // libcurl stop.
    return n;
}

// libcurl's global setup has to finish before any handle is made. Workers may arrive here
// together; call_once runs it once and holds the others back until it is done.
void initCurl() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

class CurlContentFetcher final : public ContentFetcher {
public:
    Result<std::string> fetchText(const std::string& url, int timeoutMs) override {
        initCurl();
        CURL* curl = curl_easy_init();
        if (!curl) return fail(url + ": cannot start a request");
        std::string body;
        setCommon(curl, url, timeoutMs);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeText);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
        const CURLcode code = curl_easy_perform(curl);
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        curl_easy_cleanup(curl);
        if (code != CURLE_OK) return fail(url + ": " + curl_easy_strerror(code));
        if (status != 200) return fail(url + ": HTTP " + std::to_string(status));
        return body;
    }

    Result<std::int64_t> fetchFile(const std::string& url, const std::string& path, std::int64_t offset,
                                   const std::function<void(std::int64_t)>& progress, int timeoutMs) override {
        initCurl();
        CURL* curl = curl_easy_init();
        if (!curl) return fail(url + ": cannot start a request");
        FileSink sink;
        sink.path = path;
        sink.offset = offset;
        sink.curl = curl;
        // Points at the caller's function, which outlives the sink because the request blocks
        // until it ends.
        sink.progress = &progress;
        setCommon(curl, url, timeoutMs);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeFile);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
        if (offset > 0) curl_easy_setopt(curl, CURLOPT_RESUME_FROM_LARGE, static_cast<curl_off_t>(offset));
        const CURLcode code = curl_easy_perform(curl);
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        curl_easy_cleanup(curl);
        // Closed before returning, since closing flushes the buffered bytes and the caller then
        // reopens the path to hash it.
        if (sink.file) std::fclose(sink.file);
        // Tested before the curl code, so a file that can't be opened is reported by its path and
        // not as a general transfer error.
        if (sink.failed) return fail(path + ": cannot write");
        if (status == 416 && offset > 0) return offset;  // nothing left past the offset
        if (code != CURLE_OK) return fail(url + ": " + curl_easy_strerror(code));
        if (status != 200 && status != 206) return fail(url + ": HTTP " + std::to_string(status));
        // libcurl doesn't call writeFile when there is no body, so the file is created here for
        // the caller to hash. A 206 leaves the existing bytes alone; a 200 leaves an empty file
        // and a size of 0.
        if (!sink.opened) {  // empty body
            if (std::FILE* f = std::fopen(path.c_str(), offset > 0 && status == 206 ? "ab" : "wb")) std::fclose(f);
            if (status == 200) sink.offset = 0;
        }
        return sink.offset + sink.written;
    }

private:
    static void setCommon(CURL* curl, const std::string& url, int timeoutMs) {
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        // Keeps libcurl from using signals for timeouts, which is needed when requests run on
        // several threads.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeoutMs));
        // Limits the whole transfer, not just a stall, so a large file on a slow link can run into
        // it.
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutMs));
        // A redirect is not followed; its 3xx status comes back as a failure.
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    }
};

}  // namespace

std::unique_ptr<ContentFetcher> makeCurlContentFetcher() { return std::make_unique<CurlContentFetcher>(); }

}  // namespace platform

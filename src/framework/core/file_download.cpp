#include "framework/core/file_download.h"

#include "base/files.h"

#include <curl/curl.h>

#include <cstdio>
#include <memory>
#include <mutex>

namespace kv {
namespace {

struct Transfer {
    const FileDownload& download;
    std::FILE* file;
    int64_t lastReported = -1;
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    return std::fwrite(data, size, count, transfer->file) * size;
}

int ReportProgress(void* user, curl_off_t expected, curl_off_t received, curl_off_t, curl_off_t) {
    auto* transfer = static_cast<Transfer*>(user);
    if (transfer->download.cancel && transfer->download.cancel->load()) return 1;  // ends the transfer
    if (transfer->download.progress && received != transfer->lastReported) {
        transfer->lastReported = received;
        transfer->download.progress(received, expected);
    }
    return 0;
}

void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

bool FileDownload::Run(std::string& error) const {
    InitCurlOnce();
    auto partial = target;
    partial += ".download";
    std::error_code ignored;
    std::filesystem::create_directories(target.parent_path(), ignored);
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(partial.c_str(), "wb"), &std::fclose);
    if (!file) {
        error = "cannot write " + partial.string();
        return false;
    }
    std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), &curl_easy_cleanup);
    Transfer transfer{*this, file.get()};
    curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl.get(), CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl.get(), CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl.get(), CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT, 15L);
    curl_easy_setopt(curl.get(), CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_LOW_SPEED_TIME, 30L);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl.get(), CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl.get(), CURLOPT_XFERINFOFUNCTION, &ReportProgress);
    curl_easy_setopt(curl.get(), CURLOPT_XFERINFODATA, &transfer);
    CURLcode result = curl_easy_perform(curl.get());
    bool flushed = std::fflush(file.get()) == 0;
    file.reset();
    if (result != CURLE_OK || !flushed) {
        error = result != CURLE_OK ? curl_easy_strerror(result) : "cannot write " + partial.string();
        std::filesystem::remove(partial, ignored);
        return false;
    }
    try {
        files::ReplaceWith(partial, target);
    } catch (const std::exception& e) {
        error = e.what();
        std::filesystem::remove(partial, ignored);
        return false;
    }
    return true;
}

}  // namespace kv

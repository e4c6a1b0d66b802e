/*
 * Sends one JSON body at a time with curl and turns the result into an HttpOutcome. Start sets up
 * an easy handle, attaches it to the multi handle and marks the sink busy; repeated Poll calls
 * move the transfer on, and the one that sees it finish classifies it, frees the easy handle
 * through Abort and returns the outcome. Wait is a loop around Poll with a time limit. The multi
 * handle and the header list live as long as the sink and serve all its transfers.
 */
#include "engine/analytics/HttpSink.h"

#include <curl/curl.h>
#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <mutex>

namespace jw::analytics {
namespace {

constexpr long kConnectTimeoutMs = 5000;
constexpr long kTransferTimeoutMs = 15000;
constexpr size_t kMaxAnswerBytes = 64 * 1024;

// curl's global setup has to come before other curl calls, and several sinks may be constructed,
// so call_once keeps it to a single run per process.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t KeepAnswer(char* data, size_t size, size_t count, void* user) {
    auto* answer = static_cast<std::string*>(user);
    const size_t bytes = size * count;
    // The answer is only read for logs; a collector that talks on is cut short, not buffered.
    if (answer->size() < kMaxAnswerBytes) answer->append(data, std::min(bytes, kMaxAnswerBytes - answer->size()));
    // Reports the full count even when part was dropped: curl takes any other number as a write
    // error and would fail the transfer.
    return bytes;
}

}  // namespace

// Holds the buffers curl works with by pointer during a transfer. body, answer and error must stay
// in place until the easy handle is gone, which is why they live here and not in Start.
struct HttpSink::Curl {
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;
    std::string answer;
    char error[CURL_ERROR_SIZE] = {};
    bool busy = false;
};

HttpSink::HttpSink(CollectorSettings settings) : _settings(std::move(settings)), _curl(std::make_unique<Curl>()) {
    GlobalInit();
    _curl->multi = curl_multi_init();
    _curl->headers = curl_slist_append(nullptr, "Content-Type: application/json");
    // Without this curl waits a second for "100 Continue" before sending a large body.
    _curl->headers = curl_slist_append(_curl->headers, "Expect:");
}

HttpSink::~HttpSink() {
    // The easy handle goes first, since it still refers to the header list and is attached to the
    // multi handle, both freed next.
    Abort();
    if (_curl->headers) curl_slist_free_all(_curl->headers);
    if (_curl->multi) curl_multi_cleanup(_curl->multi);
}

bool HttpSink::Busy() const { return _curl->busy; }

HttpOutcome HttpSink::Classify(long status) {
    HttpOutcome outcome;
    outcome.status = status;
    // Redirects are not followed, so a 302 arrives here as it is and falls through to Failed, like
    // a 503.
    if (status >= 200 && status < 300) {
        outcome.kind = HttpOutcome::Kind::Accepted;
    } else if (status == 400 || status == 413 || status == 422) {
        // Only these speak of the batch itself (malformed, too large, unprocessable). Every other
        // 4xx is about the address or the door (404 from a wrong URL, 401/403 from a captive portal
        // or an expired key): the events are good and wait for a collector that takes them.
        outcome.kind = HttpOutcome::Kind::Refused;
        outcome.error = fmt::format("the collector refused the batch with HTTP {}", status);
    } else {
        outcome.kind = HttpOutcome::Kind::Failed;
        outcome.error = fmt::format("the collector answered HTTP {}", status);
    }
    return outcome;
}

// Does nothing while a transfer runs, and the body passed in is then lost, so callers check Busy
// first. If curl cannot set the transfer up, Busy stays false and Poll has no outcome to give.
void HttpSink::Start(std::string body) {
    if (_curl->busy || !_curl->multi) return;
    Curl& c = *_curl;
    c.body = std::move(body);
    c.answer.clear();
    c.error[0] = '\0';
    c.easy = curl_easy_init();
    if (!c.easy) return;
    curl_easy_setopt(c.easy, CURLOPT_URL, _settings.url.c_str());
    curl_easy_setopt(c.easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c.easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c.easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c.easy, CURLOPT_POST, 1L);
    // curl does not copy POSTFIELDS, so this must point into c.body, not into the moved-from
    // parameter. The size is passed separately, so curl need not look for a terminating zero.
    curl_easy_setopt(c.easy, CURLOPT_POSTFIELDS, c.body.data());
    curl_easy_setopt(c.easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(c.body.size()));
    curl_easy_setopt(c.easy, CURLOPT_HTTPHEADER, c.headers);
    curl_easy_setopt(c.easy, CURLOPT_USERAGENT, "Jellyword-analytics/1");
    // Keeps curl from using signals for its timeouts, which is needed in a program with several
    // threads.
    curl_easy_setopt(c.easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c.easy, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
    // This limit spans the whole transfer, connecting included: after 4 s spent on the connection,
    // 11 s remain for the rest.
    curl_easy_setopt(c.easy, CURLOPT_TIMEOUT_MS, kTransferTimeoutMs);
    curl_easy_setopt(c.easy, CURLOPT_ERRORBUFFER, c.error);
    curl_easy_setopt(c.easy, CURLOPT_WRITEFUNCTION, &KeepAnswer);
    curl_easy_setopt(c.easy, CURLOPT_WRITEDATA, &c.answer);
    if (curl_multi_add_handle(c.multi, c.easy) != CURLM_OK) {
        curl_easy_cleanup(c.easy);
        c.easy = nullptr;
        return;
    }
    c.busy = true;
}

std::optional<HttpOutcome> HttpSink::Poll() {
    Curl& c = *_curl;
    if (!c.busy) return std::nullopt;
    int running = 0;
    curl_multi_perform(c.multi, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(c.multi, &left)) {
        if (message->msg != CURLMSG_DONE || message->easy_handle != c.easy) continue;
        HttpOutcome outcome;
        // CURLE_OK means that an HTTP answer came in, not that it was a good one: a 500 also lands
        // here and is sorted by Classify.
        if (message->data.result == CURLE_OK) {
            long status = 0;
            curl_easy_getinfo(c.easy, CURLINFO_RESPONSE_CODE, &status);
            outcome = Classify(status);
        } else {
            outcome.kind = HttpOutcome::Kind::Failed;
            outcome.error = c.error[0] ? std::string(c.error) : curl_easy_strerror(message->data.result);
        }
        // Comes after the last use of message, because removing the easy handle invalidates what
        // curl_multi_info_read returned. It also clears busy, so the outcome is handed out once.
        Abort();
        return outcome;
    }
    return std::nullopt;
}

// Polls at least once, even with a budget of zero. When the budget runs out the transfer is left
// running and the sink stays busy; stopping it takes an Abort.
std::optional<HttpOutcome> HttpSink::Wait(std::chrono::milliseconds budget) {
    const auto end = std::chrono::steady_clock::now() + budget;
    while (_curl->busy) {
        if (auto outcome = Poll()) return outcome;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        // Sleeps until there is socket activity or the slice ends. A quiet 120 ms budget is spent
        // in slices of about 50, 50 and 20 ms.
        curl_multi_poll(_curl->multi, nullptr, 0, static_cast<int>(std::min<long long>(left.count(), 50)), nullptr);
    }
    return std::nullopt;
}

// Can be called at any time, also when idle. The handle is detached from the multi handle before
// it is freed, the order curl requires.
void HttpSink::Abort() {
    Curl& c = *_curl;
    if (c.easy) {
        curl_multi_remove_handle(c.multi, c.easy);
        curl_easy_cleanup(c.easy);
        c.easy = nullptr;
    }
    c.busy = false;
}

}  // namespace jw::analytics

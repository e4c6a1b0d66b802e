// The browser build's HTTP sink: the browser's fetch, through Emscripten's fetch API. The page has a
// single thread, so the transfer runs in the browser while frames go on and its callbacks land
// between frames; Poll hands the outcome over once. Wait cannot block here (the callbacks could
// never run while it did), so it returns only what has already arrived; at quit a batch still in
// flight stays queued and goes again next time the page opens.
#ifdef __EMSCRIPTEN__

#include "engine/analytics/HttpSink.h"

#include <emscripten/fetch.h>

#include <cstring>

namespace jw::analytics {

struct HttpSink::Curl {
    emscripten_fetch_t* fetch = nullptr;  // the transfer in flight; its userData points back here
    std::string body;                     // kept alive until the browser has sent it
    std::optional<HttpOutcome> outcome;   // arrived, not yet polled

    static void Done(emscripten_fetch_t* fetch) {
        auto* self = static_cast<Curl*>(fetch->userData);
        const long status = fetch->status;
        HttpOutcome outcome = HttpSink::Classify(status);
        if (outcome.kind != HttpOutcome::Kind::Accepted) {
            // The browser gives no reason for a transfer that never got an answer (CORS, no network).
            outcome.error =
                status == 0 ? std::string("no answer from the collector") : "HTTP " + std::to_string(status);
        }
        self->outcome = std::move(outcome);
        self->fetch = nullptr;
        emscripten_fetch_close(fetch);
    }

    void Close() {
        if (!fetch) return;
        // Closing a transfer in flight cancels it and its callbacks never run.
        emscripten_fetch_close(fetch);
        fetch = nullptr;
    }
};

HttpSink::HttpSink(CollectorSettings settings) : _settings(std::move(settings)), _curl(std::make_unique<Curl>()) {}
HttpSink::~HttpSink() { _curl->Close(); }

bool HttpSink::Busy() const { return _curl->fetch != nullptr || _curl->outcome.has_value(); }

void HttpSink::Start(std::string body) {
    if (Busy()) return;
    _curl->body = std::move(body);
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "POST");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    static const char* const kHeaders[] = {"Content-Type", "application/json", nullptr};
    attr.requestHeaders = kHeaders;
    attr.requestData = _curl->body.data();
    attr.requestDataSize = _curl->body.size();
    attr.timeoutMSecs = 30000;
    attr.userData = _curl.get();
    attr.onsuccess = &Curl::Done;
    attr.onerror = &Curl::Done;
    _curl->fetch = emscripten_fetch(&attr, _settings.url.c_str());
    if (!_curl->fetch) _curl->outcome = HttpOutcome{HttpOutcome::Kind::Failed, 0, "the browser started no transfer"};
}

std::optional<HttpOutcome> HttpSink::Poll() {
    auto outcome = std::move(_curl->outcome);
    _curl->outcome.reset();
    return outcome;
}

std::optional<HttpOutcome> HttpSink::Wait(std::chrono::milliseconds) { return Poll(); }

void HttpSink::Abort() {
    _curl->Close();
    _curl->outcome.reset();
}

HttpOutcome HttpSink::Classify(long status) {
    if (status >= 200 && status < 300) return {HttpOutcome::Kind::Accepted, status, {}};
    if (status >= 400 && status < 500 && status != 408 && status != 429)
        return {HttpOutcome::Kind::Refused, status, {}};
    return {HttpOutcome::Kind::Failed, status, {}};
}

}  // namespace jw::analytics

#endif

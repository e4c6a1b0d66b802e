// The browser build's HTTP sink: it names no collector (CollectorSettingsWeb.cpp), so nothing makes
// one; should anything start a transfer it fails at once and its batch stays queued for later.
#ifdef __EMSCRIPTEN__

#include "engine/analytics/HttpSink.h"

namespace jw::analytics {

struct HttpSink::Curl {
    bool finished = false;
};

HttpSink::HttpSink(CollectorSettings settings) : _settings(std::move(settings)), _curl(std::make_unique<Curl>()) {}
HttpSink::~HttpSink() = default;

bool HttpSink::Busy() const { return _curl->finished; }
void HttpSink::Start(std::string) { _curl->finished = true; }

std::optional<HttpOutcome> HttpSink::Poll() {
    if (!_curl->finished) return std::nullopt;
    _curl->finished = false;
    return HttpOutcome{HttpOutcome::Kind::Failed, 0, "the browser build sends no HTTP"};
}

std::optional<HttpOutcome> HttpSink::Wait(std::chrono::milliseconds) { return Poll(); }
void HttpSink::Abort() { _curl->finished = false; }

HttpOutcome HttpSink::Classify(long status) {
    if (status >= 200 && status < 300) return {HttpOutcome::Kind::Accepted, status, {}};
    if (status >= 400 && status < 500 && status != 408 && status != 429) return {HttpOutcome::Kind::Refused, status, {}};
    return {HttpOutcome::Kind::Failed, status, {}};
}

}  // namespace jw::analytics

#endif

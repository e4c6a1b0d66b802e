// POSTs JSON batches to the collector through libcurl's multi interface, one batch at a time, driven
// from the frame loop without ever blocking it (DNS runs on curl's resolver thread).
#pragma once

#include "engine/analytics/CollectorSettings.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace jw::analytics {

struct HttpOutcome {
    enum class Kind {
        Accepted,  // 2xx
        Refused,   // 400, 413, 422: something in the batch is bad data, sending it as it is never helps
        Failed,    // no answer, 5xx, any other 4xx (404, 401, 403, 408, 429...), anything else: retried later
    };
    Kind kind = Kind::Failed;
    long status = 0;    // the HTTP status, 0 when there was none
    std::string error;  // for logs; never holds the URL's secret parts
};

class HttpSink {
public:
    explicit HttpSink(CollectorSettings settings);
    ~HttpSink();
    HttpSink(const HttpSink&) = delete;
    HttpSink& operator=(const HttpSink&) = delete;

    bool Busy() const;
    // Starts sending `body`; only while not Busy.
    void Start(std::string body);
    // Moves the transfer on; returns its outcome once, when it has finished.
    std::optional<HttpOutcome> Poll();
    // Waits up to `budget` for the transfer in flight (used when quitting).
    std::optional<HttpOutcome> Wait(std::chrono::milliseconds budget);
    // Gives up the transfer in flight; its batch stays queued and goes again later.
    void Abort();

    const CollectorSettings& Settings() const { return _settings; }
    static HttpOutcome Classify(long status);

private:
    struct Curl;
    CollectorSettings _settings;
    std::unique_ptr<Curl> _curl;
};

}  // namespace jw::analytics

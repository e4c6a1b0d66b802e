// A tiny HTTP collector on 127.0.0.1 for tests: answers every POST with the status it is told, keeps
// what it was sent, and can be taken down and brought back on the same port.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace jw::analytics::testing {

// One background thread accepts and answers connections one at a time while the test calls the
// public methods. The request list is shared under the mutex, and the status and the running flag
// are atomic. The judge has no lock of its own, which is why it has to be in place before requests
// arrive.
class TestCollector {
public:
    struct Request {
        std::string head;  // request line and headers
        std::string body;
    };

    explicit TestCollector(int port = 0) { Listen(port); }
    ~TestCollector() { Stop(); }
    TestCollector(const TestCollector&) = delete;
    TestCollector& operator=(const TestCollector&) = delete;

    // Keeps its value after Stop, which is how Start finds the same port again.
    int Port() const { return _port; }
    std::string Url(const std::string& path = "/collect") const {
        return "http://127.0.0.1:" + std::to_string(_port) + path;
    }
    void SetStatus(int status) { _status = status; }
    // Answers each request with what `judge` says of its body instead (set before the first request).
    void SetJudge(std::function<int(const std::string& body)> judge) { _judge = std::move(judge); }

    std::vector<Request> Requests() const {
        // Returns a copy made under the lock, so the caller can examine it while the thread goes
        // on adding requests.
        std::lock_guard lock(_mutex);
        return _requests;
    }
    size_t RequestCount() const {
        std::lock_guard lock(_mutex);
        return _requests.size();
    }

    // Closes the listening socket: connections are refused until Start is called again.
    void Stop() {
        // The order matters: the flag ends the loop, the join waits for the thread, and only then
        // is the socket closed, so the thread never polls a closed descriptor. A second call finds
        // nothing to join or close, so the destructor may follow an explicit Stop.
        _running = false;
        if (_thread.joinable()) _thread.join();
        if (_listen >= 0) ::close(_listen);
        _listen = -1;
    }
    void Start() {
        if (!_running) Listen(_port);
    }

    // A port nobody listens on (bound for a moment, then let go).
    static int FreePort() {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        ::close(fd);
        return ntohs(addr.sin_port);
    }

private:
    void Listen(int port) {
        _listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // Lets Start bind the old port again while connections closed by this side still linger in
        // TIME_WAIT.
        const int yes = 1;
        ::setsockopt(_listen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(static_cast<uint16_t>(port));
        // On failure no thread is started and _running stays false, so Stop has nothing to join.
        if (::bind(_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(_listen, 16) != 0) {
            ::close(_listen);
            _listen = -1;
            return;
        }
        // With port 0 the system picks the port, and this reads back which one it was.
        socklen_t len = sizeof addr;
        ::getsockname(_listen, reinterpret_cast<sockaddr*>(&addr), &len);
        _port = ntohs(addr.sin_port);
        // Set before the thread starts; otherwise Serve could see false and return at once.
        _running = true;
        _thread = std::thread([this] { Serve(); });
    }

    void Serve() {
        while (_running) {
            pollfd p{_listen, POLLIN, 0};
            // The 20 ms limit makes the loop look at _running again even when nobody connects.
            if (::poll(&p, 1, 20) <= 0) continue;
            const int client = ::accept4(_listen, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            Handle(client);
            ::close(client);
        }
    }

    void Handle(int client) {
        std::string data;
        size_t headEnd = std::string::npos;
        size_t length = 0;
        char buffer[8192];
        for (;;) {
            pollfd p{client, POLLIN, 0};
            if (::poll(&p, 1, 2000) <= 0) return;
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) return;  // the sender went away mid-request: nothing was received
            data.append(buffer, static_cast<size_t>(n));
            if (headEnd == std::string::npos) {
                headEnd = data.find("\r\n\r\n");
                if (headEnd == std::string::npos) continue;
                const std::string head = Lower(data.substr(0, headEnd));
                const size_t at = head.find("content-length:");
                if (at != std::string::npos) length = std::stoul(head.substr(at + 15));
            }
            // The 4 is the blank line "\r\n\r\n". With a head of 100 bytes and a Content-Length of
            // 20, the request is complete at 124 bytes. Without that header length stays 0 and the
            // head alone is enough.
            if (data.size() >= headEnd + 4 + length) break;
        }
        {
            std::lock_guard lock(_mutex);
            // Stored before the answer is sent, so a client that has its answer can count on
            // finding the request here. The lock is released before the judge runs, so a judge may
            // call Requests.
            _requests.push_back({data.substr(0, headEnd), data.substr(headEnd + 4, length)});
        }
        const int status = _judge ? _judge(data.substr(headEnd + 4, length)) : _status.load();
        const std::string answer =
            "HTTP/1.1 " + std::to_string(status) + " Test\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}";
        ::send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
    }

    static std::string Lower(std::string s) {
        for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    }

    int _listen = -1;
    int _port = 0;
    std::atomic<int> _status{200};
    std::function<int(const std::string&)> _judge;
    std::atomic<bool> _running{false};
    std::thread _thread;
    mutable std::mutex _mutex;
    std::vector<Request> _requests;
};

}  // namespace jw::analytics::testing

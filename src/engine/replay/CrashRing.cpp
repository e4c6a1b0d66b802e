/*
 * Keeps recent play as encoded stretches in a fixed circle of slots and can turn them into a file
 * in two ways. BeginStretch opens a slot with a checkpoint and AddFrame appends to the newest
 * slot; frames that come before the first stretch are ignored. Write copies the bytes and uses
 * ordinary streams. WriteFromSignal goes through the atomics and the header and strings made in
 * the constructor, because a handler must not touch the heap.
 */
#include "engine/replay/CrashRing.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>

#include "engine/replay/RecordingWriter.h"

namespace jw::replay {
namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTERM};
constexpr std::size_t kInitialCapacity = 256 * 1024;

CrashRing* g_ring = nullptr;
// Set by the first signal and not cleared, so a second fatal signal during the dump does not
// truncate the file being written.
std::atomic<bool> g_writing{false};
// The dispositions found at installation, indexed by signal number, for OnSignal and the
// destructor to put back.
struct sigaction g_previous[NSIG];

std::string Stamp() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

void WriteAll(int fd, const void* data, std::size_t size) {
    const auto* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n <= 0) {
            // A call interrupted by a signal is tried again; any other error, or a write of zero
            // bytes, gives up on the rest.
            if (n < 0 && errno == EINTR) continue;
            return;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
}

}  // namespace

CrashRing::CrashRing(Options options, const SessionInfo& info)
    : _options(std::move(options)), _stream(_options.hashEvery) {
    RecordingWriter::Magic(_head);
    RecordingWriter::Info(_head, info);
    // The path and message are built here because formatting strings allocates, which the handler
    // must not do. The stamp is therefore the time of construction, not of the crash.
    _signalPath =
        (_options.folder / ("crash-" + Stamp() + "-" + std::to_string(::getpid()) + "-signal.jwreplay")).string();
    _signalMessage = "jellyword: died of a signal; the last two minutes of input are in " + _signalPath +
                     " (replay it with jellyword --replay FILE)\n";
    _scratch.reserve(4096);
}

CrashRing::~CrashRing() {
    if (_handlersInstalled) {
        for (int s : kSignals) sigaction(s, &g_previous[s], nullptr);
        g_ring = nullptr;
    }
}

void CrashRing::Append(Stretch& s, const std::vector<std::uint8_t>& bytes) {
    // Growth is done by hand because a reallocating insert would free the old buffer while a
    // handler on another thread may be reading it. The copy is complete before its pointer is
    // published, and the old buffer moves to retired. Capacity at least doubles: a full 256 KiB
    // buffer becomes 512 KiB.
    if (s.bytes.size() + bytes.size() > s.bytes.capacity()) {
        std::vector<std::uint8_t> grown;
        grown.reserve(std::max<std::size_t>({kInitialCapacity, s.bytes.capacity() * 2, s.bytes.size() + bytes.size()}));
        grown.assign(s.bytes.begin(), s.bytes.end());
        s.retired = std::move(s.bytes);
        s.bytes = std::move(grown);
        s.data.store(s.bytes.data());
    }
    s.bytes.insert(s.bytes.end(), bytes.begin(), bytes.end());
    // Stored after the bytes are in place, so a signal that interrupts the insert still finds the
    // previous, complete length.
    s.size.store(s.bytes.size());
}

void CrashRing::BeginStretch(const Checkpoint& checkpoint, double now) {
    // Drop what lies wholly before the window: the oldest stretch goes once the next one starts
    // far enough back to cover it, and the slots are reused in a circle.
    while (_count.load() > 1 && now - At(1).start >= _options.keepSeconds) {
        // With 120 seconds kept and stretches starting at 0, 50 and 130, a new one at 180 drops
        // the first, since the one from 50 already reaches back 130 seconds. That one then stays,
        // as its successor is only 50 seconds old.
        Stretch& old = At(0);
        old.size.store(0);
        _first.store((_first.load() + 1) % kMaxStretches);
        _count.store(_count.load() - 1);
    }
    // When all slots are taken, the oldest goes even if it is still inside the window, so many
    // quick scene loads can leave less than keepSeconds of play.
    if (_count.load() == kMaxStretches) {
        At(0).size.store(0);
        _first.store((_first.load() + 1) % kMaxStretches);
        _count.store(_count.load() - 1);
    }
    Stretch& s = _stretches[(_first.load() + _count.load()) % kMaxStretches];
    s.size.store(0);
    // Clearing keeps the capacity, so the published data pointer stays valid and a reused slot can
    // often be filled without growing.
    s.bytes.clear();
    s.retired.clear();
    s.start = now;
    _scratch.clear();
    _stream.Checkpoint(_scratch, checkpoint);
    Append(s, _scratch);
    // The slot is counted only once its checkpoint is in, which keeps a half-started stretch out
    // of the handler's view.
    _count.store(_count.load() + 1);
    _lastFrame.store(checkpoint.frame);
}

void CrashRing::AddFrame(const FrameRecord& frame, const std::vector<std::uint64_t>& hashes, std::uint64_t frameNumber,
                         double) {
    if (_count.load() == 0) return;
    _scratch.clear();
    _stream.Frame(_scratch, frame, hashes);
    Append(At(_count.load() - 1), _scratch);
    _lastFrame.store(frameNumber);
}

std::vector<std::uint8_t> CrashRing::Bytes() const {
    std::vector<std::uint8_t> out = _head;
    for (int i = 0; i < _count.load(); ++i) {
        const Stretch& s = At(i);
        out.insert(out.end(), s.bytes.begin(), s.bytes.end());
    }
    return out;
}

std::optional<std::filesystem::path> CrashRing::Write(const std::vector<ErrorNote>& errors, std::string_view log,
                                                      std::string* error) const {
    std::vector<std::uint8_t> bytes = Bytes();
    for (const ErrorNote& e : errors) RecordingWriter::Error(bytes, e);
    RecordingWriter::Log(bytes, log);
    std::error_code ec;
    // A failure here is not reported on its own; it shows up as the stream failing below.
    std::filesystem::create_directories(_options.folder, ec);
    // The stamp resolves only to the second, so the counter keeps files from the same second
    // apart.
    static int written = 0;
    const std::filesystem::path path = _options.folder / ("crash-" + Stamp() + "-" + std::to_string(::getpid()) + "-" +
                                                          std::to_string(++written) + ".jwreplay");
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Flushing before the test brings a full disk to light here; left to the destructor, the
    // failure would go unseen.
    out.flush();
    if (!out) {
        if (error) *error = "cannot write '" + path.string() + "'";
        return std::nullopt;
    }
    return path;
}

void CrashRing::Prune(const std::filesystem::path& folder, std::size_t keep) {
    std::error_code ec;
    std::vector<std::pair<std::filesystem::file_time_type, std::filesystem::path>> files;
    // Passing ec makes a missing folder an empty range instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("crash-", 0) != 0 || entry.path().extension() != ".jwreplay") continue;
        files.emplace_back(entry.last_write_time(ec), entry.path());
    }
    if (files.size() <= keep) return;
    // Pairs sort by write time first, so the oldest lead: with 23 files and keep = 20, indices 0
    // to 2 are removed.
    std::sort(files.begin(), files.end());
    for (std::size_t i = 0; i + keep < files.size(); ++i) std::filesystem::remove(files[i].second, ec);
}

void CrashRing::InstallSignalHandlers() {
    if (_handlersInstalled) return;
    std::error_code ec;
    std::filesystem::create_directories(_options.folder, ec);  // the handler cannot make folders
#ifndef __EMSCRIPTEN__
    // A stack overflow faults with no stack left to handle it on; give the handler one, unless
    // someone (a sanitizer runtime) already has. A browser has no signal stacks: a fault there is a
    // trap of the page, which no handler sees.
    stack_t current{};
    if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE)) {
        // Static, because the system goes on using this memory after the function returns.
        static std::vector<char> altStack(64 * 1024);
        stack_t ss{};
        ss.ss_sp = altStack.data();
        ss.ss_size = altStack.size();
        sigaltstack(&ss, nullptr);
    }
#endif
    // Set before the handlers go in, so the first signal already finds the ring.
    g_ring = this;
    for (int s : kSignals) {
        struct sigaction action {};
        action.sa_handler = &CrashRing::OnSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_ONSTACK;
        sigaction(s, &action, &g_previous[s]);
    }
    _handlersInstalled = true;
}

void CrashRing::OnSignal(int signal) {
    if (CrashRing* ring = g_ring; ring && !g_writing.exchange(true)) ring->WriteFromSignal(signal);
    // Hand the signal on to whoever had it before (a sanitizer's report, or the default death):
    // a fault re-runs the faulting instruction on return, anything else is raised again.
    sigaction(signal, &g_previous[signal], nullptr);
    // A signal is blocked while its own handler runs, so the raised one is delivered on return,
    // when the previous disposition is back.
    if (signal != SIGSEGV && signal != SIGBUS && signal != SIGILL && signal != SIGFPE) raise(signal);
}

void CrashRing::WriteFromSignal(int signal) const {
    const int fd = ::open(_signalPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    WriteAll(fd, _head.data(), _head.size());
    for (int i = 0; i < _count.load(); ++i) {
        const Stretch& s = At(i);
        const std::uint8_t* data = s.data.load();
        if (data) WriteAll(fd, data, s.size.load());
    }
    // The error note by hand: tag, frame as a varint, then the message.
    char note[96];
    // The note needs at most 29 of the 96 bytes: the tag, ten for the varint, one for the length
    // and 17 of text.
    std::size_t n = 0;
    note[n++] = 'X';
    for (std::uint64_t v = _lastFrame.load();; v >>= 7) {
        if (v < 0x80) {
            note[n++] = static_cast<char>(v);
            break;
        }
        note[n++] = static_cast<char>((v & 0x7F) | 0x80);
    }
    char text[48] = "died of signal ";
    std::size_t len = std::strlen(text);
    if (signal >= 10) text[len++] = static_cast<char>('0' + signal / 10);
    text[len++] = static_cast<char>('0' + signal % 10);
    // One byte serves as the length varint because the text stays far below 128 bytes.
    note[n++] = static_cast<char>(len);
    std::memcpy(note + n, text, len);
    n += len;
    WriteAll(fd, note, n);
    ::close(fd);
    WriteAll(STDERR_FILENO, _signalMessage.data(), _signalMessage.size());
}

}  // namespace jw::replay

// Where durable saves run so that the frame never waits on the disk. The game itself has one thread
// and no locks; this is the engine's one exception, a service thread kept behind Prefs and Analytics:
// an fsync can take tens of milliseconds on a slow card or a busy laptop disk, and a frame has 16.
// Nothing of the game runs here: the owners hand over finished work (a file's new contents, an
// event log's lines) and keep their own state to the main thread.
//
// Jobs run one at a time in the order they were first posted. A job posted under a key that still
// has a job waiting replaces that job where it stands, so a burst of saves costs one write and the
// newest state wins. Synchronous mode runs every job inside Post, on the caller's thread: a port
// without threads (a single-threaded WebAssembly build) and the tests use it.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace jw::storage {

class BackgroundWriter {
public:
    enum class Mode { Thread, Synchronous };

    explicit BackgroundWriter(Mode mode = Mode::Thread);
    // Runs every job still waiting, then ends the thread: nothing posted is lost by shutting down.
    ~BackgroundWriter();
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    // An empty key is never merged with another job.
    void Post(const std::string& key, std::function<void()> job);

    // Returns once every job posted so far has run (quit, going to the background, tests): it waits
    // for the writer to fall idle, which it does because jobs never post jobs themselves.
    void Flush();

    bool Threaded() const { return _mode == Mode::Thread; }

private:
    struct Job {
        std::string key;
        std::function<void()> run;
    };

    void Serve();

    Mode _mode;
    std::mutex _mutex;
    std::condition_variable _wake;  // a job was posted, or the writer is to stop
    std::condition_variable _done;  // a job finished
    std::deque<Job> _jobs;
    bool _running = false;  // a job is out of the list and running
    bool _stopping = false;
    std::thread _thread;  // last: started once everything above exists
};

}  // namespace jw::storage

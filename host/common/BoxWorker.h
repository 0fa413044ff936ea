#pragma once
// BoxWorker: the box's one worker thread. Long work (downloads, image blurs)
// runs here in the order it was queued, off the UI thread; its results go
// back to the UI thread through HostMessenger.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace desktop {

class BoxWorker {
public:
    // `atExit` runs on the worker thread as it ends (to free what libraries
    // keep per thread).
    explicit BoxWorker(std::function<void()> atExit = {});
    // Finishes the job under way, drops the ones still waiting, joins.
    ~BoxWorker();
    BoxWorker(const BoxWorker&) = delete;
    BoxWorker& operator=(const BoxWorker&) = delete;

    void post(std::function<void()> job);
    // Ahead of every job still waiting (after the one under way): what a
    // viewer waits for, before what may come later.
    void postFirst(std::function<void()> job);
    // Blocks until every job queued so far has finished.
    void waitForIdle();

private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    std::function<void()> atExit_;
    std::thread thread_;
};

}  // namespace desktop

/*
 * Runs queued jobs one at a time on a single thread. One mutex guards the queue and both flags;
 * wake_ signals new work or the stop, and idle_ signals that nothing is queued or running.
 */
#include "host/common/BoxWorker.h"

namespace desktop {

// thread_ is declared last, so the mutex, the conditions and the queue exist before run() uses
// them.
BoxWorker::BoxWorker(std::function<void()> atExit) : atExit_(std::move(atExit)), thread_([this] { run(); }) {}

BoxWorker::~BoxWorker() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    // Joined after the lock is released, because run() needs the mutex to see stopping_ and leave.
    thread_.join();
}

void BoxWorker::post(std::function<void()> job) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void BoxWorker::postFirst(std::function<void()> job) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_front(std::move(job));
    }
    wake_.notify_one();
}

// Must not be called from a job, which would wait for its own busy_ to clear.
void BoxWorker::waitForIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void BoxWorker::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_) break;
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        // The job runs unlocked so that it and other threads can post meanwhile; busy_ tells
        // waitForIdle that an empty queue is not yet idle.
        lock.unlock();
        job();
        lock.lock();
        busy_ = false;
        if (jobs_.empty()) idle_.notify_all();
    }
    busy_ = false;
    idle_.notify_all();
    lock.unlock();
    if (atExit_) atExit_();
}

}  // namespace desktop

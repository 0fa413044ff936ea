/*
 * Holds the process-wide record of which thread owns the engine and a locked queue of tasks for
 * it. claim sets the owner, post queues work from elsewhere and asks for a frame, and runPosted
 * empties the queue on the owner's thread.
 */
#include "host/jni/GlThread.h"

#include <atomic>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "host/jni/JniRenderRequest.h"

namespace {

std::atomic<bool> claimed{false};
std::atomic<std::thread::id> glThread{};

std::mutex tasksMutex;
std::vector<std::function<void()>> tasks;

std::mutex warnedMutex;
std::set<std::string> warned;

}  // namespace

void GlThread::claim() {
    // The id is stored before the flag, so a thread that sees claimed set by this call also sees
    // its owner.
    glThread = std::this_thread::get_id();
    claimed = true;
}

void GlThread::release() {
    claimed = false;
    glThread = std::thread::id{};
    std::lock_guard<std::mutex> lock(tasksMutex);
    tasks.clear();
}

bool GlThread::isClaimed() { return claimed; }

bool GlThread::isCurrent() { return claimed && glThread.load() == std::this_thread::get_id(); }

bool GlThread::allows(const char* entry) {
    if (!claimed || isCurrent()) return true;
    std::lock_guard<std::mutex> lock(warnedMutex);
    if (warned.insert(entry).second) {
        LUMO_LOGW("%s called off the GL thread: ignored (the renderer entries belong to the thread of nativeInit)",
                  entry);
    }
    return false;
}

void GlThread::post(std::function<void()> task) {
    {
        std::lock_guard<std::mutex> lock(tasksMutex);
        tasks.push_back(std::move(task));
    }
    JniRenderRequest::request();
}

bool GlThread::runPosted() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(tasksMutex);
        // Swapping under the lock and running outside it lets a task call post() without deadlock;
        // what it adds waits for the next run.
        batch.swap(tasks);
    }
    for (auto& task : batch) task();
    return !batch.empty();
}

/*
 * Runs HTTP GETs through curl on background threads and posts each outcome back to the UI thread.
 * send() feeds a queue that one worker drains in order, while sendImmediate() starts a thread for
 * its job; both paths go through perform() and deliver(). One mutex guards the queue, the limits,
 * the list of immediate threads and the count of unfinished requests; the abort flag is atomic
 * because curl polls it without that lock. Shutdown stops the intake, aborts running transfers,
 * joins the threads and only then turns off callbacks that are already posted.
 */
#include "engine/core/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Director.h"

namespace engine {

namespace {

// Copied into each job when it is sent, so a later setter call does not affect requests already
// queued or running.
struct Limits {
    std::chrono::milliseconds connectTimeout{10000};
    std::chrono::milliseconds totalTimeout{30000};
    size_t maxBodyBytes = 16u * 1024u * 1024u;
};

bool startsWithNoCase(const std::string& text, const char* prefix) {
    size_t n = std::char_traits<char>::length(prefix);
    if (text.size() < n) return false;
    return std::equal(prefix, prefix + n, text.begin(),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

bool isHttpUrl(const std::string& url) { return startsWithNoCase(url, "http://") || startsWithNoCase(url, "https://"); }

// Collects the body and stops the transfer once it passes the cap.
struct BodySink {
    std::string* body;
    size_t cap;
    bool overflowed = false;

    // The body never grows past the cap, so the subtraction cannot wrap. With a cap of 100 and 90
    // bytes held, a chunk of 10 fits and one of 11 is refused whole.
    static size_t write(char* data, size_t size, size_t count, void* self) {
        auto* sink = static_cast<BodySink*>(self);
        size_t bytes = size * count;
        if (bytes > sink->cap - sink->body->size()) {
            sink->overflowed = true;
            return 0;  // anything short of `bytes` makes curl fail the transfer
        }
        sink->body->append(data, bytes);
        return bytes;
    }
};

// Called by curl during a transfer; a non-zero answer aborts it.
int abortCheck(void* flag, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<std::atomic<bool>*>(flag)->load() ? 1 : 0;
}

// Runs from the Impl constructor, before that client starts a thread, so curl's global setup is
// not left to concurrent transfers. The once flag covers several clients in one process.
void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// One GET, start to end, on the calling (worker) thread.
HttpResponse perform(const HttpRequest& request, const Limits& limits, std::atomic<bool>& abort) {
    HttpResponse response;
    response.tag = request.tag;
    response.userData = request.userData;

    CURL* curl = curl_easy_init();
    if (!curl) {
        response.error = "cannot start an HTTP transfer";
        return response;
    }
    char errorText[CURL_ERROR_SIZE] = "";
    // The sink points into the response and curl points at the sink, so both must stay in place
    // until the transfer is over.
    BodySink sink{&response.body, limits.maxBodyBytes};
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // timeouts without SIGALRM: we are threaded
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // isHttpUrl() sees only the first URL; this keeps redirects to http and https as well.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connectTimeout.count()));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.totalTimeout.count()));
    // A declared length over the cap fails before any body arrives; the
    // sink enforces the cap when no length is declared.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBodyBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &BodySink::write);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    // Curl calls the progress function only with this switched off. Without it abortCheck() would
    // not run, and shutdown() could wait out a transfer's whole total timeout.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &abortCheck);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &abort);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);

    CURLcode rc = curl_easy_perform(curl);
    // The status must be read before cleanup frees the handle.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.statusCode);
    curl_easy_cleanup(curl);

    // Checked first because a short write also sets rc, and the generic curl message would hide
    // the real cause. The partial body is dropped here, whereas other failures keep the bytes
    // received.
    if (sink.overflowed || rc == CURLE_FILESIZE_EXCEEDED) {
        response.error = "response body larger than " + std::to_string(limits.maxBodyBytes) + " bytes";
        response.body.clear();
    } else if (rc != CURLE_OK) {
        // The buffer stays empty when curl has no details to add; the general text for the code
        // then stands in.
        response.error = errorText[0] ? errorText : curl_easy_strerror(rc);
    } else if (response.statusCode < 200 || response.statusCode > 299) {
        response.error = "HTTP status " + std::to_string(response.statusCode);
    } else {
        response.succeeded = true;
    }
    return response;
}

}  // namespace

struct HttpClient::Impl {
    struct Job {
        HttpRequest request;
        Limits limits;
        Director* director = nullptr;
    };

    HttpClient* owner;
    // Read and written on the UI thread only: posted callbacks check it, so
    // that none runs once the client has shut down.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    std::atomic<bool> abort{false};

    mutable std::mutex mutex;
    std::condition_variable wake;  // the queue got work, or quit
    std::condition_variable idle;  // a request finished
    Limits limits;
    std::deque<Job> queue;
    size_t unfinished = 0;  // sent and not yet delivered, queued or running
    bool quit = false;
    std::thread worker;  // started with the first queued request
    std::vector<std::thread> immediates;
    std::vector<std::thread::id> finishedImmediates;

    explicit Impl(HttpClient* client) : owner(client) { initCurlOnce(); }

    // Runs on a worker thread and only posts. The task holds its own share of the alive flag, so
    // it can test the flag after the Impl is gone and touch the owner only while it is still
    // valid.
    void deliver(const Job& job, HttpResponse response) {
        job.director->postToUiThread(
            [alive = alive, owner = owner, callback = job.request.callback, response = std::move(response)] {
                if (*alive && callback) callback(owner, response);
            });
    }

    void finishOne() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            --unfinished;
        }
        idle.notify_all();
    }

    void runQueue() {
        for (;;) {
            Job job;
            {
                std::unique_lock<std::mutex> lock(mutex);
                wake.wait(lock, [this] { return quit || !queue.empty(); });
                // Quit is tested before the queue, so remaining jobs are not started.
                if (quit) return;
                job = std::move(queue.front());
                queue.pop_front();
            }
            // Runs without the mutex, so the UI thread can queue more meanwhile. Delivery comes
            // before finishOne(): once the count reaches zero, the callbacks have already been
            // posted, as waitForPendingRequests() promises.
            deliver(job, perform(job.request, job.limits, abort));
            finishOne();
        }
    }

    void runImmediate(const Job& job) {
        deliver(job, perform(job.request, job.limits, abort));
        {
            std::lock_guard<std::mutex> lock(mutex);
            // The thread cannot join itself, so it leaves its id for reapImmediates(). It does not
            // take the mutex again after this block, which is why joining it with the mutex held
            // cannot deadlock.
            finishedImmediates.push_back(std::this_thread::get_id());
            --unfinished;
        }
        idle.notify_all();
    }

    // Joins the immediate threads that have finished (their joins are
    // instant). Called with the mutex held.
    void reapImmediates() {
        for (std::thread::id id : finishedImmediates) {
            auto it = std::find_if(immediates.begin(), immediates.end(),
                                   [id](const std::thread& t) { return t.get_id() == id; });
            if (it != immediates.end()) {
                it->join();
                immediates.erase(it);
            }
        }
        finishedImmediates.clear();
    }
};

namespace {
HttpClient* g_client = nullptr;
}

HttpClient* HttpClient::getInstance() {
    if (!g_client) g_client = new HttpClient();
    return g_client;
}

void HttpClient::destroyInstance() {
    delete g_client;
    g_client = nullptr;
}

HttpClient::HttpClient() : impl_(std::make_unique<Impl>(this)) {}

HttpClient::~HttpClient() { shutdown(); }

namespace {
// A URL the client will not fetch fails at once, through the callback.
bool refuseUnlessHttp(const HttpRequest& request, Director* director, const std::shared_ptr<bool>& alive,
                      HttpClient* owner) {
    if (isHttpUrl(request.url)) return false;
    HttpResponse response;
    response.tag = request.tag;
    response.userData = request.userData;
    response.error = "unsupported URL (only http and https): " + request.url;
    director->postToUiThread([alive, owner, callback = request.callback, response = std::move(response)] {
        if (*alive && callback) callback(owner, response);
    });
    return true;
}
}  // namespace

void HttpClient::send(HttpRequest request) {
    Director* director = Director::getInstance();
    if (refuseUnlessHttp(request, director, impl_->alive, this)) return;
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        if (impl_->quit) return;
        impl_->queue.push_back({std::move(request), impl_->limits, director});
        ++impl_->unfinished;
        // Started under the mutex, so the new worker cannot look at the queue until this block
        // ends. The raw Impl pointer stays valid because shutdown() joins the worker before the
        // Impl is freed.
        if (!impl_->worker.joinable()) impl_->worker = std::thread([impl = impl_.get()] { impl->runQueue(); });
    }
    impl_->wake.notify_one();
}

void HttpClient::sendImmediate(HttpRequest request) {
    Director* director = Director::getInstance();
    if (refuseUnlessHttp(request, director, impl_->alive, this)) return;
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (impl_->quit) return;
    // Finished threads are collected here, so the list does not keep growing in a client that
    // never waits.
    impl_->reapImmediates();
    ++impl_->unfinished;
    // The mutex is held until the thread is in the list; the thread needs it to report its id, so
    // a reported id can be found there.
    impl_->immediates.emplace_back([impl = impl_.get(), job = Impl::Job{std::move(request), impl_->limits, director}] {
        impl->runImmediate(job);
    });
}

void HttpClient::setConnectTimeout(std::chrono::milliseconds timeout) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    // At least 1 ms, because curl reads 0 as its own default connect timeout.
    impl_->limits.connectTimeout = std::max(timeout, std::chrono::milliseconds(1));
}

void HttpClient::setTotalTimeout(std::chrono::milliseconds timeout) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    // At least 1 ms, because 0 would mean no time limit to curl.
    impl_->limits.totalTimeout = std::max(timeout, std::chrono::milliseconds(1));
}

void HttpClient::setMaxBodyBytes(size_t bytes) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->limits.maxBodyBytes = bytes;
}

std::chrono::milliseconds HttpClient::getConnectTimeout() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->limits.connectTimeout;
}

std::chrono::milliseconds HttpClient::getTotalTimeout() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->limits.totalTimeout;
}

size_t HttpClient::getMaxBodyBytes() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->limits.maxBodyBytes;
}

// Blocks the UI thread itself, so the callbacks run only after this returns. Running jobs can
// still finish, since the wait releases the mutex.
void HttpClient::waitForPendingRequests() {
    std::unique_lock<std::mutex> lock(impl_->mutex);
    impl_->idle.wait(lock, [this] { return impl_->unfinished == 0; });
    impl_->reapImmediates();
}

void HttpClient::shutdown() {
    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        // Makes a second call harmless, such as the destructor's after an explicit shutdown.
        if (impl_->quit) return;
        impl_->quit = true;
        impl_->abort = true;
        // Dropped jobs will not reach finishOne(), so they are subtracted here. With one running
        // and two queued, 3 becomes 1, and the running job takes it to 0.
        impl_->unfinished -= impl_->queue.size();
        impl_->queue.clear();
        // Moved out so that the joins happen without the mutex: the threads still need it to
        // report that they are done.
        threads = std::move(impl_->immediates);
        impl_->immediates.clear();
        impl_->finishedImmediates.clear();
    }
    impl_->wake.notify_all();
    if (impl_->worker.joinable()) impl_->worker.join();
    // The alive flag is cleared after the last join, so responses posted by the aborted transfers
    // are dropped too.
    for (std::thread& t : threads) t.join();
    *impl_->alive = false;
}

}  // namespace engine

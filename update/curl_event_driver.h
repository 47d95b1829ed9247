#pragma once
// libcurl's multi interface driven by the Qt event loop: curl says which sockets to
// watch and when to wake it; socket notifiers and a timer give it the events back.
// A transfer thereby runs while the caller's windows keep painting and can be closed.
//
// Ending a transfer never waits: a name lookup still running on curl's resolver thread
// is left to end on its own (CURLOPT_QUICK_EXIT) instead of being waited for, so that a
// slow name server holds neither the event loop nor the end of the program.

#include <QTimer>
#include <curl/curl.h>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QEventLoop;
class QSocketNotifier;

class CurlEventDriver {
public:
    CurlEventDriver();
    ~CurlEventDriver();
    CurlEventDriver(const CurlEventDriver&) = delete;
    CurlEventDriver& operator=(const CurlEventDriver&) = delete;

    // Runs the transfer in a local event loop until it has finished or stop() is
    // called; its result, or nothing when it was stopped first. A transfer started
    // while another one of this driver runs fails at once (CURLE_FAILED_INIT).
    std::optional<CURLcode> run(CURL* transfer);
    // Ends the running transfer, if any, when control is back in the event loop; for
    // curl's callbacks, timers and the user's actions.
    void stop();
    bool isRunning() const { return loop_ != nullptr; }

private:
    struct Watch {
        std::unique_ptr<QSocketNotifier> reader;
        std::unique_ptr<QSocketNotifier> writer;
    };

    static constexpr int kNudgeIntervalMs = 100;

    void act(curl_socket_t socket, int events);
    void nudge();
    void takeFinished();
    void setWatch(std::unique_ptr<QSocketNotifier>& notifier, curl_socket_t socket, bool writing, bool on,
                  int events);
    void retire(std::unique_ptr<QSocketNotifier>& notifier);
    static int onSocket(CURL*, curl_socket_t socket, int what, void* self, void*);
    static int onTimer(CURLM*, long milliseconds, void* self);

    CURLM* multi_ = nullptr;
    QTimer wake_;
    QTimer nudge_;
    std::map<curl_socket_t, Watch> watched_;
    // Notifiers of sockets curl has given up, kept until no signal of theirs can be running.
    std::vector<std::unique_ptr<QSocketNotifier>> retired_;
    CURL* current_ = nullptr;
    std::optional<CURLcode> finished_;
    QEventLoop* loop_ = nullptr;
    bool stopped_ = false;
};

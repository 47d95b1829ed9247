#include "update/curl_event_driver.h"

#include <QEventLoop>
#include <QSocketNotifier>
#include <algorithm>
#include <climits>

#include "update/curl_global.h"

CurlEventDriver::CurlEventDriver()
{
    initialiseCurlOnce();
    multi_ = curl_multi_init();
    curl_multi_setopt(multi_, CURLMOPT_SOCKETFUNCTION, &CurlEventDriver::onSocket);
    curl_multi_setopt(multi_, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(multi_, CURLMOPT_TIMERFUNCTION, &CurlEventDriver::onTimer);
    curl_multi_setopt(multi_, CURLMOPT_TIMERDATA, this);
    wake_.setSingleShot(true);
    QObject::connect(&wake_, &QTimer::timeout, &wake_, [this] { act(CURL_SOCKET_TIMEOUT, 0); });
    nudge_.setInterval(kNudgeIntervalMs);
    QObject::connect(&nudge_, &QTimer::timeout, &nudge_, [this] { nudge(); });
}

CurlEventDriver::~CurlEventDriver()
{
    curl_multi_cleanup(multi_);  // may still tell onSocket to let sockets go
}

std::optional<CURLcode> CurlEventDriver::run(CURL* transfer)
{
    if (loop_ || !multi_)
        return CURLE_FAILED_INIT;
    curl_easy_setopt(transfer, CURLOPT_QUICK_EXIT, 1L);
    QEventLoop loop;
    current_ = transfer;
    finished_.reset();
    stopped_ = false;
    if (curl_multi_add_handle(multi_, transfer) != CURLM_OK) {
        current_ = nullptr;
        return CURLE_FAILED_INIT;
    }
    loop_ = &loop;
    nudge_.start();
    // The transfer's own end or stop() ends the wait. The program's end quits every
    // loop, this one too, before either: exec then refuses to run again, and the
    // transfer is stopped.
    constexpr int kProgramEnding = -1;
    while (!finished_ && !stopped_) {
        if (loop.exec() == kProgramEnding)
            stopped_ = true;
    }
    nudge_.stop();
    loop_ = nullptr;
    curl_multi_remove_handle(multi_, transfer);  // also ends a transfer that was stopped
    current_ = nullptr;
    retired_.clear();  // no notifier signal is running here
    return finished_;
}

void CurlEventDriver::stop()
{
    if (!loop_)
        return;
    stopped_ = true;
    loop_->quit();
}

void CurlEventDriver::act(curl_socket_t socket, int events)
{
    int running = 0;
    curl_multi_socket_action(multi_, socket, events, &running);
    takeFinished();
}

// libcurl 7.88 can leave a transfer with no socket to watch and no timer due: an FTP
// transfer whose passive-mode answer arrived with the command that asked for it waits
// to open its data connection until curl is run again. curl's blocking interface runs
// its transfers at least once a second; this runs them, and brings curl's list of
// sockets to watch up to date, a few times a second.
void CurlEventDriver::nudge()
{
    int running = 0;
    // Deprecated for event loops, which it serves here only as this fallback.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    curl_multi_socket_all(multi_, &running);
#pragma GCC diagnostic pop
    takeFinished();
}

void CurlEventDriver::takeFinished()
{
    int left = 0;
    while (const CURLMsg* message = curl_multi_info_read(multi_, &left)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == current_ && !finished_) {
            finished_ = message->data.result;
            if (loop_)
                loop_->quit();
        }
    }
}

void CurlEventDriver::setWatch(std::unique_ptr<QSocketNotifier>& notifier, curl_socket_t socket, bool writing,
                               bool on, int events)
{
    if (!notifier && on) {
        notifier = std::make_unique<QSocketNotifier>(socket, writing ? QSocketNotifier::Write : QSocketNotifier::Read);
        QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(),
                         [this, socket, events] { act(socket, events); });
    }
    if (notifier)
        notifier->setEnabled(on);
}

void CurlEventDriver::retire(std::unique_ptr<QSocketNotifier>& notifier)
{
    if (!notifier)
        return;
    notifier->setEnabled(false);
    retired_.push_back(std::move(notifier));
}

int CurlEventDriver::onSocket(CURL*, curl_socket_t socket, int what, void* self, void*)
{
    auto* d = static_cast<CurlEventDriver*>(self);
    if (what == CURL_POLL_REMOVE) {
        if (const auto it = d->watched_.find(socket); it != d->watched_.end()) {
            d->retire(it->second.reader);
            d->retire(it->second.writer);
            d->watched_.erase(it);
        }
        return 0;
    }
    Watch& watch = d->watched_[socket];
    d->setWatch(watch.reader, socket, false, what & CURL_POLL_IN, CURL_CSELECT_IN);
    d->setWatch(watch.writer, socket, true, what & CURL_POLL_OUT, CURL_CSELECT_OUT);
    return 0;
}

int CurlEventDriver::onTimer(CURLM*, long milliseconds, void* self)
{
    auto* d = static_cast<CurlEventDriver*>(self);
    if (milliseconds < 0)
        d->wake_.stop();
    else
        d->wake_.start(int(std::min<long>(milliseconds, INT_MAX)));
    return 0;
}

#include "update/http_exchange.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <memory>
#include <optional>

namespace http_exchange {

namespace {

constexpr qint64 kReadBuffer = 64 * 1024;

// Redirects are followed here, one request per hop, rather than by Qt: Qt 6.4 ends a
// request that it redirects twice or more with a status of 100 and no body.
QNetworkRequest requestFor(const QUrl& url)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArray(kAgentName));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    return request;
}

int statusOf(const QNetworkReply& reply)
{
    return reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

// The statuses that send the client to the address in Location.
bool isRedirectStatus(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}
bool isSuccessStatus(int status) { return status >= 200 && status < 300; }

bool isDowngrade(const QUrl& from, const QUrl& to)
{
    return from.scheme().toLower() == QLatin1String("https") && to.scheme().toLower() != QLatin1String("https");
}

// Follows the reply of one request through its signals until it ends, or until its
// headers send the client elsewhere.
class Hop {
public:
    Hop(QNetworkReply& reply, const Request& request, const QDeadlineTimer& deadline)
        : reply_(reply), request_(request), deadline_(deadline)
    {
        // A body nobody reads any more stays on the server's side of the connection.
        reply_.setReadBufferSize(kReadBuffer);
    }

    Result run()
    {
        QEventLoop loop;
        loop_ = &loop;
        const auto limitReached = [this] { fail(opened_ ? Outcome::ReadFailed : Outcome::OpenFailed); };
        QTimer silence;
        silence.setSingleShot(true);
        silence.setInterval(request_.timeoutMs);
        QObject::connect(&silence, &QTimer::timeout, &loop, limitReached);
        QTimer timeLimit;
        timeLimit.setSingleShot(true);
        QObject::connect(&timeLimit, &QTimer::timeout, &loop, limitReached);
        const auto heard = [&silence] { silence.start(); };
        QObject::connect(&reply_, &QNetworkReply::metaDataChanged, &loop, [this, heard] { heard(); onHeaders(); });
        QObject::connect(&reply_, &QNetworkReply::readyRead, &loop, [this, heard] { heard(); onBody(); });
        QObject::connect(&reply_, &QNetworkReply::downloadProgress, &loop, heard);
        QObject::connect(&reply_, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        silence.start();
        if (!deadline_.isForever())
            timeLimit.start(std::max<qint64>(0, deadline_.remainingTime()));
        // Another loop's quit may end this one early; the limits bound the wait.
        while (!reply_.isFinished() && !failed_ && !redirect_)
            loop.exec();
        loop_ = nullptr;
        return finish();
    }

    // Where the answer sends the client; nothing when it is no redirect.
    const std::optional<QUrl>& redirect() const { return redirect_; }

private:
    void stop()
    {
        if (loop_) {
            QObject::disconnect(&reply_, nullptr, loop_, nullptr);
            loop_->quit();
        }
    }

    void fail(Outcome outcome)
    {
        if (failed_ || redirect_)
            return;
        failed_ = true;
        result_.outcome = outcome;
        stop();
    }

    // The answer's status decides whether the address could be opened; a redirect
    // ends this request with the address it names, its body unread.
    void onHeaders()
    {
        const int status = statusOf(reply_);
        if (opened_ || failed_ || redirect_ || status == 0)
            return;
        if (isRedirectStatus(status) && reply_.hasRawHeader("Location")) {
            redirect_ = QUrl(QString::fromUtf8(reply_.rawHeader("Location")));
            return stop();
        }
        if (!isSuccessStatus(status))
            return fail(Outcome::OpenFailed);
        opened_ = true;
        bool known = false;
        const qint64 announced = reply_.header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (!request_.headOnly && known && announced > request_.maximumSize)
            fail(Outcome::ReadFailed);
    }

    void onBody()
    {
        onHeaders();
        if (failed_ || redirect_ || !opened_)
            return;
        const QByteArray data = reply_.readAll();
        received_ += data.size();
        if (received_ > request_.maximumSize)
            return fail(Outcome::ReadFailed);
        if (request_.receive && !data.isEmpty() && !request_.receive(data))
            fail(Outcome::Refused);
    }

    Result finish()
    {
        if (!failed_ && !redirect_) {
            onBody();  // whatever arrived with the end of the reply
            if (!failed_ && !redirect_) {
                if (reply_.error() != QNetworkReply::NoError)
                    result_.outcome = opened_ ? Outcome::ReadFailed : Outcome::OpenFailed;
                else if (!isSuccessStatus(statusOf(reply_)))
                    result_.outcome = Outcome::OpenFailed;
                else
                    result_.outcome = Outcome::Completed;
            }
        }
        result_.hasContentLength = reply_.hasRawHeader("Content-Length");
        result_.contentLength = reply_.rawHeader("Content-Length");
        return result_;
    }

    QNetworkReply& reply_;
    QEventLoop* loop_ = nullptr;
    const Request& request_;
    const QDeadlineTimer& deadline_;
    Result result_;
    std::optional<QUrl> redirect_;
    bool failed_ = false;
    bool opened_ = false;
    qint64 received_ = 0;
};

}  // namespace

bool isWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

Result run(QNetworkAccessManager& manager, const Request& request, QPointer<QNetworkReply>* running)
{
    const QDeadlineTimer deadline =
        request.timeLimitMs > 0 ? QDeadlineTimer(request.timeLimitMs) : QDeadlineTimer(QDeadlineTimer::Forever);
    QUrl address = request.url;
    for (int redirects = 0;; ++redirects) {
        const QNetworkRequest networkRequest = requestFor(address);
        // Deleted as soon as the request ends, which also stops a transfer that failed
        // and the unread body of a redirect.
        std::unique_ptr<QNetworkReply> reply(request.headOnly ? manager.head(networkRequest)
                                                              : manager.get(networkRequest));
        *running = reply.get();
        Hop hop(*reply, request, deadline);
        const Result result = hop.run();
        *running = nullptr;
        if (!hop.redirect())
            return result;
        // Only to another web address, never from https down to http, and only so often.
        const QUrl target = address.resolved(*hop.redirect());
        if (redirects == kMaximumRedirects || !isWebAddress(target) || isDowngrade(address, target))
            return Result{};
        address = target;
    }
}

}  // namespace http_exchange

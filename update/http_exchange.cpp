#include "update/http_exchange.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <memory>

namespace http_exchange {

namespace {

constexpr qint64 kReadBuffer = 64 * 1024;

QNetworkRequest requestFor(const QUrl& url)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArray(kAgentName));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaximumRedirects);
    return request;
}

int statusOf(const QNetworkReply& reply)
{
    return reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

bool isRedirectStatus(int status) { return status >= 300 && status < 400; }
bool isSuccessStatus(int status) { return status >= 200 && status < 300; }

// Follows the reply of one request through its signals until it ends.
class Exchange {
public:
    Exchange(QNetworkReply& reply, const Request& request) : reply_(reply), request_(request), current_(request.url)
    {
        // A body nobody reads any more stays on the server's side of the connection.
        reply_.setReadBufferSize(kReadBuffer);
    }

    Result run()
    {
        QEventLoop loop;
        loop_ = &loop;
        QTimer silence;
        silence.setSingleShot(true);
        silence.setInterval(request_.timeoutMs);
        QObject::connect(&silence, &QTimer::timeout, &loop, [this] { fail(opened_ ? Outcome::ReadFailed : Outcome::OpenFailed); });
        const auto heard = [&silence] { silence.start(); };
        QObject::connect(&reply_, &QNetworkReply::metaDataChanged, &loop, [this, heard] { heard(); onHeaders(); });
        QObject::connect(&reply_, &QNetworkReply::readyRead, &loop, [this, heard] { heard(); onBody(); });
        QObject::connect(&reply_, &QNetworkReply::downloadProgress, &loop, heard);
        QObject::connect(&reply_, &QNetworkReply::redirected, &loop, [this, heard](const QUrl& to) { heard(); onRedirect(to); });
        QObject::connect(&reply_, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        silence.start();
        // Another loop's quit may end this one early; the silence bounds the wait.
        while (!reply_.isFinished() && !failed_)
            loop.exec();
        loop_ = nullptr;
        return finish();
    }

private:
    void fail(Outcome outcome)
    {
        if (failed_)
            return;
        failed_ = true;
        result_.outcome = outcome;
        if (loop_) {
            QObject::disconnect(&reply_, nullptr, loop_, nullptr);
            loop_->quit();
        }
    }

    // The answer's status decides whether the address could be opened; a redirect
    // answer is followed by the next one.
    void onHeaders()
    {
        const int status = statusOf(reply_);
        if (opened_ || failed_ || status == 0 || isRedirectStatus(status))
            return;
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
        if (failed_ || !opened_)
            return;
        const QByteArray data = reply_.readAll();
        received_ += data.size();
        if (received_ > request_.maximumSize)
            return fail(Outcome::ReadFailed);
        if (request_.receive && !data.isEmpty() && !request_.receive(data))
            fail(Outcome::Refused);
    }

    // Only to another web address, and never from https down to http.
    void onRedirect(const QUrl& to)
    {
        const QUrl target = current_.resolved(to);
        const bool downgrade = current_.scheme() == QLatin1String("https") && target.scheme() != QLatin1String("https");
        if (!isWebAddress(target) || downgrade)
            return fail(Outcome::OpenFailed);
        current_ = target;
        emit reply_.redirectAllowed();
    }

    Result finish()
    {
        if (!failed_) {
            onBody();  // whatever arrived with the end of the reply
            if (!failed_) {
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
    QUrl current_;
    Result result_;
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
    const QNetworkRequest networkRequest = requestFor(request.url);
    // Deleted as soon as the exchange ends, which also stops a transfer that failed.
    std::unique_ptr<QNetworkReply> reply(request.headOnly ? manager.head(networkRequest)
                                                                       : manager.get(networkRequest));
    *running = reply.get();
    const Result result = Exchange(*reply, request).run();
    *running = nullptr;
    return result;
}

}  // namespace http_exchange

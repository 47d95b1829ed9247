#include "update/http_exchange.h"

#include <QDeadlineTimer>
#include <QList>
#include <QTimer>
#include <algorithm>
#include <climits>
#include <optional>

#include "update/curl_event_driver.h"
#include "update/proxy_route.h"

namespace http_exchange {

namespace {

// The statuses that send the client to the address in Location.
bool isRedirectStatus(long status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}
bool isSuccessStatus(long status) { return status >= 200 && status < 300; }

// Whether the Content-Length values of an answer (in several headers, or in one as a
// list) disagree: such an answer does not say where its body ends, and is refused.
bool lengthsDisagree(const QByteArray& joinedValues)
{
    const QList<QByteArray> values = joinedValues.split(',');
    const QByteArray first = values.front().trimmed();
    return std::any_of(values.begin(), values.end(), [&first](const QByteArray& v) { return v.trimmed() != first; });
}

bool isDowngrade(const QUrl& from, const QUrl& to)
{
    return from.scheme().toLower() == QLatin1String("https") && to.scheme().toLower() != QLatin1String("https");
}

}  // namespace

// The client's connections and name lookups live in the driver's multi handle from
// one request to the next.
struct Session::Private {
    CurlEventDriver driver;
    bool aborted = false;
};

namespace {

// One request of the exchange, followed until it ends or until its headers send the
// client elsewhere. What the server sends is taken in curl's callbacks.
class Hop {
public:
    Hop(Session::Private& session, const QUrl& url, const Request& request, const QDeadlineTimer& deadline)
        : session_(session), request_(request), deadline_(deadline), easy_(curl_easy_init())
    {
        if (easy_)
            configure(url);
    }
    ~Hop()
    {
        if (easy_)
            curl_easy_cleanup(easy_);
    }
    Hop(const Hop&) = delete;
    Hop& operator=(const Hop&) = delete;

    Result run()
    {
        if (!easy_)
            return result_;
        const auto limitReached = [this] { fail(brokenOff()); };
        QTimer silence;
        silence.setSingleShot(true);
        silence.setInterval(request_.timeoutMs);
        QObject::connect(&silence, &QTimer::timeout, &silence, limitReached);
        QTimer timeLimit;
        timeLimit.setSingleShot(true);
        QObject::connect(&timeLimit, &QTimer::timeout, &timeLimit, limitReached);
        silence_ = &silence;
        silence.start();
        if (!deadline_.isForever())
            timeLimit.start(int(std::clamp<qint64>(deadline_.remainingTime(), 0, INT_MAX)));

        const std::optional<CURLcode> finished = session_.driver.run(easy_);
        silence_ = nullptr;
        if (session_.aborted)
            limitReached();
        return finish(finished);
    }

    // Where the answer sends the client; nothing when it is no redirect.
    const std::optional<QUrl>& redirect() const { return redirect_; }

private:
    void configure(const QUrl& url)
    {
        curl_easy_setopt(easy_, CURLOPT_URL, url.toEncoded().constData());
        curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy_, CURLOPT_USERAGENT, kAgentName);
        curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
        // Every address, redirects included, is checked here, hop by hop.
        curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 0L);
        // Compressed answers are unpacked piece by piece; the pieces count against the
        // maximum size as they come, so a small packed body cannot grow unseen.
        curl_easy_setopt(easy_, CURLOPT_ACCEPT_ENCODING, "");
        const QByteArray direct = proxy_route::hostsWithoutProxy(QProcessEnvironment::systemEnvironment());
        curl_easy_setopt(easy_, CURLOPT_NOPROXY, direct.constData());
        curl_easy_setopt(easy_, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
        if (request_.headOnly) {
            curl_easy_setopt(easy_, CURLOPT_NOBODY, 1L);
            // Without a body the length is only information: read here as the server
            // wrote it, also when curl would refuse it.
            curl_easy_setopt(easy_, CURLOPT_IGNORE_CONTENT_LENGTH, 1L);
        }
        const QByteArray& authorities = request_.certificateAuthorities;
        if (!authorities.isEmpty()) {
            curl_blob blob{const_cast<char*>(authorities.constData()), size_t(authorities.size()), CURL_BLOB_COPY};
            curl_easy_setopt(easy_, CURLOPT_CAINFO_BLOB, &blob);
        }
        curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &Hop::onHeader);
        curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &Hop::onBody);
        curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    }

    void heard()
    {
        if (silence_)
            silence_->start();
    }

    // How a request that ends early has failed: before a 2xx answer it could not be
    // opened, after one its body broke off.
    Outcome brokenOff() const { return opened_ ? Outcome::ReadFailed : Outcome::OpenFailed; }

    void fail(Outcome outcome)
    {
        if (failed_ || redirect_)
            return;
        failed_ = true;
        result_.outcome = outcome;
        session_.driver.stop();
    }

    // curl hands over header lines whole; one never longer than its own limit (100 KB).
    static size_t onHeader(char* data, size_t size, size_t count, void* self)
    {
        const size_t n = size * count;
        return static_cast<Hop*>(self)->takeHeaderLine(QByteArray::fromRawData(data, qsizetype(n))) ? n : 0;
    }

    static size_t onBody(char* data, size_t size, size_t count, void* self)
    {
        const size_t n = size * count;
        return static_cast<Hop*>(self)->takeBody(data, n) ? n : 0;
    }

    // False stops the transfer.
    bool takeHeaderLine(const QByteArray& line)
    {
        heard();
        headerBytes_ += line.size();
        if (headerBytes_ > kMaximumHeaderBytes) {
            fail(brokenOff());
            return false;
        }
        if (opened_)
            return true;  // the trailer of a chunked body
        if (line.startsWith("HTTP/")) {  // an answer begins, perhaps after an interim one
            location_.reset();
            contentLength_.reset();
            return true;
        }
        if (line.trimmed().isEmpty())
            return takeEndOfHeaders();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            return true;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "location" && !location_)
            location_ = value;
        else if (name == "content-length")
            contentLength_ = contentLength_ ? *contentLength_ + ", " + value : value;
        return true;
    }

    // The answer's status decides whether the address could be opened; a redirect ends
    // this request with the address it names, its body unread.
    bool takeEndOfHeaders()
    {
        long status = 0;
        curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
        if (status >= 100 && status < 200)
            return true;  // the answer itself follows
        if (isRedirectStatus(status) && location_) {
            redirect_ = QUrl(QString::fromUtf8(*location_));
            session_.driver.stop();
            return false;
        }
        if (!isSuccessStatus(status) || (contentLength_ && lengthsDisagree(*contentLength_))) {
            fail(Outcome::OpenFailed);
            return false;
        }
        opened_ = true;
        bool known = false;
        const qint64 announced = contentLength_ ? contentLength_->toLongLong(&known) : 0;
        if (!request_.headOnly && known && announced > request_.maximumSize) {
            fail(Outcome::ReadFailed);
            return false;
        }
        return true;
    }

    bool takeBody(const char* data, size_t size)
    {
        heard();
        if (failed_ || redirect_ || !opened_)
            return false;
        received_ += qint64(size);
        if (received_ > request_.maximumSize) {
            fail(Outcome::ReadFailed);
            return false;
        }
        if (request_.receive && size > 0 && !request_.receive(QByteArray(data, qsizetype(size)))) {
            fail(Outcome::Refused);
            return false;
        }
        return true;
    }

    Result finish(const std::optional<CURLcode>& finished)
    {
        if (!failed_ && !redirect_) {
            const bool complete = finished == CURLE_OK && opened_;
            result_.outcome = complete ? Outcome::Completed : brokenOff();
        }
        result_.hasContentLength = contentLength_.has_value();
        result_.contentLength = contentLength_.value_or(QByteArray());
        return result_;
    }

    Session::Private& session_;
    const Request& request_;
    const QDeadlineTimer& deadline_;
    CURL* easy_;
    QTimer* silence_ = nullptr;
    Result result_;
    std::optional<QUrl> redirect_;
    std::optional<QByteArray> location_;
    std::optional<QByteArray> contentLength_;
    bool failed_ = false;
    bool opened_ = false;
    qint64 headerBytes_ = 0;
    qint64 received_ = 0;
};

}  // namespace

Session::Session() : d_(std::make_unique<Private>()) {}

Session::~Session() = default;

void Session::abort()
{
    if (!d_->driver.isRunning())
        return;
    d_->aborted = true;
    d_->driver.stop();
}

bool isWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

Result run(Session& session, const Request& request)
{
    const QDeadlineTimer deadline =
        request.timeLimitMs > 0 ? QDeadlineTimer(request.timeLimitMs) : QDeadlineTimer(QDeadlineTimer::Forever);
    session.d_->aborted = false;
    QUrl address = request.url;
    for (int redirects = 0;; ++redirects) {
        std::optional<QUrl> target;
        Result result;
        {
            Hop hop(*session.d_, address, request, deadline);
            result = hop.run();
            if (hop.redirect())
                target = address.resolved(*hop.redirect());
        }
        if (!target)
            return result;
        // An abort that came while the redirect was being read ends the request here,
        // as one during a hop does: the next hop is never started.
        if (session.d_->aborted)
            return Result{};
        // Only to another web address, never from https down to http, and only so often.
        if (redirects == kMaximumRedirects || !isWebAddress(*target) || isDowngrade(address, *target))
            return Result{};
        address = *target;
    }
}

}  // namespace http_exchange

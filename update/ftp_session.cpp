/*
 * Keeps one logged-in FTP connection on a single curl handle and runs folder changes, listings,
 * downloads and uploads over it. Opening a session picks the proxy route, sets the options that
 * last and logs in; each later operation first puts the per-operation options back to neutral,
 * then adds its own and runs the handle through the event driver. While it runs, curl passes the
 * server's lines to a header callback that gathers them into whole replies, from which the folder
 * commands read their answers. Relative names are resolved against the session's folder, current_.
 * The listing parsers at the end work on bytes alone and need no session.
 */
#include "update/ftp_session.h"

#include <QRegularExpression>
#include <QUrl>
#include <algorithm>
#include <curl/curl.h>

#include "update/curl_event_driver.h"
#include "update/proxy_route.h"

namespace {

// Listings larger than this are refused rather than held in memory.
constexpr qint64 kMaximumListing = 32 * 1024 * 1024;
// Blocks handed to an upload; the caller counts progress per block.
constexpr size_t kUploadBlock = 1024;

// Reports every byte as taken, since curl treats a smaller count as a write error. With no write
// function set, curl would print the data to standard output.
size_t discardBody(char*, size_t size, size_t count, void*) { return size * count; }

struct ListingBuffer {
    QByteArray bytes;
};

// The limit is tested before the block is added, so the buffer never grows past 32 MiB; a listing
// of exactly that size still passes.
size_t appendListing(char* data, size_t size, size_t count, void* target)
{
    auto* buffer = static_cast<ListingBuffer*>(target);
    const size_t n = size * count;
    if (buffer->bytes.size() + static_cast<qint64>(n) > kMaximumListing)
        return 0;  // curl ends the transfer with a write error
    buffer->bytes.append(data, static_cast<qsizetype>(n));
    return n;
}

// The sink is borrowed and must outlive the transfer. The count is kept for the completeness test
// in download().
struct DownloadState {
    const FtpSession::Sink* sink;
    curl_off_t received = 0;
};

// A sink that returns false stops the download: 0 for a block that holds data is a write error to
// curl.
size_t deliverToSink(char* data, size_t size, size_t count, void* target)
{
    auto* state = static_cast<DownloadState*>(target);
    const size_t n = size * count;
    state->received += static_cast<curl_off_t>(n);
    return (*state->sink)(data, n) ? n : 0;
}

struct UploadState {
    const FtpSession::Source* source;
    bool started = false;
};

// started is set before the source is asked, so it is true even when the source fails at once or
// has nothing to give.
size_t readFromSource(char* buffer, size_t size, size_t count, void* target)
{
    auto* state = static_cast<UploadState*>(target);
    state->started = true;
    // If curl offers room for 16384 bytes, the source is asked for 1024 at most. A result of 0
    // tells curl that the data has ended; a negative one aborts the transfer.
    const qint64 n = (*state->source)(buffer, std::min(size * count, kUploadBlock));
    return n < 0 ? CURL_READFUNC_ABORT : static_cast<size_t>(n);
}

// The folder named in a "257" answer: the text between the first quote and its
// closing quote, where a doubled quote stands for one.
bool folderOfAnswer(const QString& answer, QString* folder)
{
    if (!answer.startsWith(QStringLiteral("257")))
        return false;
    const qsizetype open = answer.indexOf(QLatin1Char('"'));
    if (open < 0)
        return false;
    QString result;
    // The answer 257 "/a""b" gives /a"b: the doubled quote adds one quote and skips its twin, and
    // the next single quote ends the name. Without a closing quote the loop runs out and *folder
    // is left untouched.
    for (qsizetype i = open + 1; i < answer.size(); ++i) {
        if (answer.at(i) != QLatin1Char('"')) {
            result += answer.at(i);
        } else if (i + 1 < answer.size() && answer.at(i + 1) == QLatin1Char('"')) {
            result += QLatin1Char('"');
            ++i;
        } else {
            *folder = result;
            return true;
        }
    }
    return false;
}

bool isServerNameSafe(const QString& server)
{
    // These characters would end the host part of the URL or add a login, path, query or fragment
    // to it. A colon is let through, so "host:2121" can name a port.
    static const QRegularExpression forbidden(QStringLiteral("[\\s/@?#\\\\\\x00-\\x1f]"));
    return !server.isEmpty() && !server.contains(forbidden);
}

// Rounds up to whole seconds, at least one: 1500 ms gives 2, and 0 gives 1. A low-speed time of 0
// would switch curl's stall check off.
long secondsOf(int milliseconds) { return std::max(1L, static_cast<long>((milliseconds + 999) / 1000)); }

// The reason given when the environment would send FTP through an HTTP proxy.
const QString kNoHttpProxy = QStringLiteral(
    "FTP does not go through an HTTP proxy, which would be sent the user name and password: "
    "name the server in no_proxy, or give a SOCKS proxy in ftp_proxy or all_proxy.");

bool isGreeting(const QString& answer) { return answer.startsWith(QStringLiteral("220")); }

}  // namespace

// The destructor body cleans up the handle before the members go, so the driver is still alive at
// that moment.
struct FtpSession::Curl {
    CurlEventDriver driver;  // holds the connection between operations
    CURL* handle = nullptr;
    curl_slist* commands = nullptr;

    void dropCommands()
    {
        // curl keeps only a pointer to the list, so the option is cleared before the list is
        // freed.
        curl_easy_setopt(handle, CURLOPT_QUOTE, static_cast<curl_slist*>(nullptr));
        curl_slist_free_all(commands);
        commands = nullptr;
    }
    ~Curl()
    {
        if (handle) {
            dropCommands();
            curl_easy_cleanup(handle);
        }
    }
};

FtpSession::FtpSession() : curl_(std::make_unique<Curl>()) {}

// Defined here, where Curl is a complete type, as unique_ptr needs in order to delete it.
FtpSession::~FtpSession() = default;

// Returns a session that is connected and logged in, or null with the reason in *error. When the
// connection never brought an answer, that reason is an empty text.
std::unique_ptr<FtpSession> FtpSession::open(const QString& server, const QString& user, const QString& password,
                                             int timeoutMs, QString* error)
{
    const QString host = server.trimmed();
    const QUrl url(QStringLiteral("ftp://") + host + QLatin1Char('/'));
    if (!isServerNameSafe(host) || !url.isValid() || url.host().isEmpty()) {
        *error = QStringLiteral("invalid server name");
        return nullptr;
    }
    const proxy_route::FtpRoute route = proxy_route::ftpRoute(url.host(), QProcessEnvironment::systemEnvironment());
    if (route.way == proxy_route::FtpRoute::Way::Refused) {
        *error = kNoHttpProxy;
        return nullptr;
    }
    std::unique_ptr<FtpSession> session(new FtpSession);
    CURL* h = curl_easy_init();
    if (!h) {
        *error = QStringLiteral("no FTP client");
        return nullptr;
    }
    // Handed over at once, so that each later return also frees the handle.
    session->curl_->handle = h;
    session->base_ = url.toString(QUrl::FullyEncoded);

    QByteArray userBytes = user.toUtf8();
    QByteArray passwordBytes = password.toUtf8();
    curl_easy_setopt(h, CURLOPT_USERNAME, userBytes.constData());
    curl_easy_setopt(h, CURLOPT_PASSWORD, passwordBytes.constData());
    passwordBytes.fill('\0');  // curl holds its own copy for this session's connection
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "ftp");
    // curl asks for TLS and carries on without it where the server does not offer it.
    curl_easy_setopt(h, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
    // The route is decided above; curl reads no proxy setting of its own ("": none).
    curl_easy_setopt(h, CURLOPT_PROXY, route.proxy.constData());
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeoutMs));
    curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, secondsOf(timeoutMs));
    curl_easy_setopt(h, CURLOPT_ACCEPTTIMEOUT_MS, static_cast<long>(timeoutMs));
    // Together with the next option this is a stall limit, not a limit on length: a transfer ends
    // when it stays below one byte a second for the whole timeout.
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, secondsOf(timeoutMs));
    // curl sends the full path with the command instead of changing folder step by step; urlOf()
    // builds its URLs for this.
    curl_easy_setopt(h, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_NOCWD));
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &FtpSession::onHeader);
    // The session lives on the heap, so this pointer stays valid when the unique_ptr is returned
    // to the caller.
    curl_easy_setopt(h, CURLOPT_HEADERDATA, session.get());

    session->prepare(session->base_);
    // Must follow prepare(), which switches NOBODY off. Without a body the transfer only connects
    // and logs in, and the first reply collected has to be the server's greeting.
    curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
    if (!session->perform() || session->replies_.isEmpty() || !isGreeting(session->replies_.front())) {
        *error = session->lastResponse_;
        return nullptr;
    }
    char* entry = nullptr;
    // The entry path is the folder the server reported after login. The text belongs to curl, so
    // it is copied; anything but an absolute path leaves current_ as it was.
    if (curl_easy_getinfo(h, CURLINFO_FTP_ENTRY_PATH, &entry) == CURLE_OK && entry && *entry == '/')
        session->current_ = QString::fromUtf8(entry);
    return session;
}

// An FTP command ends at its line break, so a CR or LF inside a name would begin a second command,
// and a zero character would cut the text short in curl's C strings. runCommands() puts whole
// commands through the same test.
bool FtpSession::isSafeName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('\r')) && !name.contains(QLatin1Char('\n')) &&
           !name.contains(QChar(0));
}

bool FtpSession::prepare(const QString& url, int timeLimitMs)
{
    // A handle in use takes no new settings: an operation started from within another
    // one (from the event loop it runs) fails.
    if (isBusy())
        return false;
    CURL* h = curl_->handle;
    curl_->dropCommands();
    curl_easy_setopt(h, CURLOPT_URL, url.toUtf8().constData());
    // At least 1, because curl reads 0 as no limit at all.
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max(1, timeLimitMs)));
    curl_easy_setopt(h, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(h, CURLOPT_UPLOAD, 0L);
    curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, static_cast<char*>(nullptr));
    // The previous operation's buffers and states were locals of a function that has returned. The
    // callbacks and their pointers are replaced here so that the handle cannot reach them again.
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &discardBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, static_cast<void*>(nullptr));
    curl_easy_setopt(h, CURLOPT_READFUNCTION, static_cast<curl_read_callback>(nullptr));
    curl_easy_setopt(h, CURLOPT_READDATA, static_cast<void*>(nullptr));
    curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(-1));
    // Only the replies of this operation are kept, and half an answer from a broken-off one cannot
    // join the next. lastResponse_ stays as it was.
    replies_.clear();
    pendingResponse_.clear();
    return true;
}

bool FtpSession::perform() { return curl_->driver.run(curl_->handle) == CURLE_OK; }

void FtpSession::abort() { curl_->driver.stop(); }

bool FtpSession::isBusy() const { return curl_->driver.isRunning(); }

QString FtpSession::absolutePath(const QString& name) const
{
    if (name.startsWith(QLatin1Char('/')))
        return name;
    // With current_ "/pub" the name "a" becomes "/pub/a"; with "/" it becomes "/a", without a
    // doubled slash.
    return current_.endsWith(QLatin1Char('/')) ? current_ + name : current_ + QLatin1Char('/') + name;
}

// A full path in the form curl hands unchanged to the server: "%2F" marks the path
// as starting at the root, each name is percent-encoded.
QString FtpSession::urlOf(const QString& absolutePath, bool folder) const
{
    // "/pub/my file" becomes "%2Fpub/my%20file" after the base. For a folder a slash is added,
    // which makes curl list it instead of fetching a file; the root needs none, as its "%2F"
    // already decodes to a slash.
    QStringList names;
    for (const QString& name : absolutePath.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        names << QString::fromLatin1(QUrl::toPercentEncoding(name));
    QString path = QStringLiteral("%2F") + names.join(QLatin1Char('/'));
    if (folder && !names.isEmpty())
        path += QLatin1Char('/');
    return base_ + path;
}

bool FtpSession::runCommands(const QStringList& commands)
{
    // current_ is tested too, because it goes into the first CWD line.
    if (!std::all_of(commands.begin(), commands.end(), [](const QString& c) { return isSafeName(c); }) ||
        !isSafeName(current_))
        return false;
    if (!prepare(base_))
        return false;
    curl_easy_setopt(curl_->handle, CURLOPT_NOBODY, 1L);
    // Each operation first returns to the session's folder, so that names given
    // relative to it mean the same whatever curl did on the connection before.
    curl_->commands = curl_slist_append(curl_->commands, ("CWD " + current_).toUtf8().constData());
    for (const QString& command : commands)
        curl_->commands = curl_slist_append(curl_->commands, command.toUtf8().constData());
    // curl sends the commands in order and stops with an error at the first one the server
    // refuses, so a later command can rely on those before it.
    curl_easy_setopt(curl_->handle, CURLOPT_QUOTE, curl_->commands);
    const bool ok = perform();
    curl_->dropCommands();
    return ok;
}

bool FtpSession::changeDirectory(const QString& folder)
{
    QString reached;
    // The separate test of folder catches an empty name, which "CWD " in front would hide from
    // runCommands(). PWD has to stay the last command, since the last reply is read as its answer.
    if (!isSafeName(folder) || !runCommands({QStringLiteral("CWD ") + folder, QStringLiteral("PWD")}) ||
        replies_.isEmpty() || !folderOfAnswer(replies_.last(), &reached))
        return false;
    // Takes the path the server reports, so that ".." or a relative name ends up as a full path.
    // After a failure current_ is unchanged, and the next runCommands() goes back to it.
    current_ = reached;
    return true;
}

bool FtpSession::queryDirectory(QString* folder)
{
    return runCommands({QStringLiteral("PWD")}) && !replies_.isEmpty() && folderOfAnswer(replies_.last(), folder);
}

// A null command leaves curl's own LIST in place. *listing receives whatever arrived, even when
// the transfer failed, so it counts only with a true result.
bool FtpSession::listWith(const char* command, QByteArray* listing)
{
    ListingBuffer buffer;
    if (!prepare(urlOf(current_, true)))
        return false;
    curl_easy_setopt(curl_->handle, CURLOPT_CUSTOMREQUEST, command);
    curl_easy_setopt(curl_->handle, CURLOPT_WRITEFUNCTION, &appendListing);
    curl_easy_setopt(curl_->handle, CURLOPT_WRITEDATA, &buffer);
    const bool ok = perform();
    *listing = buffer.bytes;
    return ok;
}

bool FtpSession::list(QList<FtpEntry>* entries)
{
    QByteArray listing;
    // MLSD comes first because its format is fixed, while LIST output varies between servers. Any
    // failure of it leads to the second attempt, whose bytes replace the first ones; if both fail,
    // *entries is not touched.
    if (listWith("MLSD", &listing)) {
        *entries = ftp_listing::parseMachineListing(listing);
        return true;
    }
    if (listWith(nullptr, &listing)) {
        *entries = ftp_listing::parseDirectoryListing(listing);
        return true;
    }
    return false;
}

// The sink may have received blocks before a failure, so data already delivered is valid only when
// this returns true.
bool FtpSession::download(const QString& file, const Sink& sink, int timeLimitMs)
{
    if (!isSafeName(file))
        return false;
    if (!prepare(urlOf(absolutePath(file), false), timeLimitMs))
        return false;
    DownloadState state{&sink};
    curl_easy_setopt(curl_->handle, CURLOPT_WRITEFUNCTION, &deliverToSink);
    curl_easy_setopt(curl_->handle, CURLOPT_WRITEDATA, &state);
    if (!perform())
        return false;
    // Complete only with the size the server gave for the file (SIZE), where it gave one:
    // a data connection that closed early has brought the first part of the file only.
    curl_off_t announced = -1;
    curl_easy_getinfo(curl_->handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    // With 1000 bytes announced and 600 received the result is false. A negative size means that
    // none was given, and then curl's own success decides.
    return announced < 0 || state.received >= announced;
}

// *started tells the caller whether curl began to read the source; while it is false, nothing has
// been taken from it.
bool FtpSession::upload(const QString& file, qint64 size, const Source& source, bool* started, int timeLimitMs)
{
    *started = false;
    if (!isSafeName(file))
        return false;
    UploadState state{&source};
    if (!prepare(urlOf(absolutePath(file), false), timeLimitMs))
        return false;
    curl_easy_setopt(curl_->handle, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl_->handle, CURLOPT_READFUNCTION, &readFromSource);
    curl_easy_setopt(curl_->handle, CURLOPT_READDATA, &state);
    curl_easy_setopt(curl_->handle, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size));
    const bool ok = perform();
    *started = state.started;
    return ok;
}

size_t FtpSession::onHeader(char* data, size_t size, size_t count, void* self)
{
    const size_t n = size * count;
    // The data has no terminating zero, so its length is passed along. Returning anything but n
    // would end the transfer.
    static_cast<FtpSession*>(self)->collectResponseLine(
        QString::fromUtf8(data, static_cast<qsizetype>(n)).trimmed());
    return n;
}

// Server answers are lines "nnn text"; "nnn-" opens an answer of several lines that
// the next "nnn " line ends. Other lines count only inside such an answer (curl also
// passes lines of its own here).
void FtpSession::collectResponseLine(const QString& line)
{
    // The "$" choice is needed because onHeader() trims the line: "230 " without a text arrives as
    // "230" and still has to end an answer.
    static const QRegularExpression answer(QStringLiteral("^\\d{3}([ -]|$)"));
    const auto match = answer.match(line);
    if (!match.hasMatch() && pendingResponse_.isEmpty())
        return;
    // "230-Welcome", "news" and "230 Done" become one reply of three lines. The same "news" with
    // nothing pending is dropped above.
    pendingResponse_ += (pendingResponse_.isEmpty() ? QString() : QStringLiteral("\n")) + line;
    if (match.hasMatch() && match.captured(1) != QLatin1String("-")) {
        lastResponse_ = pendingResponse_;
        replies_ << pendingResponse_;
        pendingResponse_.clear();
    }
}

namespace ftp_listing {

namespace {

QStringList linesOf(const QByteArray& listing)
{
    QStringList lines;
    for (const QByteArray& raw : listing.split('\n')) {
        QString line = QString::fromUtf8(raw);
        // Only the CR is cut off, as spaces at the end may belong to a file name.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (!line.trimmed().isEmpty())
            lines << line;
    }
    return lines;
}

bool isFolderItself(const QString& name) { return name == QLatin1String(".") || name == QLatin1String(".."); }

}  // namespace

QList<FtpEntry> parseMachineListing(const QByteArray& listing)
{
    QList<FtpEntry> entries;
    for (const QString& line : linesOf(listing)) {
        // The first space parts the facts from the name: "type=file;size=120; a b.txt" gives the
        // name "a b.txt", with its own space kept.
        const qsizetype space = line.indexOf(QLatin1Char(' '));
        if (space < 0)
            continue;
        FtpEntry entry;
        entry.name = line.mid(space + 1);
        QString type;
        QString size;
        QString folderSize;
        for (const QString& fact : line.left(space).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString key = fact.section(QLatin1Char('='), 0, 0).toLower();
            const QString value = fact.section(QLatin1Char('='), 1);
            if (key == QLatin1String("type"))
                type = value.toLower();
            else if (key == QLatin1String("size"))
                size = value;
            else if (key == QLatin1String("sizd"))
                folderSize = value;
        }
        // cdir and pdir mark the listed folder and its parent, which may come under other names
        // than "." and "..".
        if (type == QLatin1String("cdir") || type == QLatin1String("pdir") || isFolderItself(entry.name) ||
            entry.name.isEmpty())
            continue;
        entry.directory = type == QLatin1String("dir");
        // sizd, a folder's size, counts only where no size fact is given. A missing or unreadable
        // number becomes 0.
        entry.size = (size.isEmpty() ? folderSize : size).toLongLong();
        entries << entry;
    }
    return entries;
}

QList<FtpEntry> parseDirectoryListing(const QByteArray& listing)
{
    // "drwxr-xr-x 2 ftp ftp 4096 Jan 5 12:30 pub" yields "d", 4096 and "pub". The group column may
    // be absent, and just one space is taken before the name, so further ones stay part of it.
    static const QRegularExpression unixLine(QStringLiteral(
        "^([-dlbcps])\\S{9}\\S*\\s+\\d+\\s+\\S+\\s+(?:\\S+\\s+)?(\\d+)\\s+\\w{3}\\s+\\d{1,2}\\s+(?:\\d{1,2}:\\d{2}|\\d{4})\\s(.+)$"));
    // "01-05-24 10:30AM <DIR> pub" yields "<DIR>" and "pub"; for a file the first capture is its
    // size.
    static const QRegularExpression dosLine(QStringLiteral(
        "^\\d{2}-\\d{2}-\\d{2,4}\\s+\\d{1,2}:\\d{2}(?:[AaPp][Mm])?\\s+(<DIR>|\\d+)\\s+(.+)$"));
    QList<FtpEntry> entries;
    for (const QString& line : linesOf(listing)) {
        FtpEntry entry;
        if (const auto m = unixLine.match(line); m.hasMatch()) {
            entry.directory = m.captured(1) == QLatin1String("d");
            entry.size = m.captured(2).toLongLong();
            entry.name = m.captured(3);
            // A link shown as "current -> v2" is listed as "current". It is not marked as a
            // directory, even if it points to one.
            if (m.captured(1) == QLatin1String("l"))
                entry.name = entry.name.section(QStringLiteral(" -> "), 0, 0);
        } else if (const auto d = dosLine.match(line); d.hasMatch()) {
            entry.directory = d.captured(1) == QLatin1String("<DIR>");
            entry.size = entry.directory ? 0 : d.captured(1).toLongLong();
            entry.name = d.captured(2);
        } else {
            // Lines in neither form, such as "total 12", are passed over without failing the
            // listing.
            continue;
        }
        if (!isFolderItself(entry.name))
            entries << entry;
    }
    return entries;
}

}  // namespace ftp_listing

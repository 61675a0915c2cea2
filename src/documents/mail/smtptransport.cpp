#include "documents/mail/smtptransport.h"

#include <QSysInfo>
#include <QUrl>

#include <curl/curl.h>

#include <cstring>
#include <mutex>

#ifdef Q_OS_WIN
#include <winsock2.h>
#else
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

CURL *handle(void *curl)
{
    return static_cast<CURL *>(curl);
}

void globalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t discard(char *, size_t size, size_t count, void *)
{
    return size * count;
}

struct Upload
{
    const QByteArray *data;
    qsizetype at = 0;
};

size_t readUpload(char *buffer, size_t size, size_t count, void *user)
{
    auto *upload = static_cast<Upload *>(user);
    const qsizetype left = upload->data->size() - upload->at;
    const qsizetype n = qMin<qsizetype>(left, qsizetype(size * count));
    std::memcpy(buffer, upload->data->constData() + upload->at, size_t(n));
    upload->at += n;
    return size_t(n);
}

// A name fit for EHLO: letters, digits, dots and hyphens.
QString greetingName(const QString &wanted)
{
    QString name = wanted.isEmpty() ? QSysInfo::machineHostName() : wanted;
    QString clean;
    for (const QChar c : name)
        if (c.isLetterOrNumber() && c.unicode() < 128)
            clean += c;
        else if (c == QLatin1Char('.') || c == QLatin1Char('-'))
            clean += c;
    return clean.isEmpty() ? QStringLiteral("localhost") : clean;
}

} // namespace

// libcurl's callbacks into the transport, all on the thread that runs it.
struct SmtpTransportCallbacks
{
    // Asked while a transfer runs: non-zero stops it.
    static int progress(void *self, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
    {
        auto *t = static_cast<SmtpTransport *>(self);
        if (!t->cancelled())
            return 0;
        t->shutSockets();
        return 1;
    }
    static int opened(void *self, curl_socket_t socket, curlsocktype)
    {
        static_cast<SmtpTransport *>(self)->sockets.push_back(qintptr(socket));
        return CURL_SOCKOPT_OK;
    }
    static int closed(void *self, curl_socket_t socket)
    {
        auto &open = static_cast<SmtpTransport *>(self)->sockets;
        std::erase(open, qintptr(socket));
#ifdef Q_OS_WIN
        return closesocket(socket);
#else
        return ::close(socket);
#endif
    }
};

SmtpTransport::SmtpTransport(const SmtpServer &s, const std::atomic<bool> *c) : server(s), cancel(c)
{
    globalInit();
}

SmtpTransport::~SmtpTransport()
{
    if (cancelled())
        abandon();
    else
        (void)disconnect();
}

QString SmtpTransport::url() const
{
    const int port = server.port > 0 ? server.port : 25;
    QString host = server.host.trimmed();
    if (host.contains(QLatin1Char(':')) && !host.startsWith(QLatin1Char('[')))
        host = QLatin1Char('[') + host + QLatin1Char(']');
    return QStringLiteral("%1://%2:%3/%4")
        .arg(port == 465 || server.implicitTls ? QStringLiteral("smtps") : QStringLiteral("smtp"),
             host)
        .arg(port)
        .arg(greetingName(server.greetingName));
}

void SmtpTransport::applyServer()
{
    CURL *c = handle(curl);
    curl_easy_setopt(c, CURLOPT_URL, url().toUtf8().constData());
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, discard);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(server.connectTimeoutMs));
    const long responseSeconds = qMax(1, (server.responseTimeoutMs + 999) / 1000);
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, responseSeconds);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, responseSeconds);
    // However quickly each answer comes, one message (or connecting) never
    // takes longer than this.
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, long(qMax(1, server.messageTimeoutMs)));
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &SmtpTransportCallbacks::progress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(c, CURLOPT_SOCKOPTFUNCTION, &SmtpTransportCallbacks::opened);
    curl_easy_setopt(c, CURLOPT_SOCKOPTDATA, this);
    curl_easy_setopt(c, CURLOPT_CLOSESOCKETFUNCTION, &SmtpTransportCallbacks::closed);
    curl_easy_setopt(c, CURLOPT_CLOSESOCKETDATA, this);
    // Never CURLOPT_VERBOSE: it would print the login exchange.
    const bool credentials = !server.user.isEmpty() || !server.password.isEmpty();
    if (!server.user.isEmpty())
        curl_easy_setopt(c, CURLOPT_USERNAME, server.user.toUtf8().constData());
    if (!server.password.isEmpty())
        curl_easy_setopt(c, CURLOPT_PASSWORD, server.password.toUtf8().constData());
    // Without ALL a server that hides STARTTLS would get the login in the
    // clear, or curl would skip the login silently.
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(credentials ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!server.extraCaFile.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, server.extraCaFile.toLocal8Bit().constData());
}

void SmtpTransport::shutSockets()
{
    for (const qintptr socket : sockets)
        ::shutdown(curl_socket_t(socket), 2); // both directions
}

int SmtpTransport::perform()
{
    auto *m = static_cast<CURLM *>(multi);
    CURL *c = handle(curl);
    if (curl_multi_add_handle(m, c) != CURLM_OK)
        return CURLE_FAILED_INIT;
    CURLcode code = CURLE_OK;
    for (bool done = false; !done;) {
        int running = 0;
        if (curl_multi_perform(m, &running) != CURLM_OK) {
            code = CURLE_FAILED_INIT;
            break;
        }
        int left = 0;
        while (CURLMsg *message = curl_multi_info_read(m, &left)) {
            if (message->msg == CURLMSG_DONE && message->easy_handle == c) {
                code = message->data.result;
                done = true;
            }
        }
        if (done)
            break;
        // A cancel is seen within a tenth of a second; with the socket shut
        // the transfer fails at once and stops (the progress function says
        // so too), and the goodbye that follows fails at once as well.
        if (cancelled())
            shutSockets();
        curl_multi_poll(m, nullptr, 0, 100, nullptr);
    }
    curl_multi_remove_handle(m, c);
    return code;
}

void SmtpTransport::release()
{
    if (curl)
        curl_easy_cleanup(handle(curl));
    curl = nullptr;
    // The connection goes with its handle, with QUIT when it is still open.
    if (multi)
        curl_multi_cleanup(static_cast<CURLM *>(multi));
    multi = nullptr;
    connected = false;
}

QString SmtpTransport::reason(int code) const
{
    const QString detail = QString::fromUtf8(errorText).trimmed();
    const QString text = QString::fromUtf8(curl_easy_strerror(CURLcode(code)));
    return detail.isEmpty() || detail == text ? text : text + QStringLiteral(": ") + detail;
}

Outcome SmtpTransport::connect()
{
    if (cancelled())
        return Outcome::failure(QStringLiteral("The send was cancelled"));
    if (!curl)
        curl = curl_easy_init();
    if (!multi)
        multi = curl_multi_init();
    if (!curl || !multi) {
        release();
        return Outcome::failure(QStringLiteral("Unable to start the mail client"));
    }
    applyServer();
    CURL *c = handle(curl);
    errorText[0] = 0;
    curl_easy_setopt(c, CURLOPT_UPLOAD, 0L);
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, static_cast<curl_slist *>(nullptr));
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, "NOOP");
    const int code = perform();
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, static_cast<char *>(nullptr));
    if (code != CURLE_OK) {
        const QString why = reason(code);
        shutSockets(); // nothing to say goodbye to
        release();
        return Outcome::failure(why);
    }
    connected = true;
    return Outcome::success();
}

SmtpTransport::Result SmtpTransport::send(const QString &from, const QStringList &recipients,
                                          const QByteArray &message, QString *error)
{
    if (!curl || !connected || cancelled()) {
        if (error)
            *error = cancelled() ? QStringLiteral("The send was cancelled")
                                 : QStringLiteral("Not connected to the mail server");
        return Result::Failed;
    }
    // An address with a control character or angle bracket could end the
    // envelope command early and start another one.
    const QStringList addresses = QStringList(recipients) << from;
    for (const QString &address : addresses) {
        for (const QChar ch : address.trimmed()) {
            if (ch.unicode() < 0x20 || ch == QLatin1Char('<') || ch == QLatin1Char('>')) {
                if (error)
                    *error = QStringLiteral("Refused address: %1").arg(address.trimmed());
                return Result::Rejected;
            }
        }
    }
    CURL *c = handle(curl);
    errorText[0] = 0;
    const QByteArray sender = '<' + from.trimmed().toUtf8() + '>';
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, sender.constData());
    curl_slist *list = nullptr;
    for (const QString &to : recipients)
        list = curl_slist_append(list, ('<' + to.trimmed().toUtf8() + '>').constData());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, list);
    Upload upload{&message};
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, readUpload);
    curl_easy_setopt(c, CURLOPT_READDATA, &upload);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(message.size()));
    const int code = perform();
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, static_cast<curl_slist *>(nullptr));
    curl_easy_setopt(c, CURLOPT_UPLOAD, 0L);
    curl_slist_free_all(list);
    if (code == CURLE_OK)
        return Result::Sent;
    if (error)
        *error = reason(code);
    long response = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &response);
    // A 4xx or 5xx answer to the envelope or the data is a refusal of this
    // message; anything else (no answer, a lost connection, a failed reconnect
    // or login) ends the send.
    const bool refused = response >= 400 && response < 600 &&
                         (code == CURLE_SEND_ERROR || code == CURLE_WEIRD_SERVER_REPLY ||
                          code == CURLE_RECV_ERROR || code == CURLE_UPLOAD_FAILED);
    return refused ? Result::Rejected : Result::Failed;
}

void SmtpTransport::abandon()
{
    // With the socket shut, the goodbye fails at once instead of waiting.
    shutSockets();
    release();
}

Outcome SmtpTransport::disconnect()
{
    release();
    return Outcome::success();
}

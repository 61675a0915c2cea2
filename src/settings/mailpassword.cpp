/*
 * Keeps the mail password in the desktop secret store through QtKeychain jobs, falling back to a
 * table in memory shared by the whole process when the store fails or is slow. Each store or fetch
 * starts a self-deleting job and a timer through watch. A shared answered flag lets only the first
 * of the two report; the later one is dropped. Signals go through a QPointer, so a MailPassword
 * destroyed while a job runs is never touched.
 */
#include "settings/mailpassword.h"

#include <QHash>
#include <QPointer>
#include <QTimer>

#include <memory>

#include <qt6keychain/keychain.h>

namespace {

// Every entry lives under this one service name; the key tells the accounts apart.
const QString Service = QStringLiteral("Quillory");

// Passwords the secret store could not take, for the rest of this run only.
QHash<QString, QString> &sessionPasswords()
{
    // Function-local static, so every MailPassword shares it and it lasts until the program ends.
    // Keys are full key strings such as "mail password " followed by the account.
    static QHash<QString, QString> passwords;
    return passwords;
}

bool noBackend(QKeychain::Error e)
{
    // Without a secret service the job fails at once with OtherError (no
    // D-Bus service) or NoBackendAvailable.
    return e == QKeychain::NoBackendAvailable || e == QKeychain::OtherError;
}

// Runs onTimeout unless the job has finished first; the job's own report is
// then ignored (answered says which came first).
void watch(QKeychain::Job *job, int timeoutMs, const std::shared_ptr<bool> &answered,
           std::function<void()> onTimeout)
{
    // Parented to the job, so the timer is deleted together with the job.
    auto *timer = new QTimer(job);
    timer->setSingleShot(true);
    // The job is the context object, so the timeout lambda never runs once the job has been
    // deleted.
    QObject::connect(timer, &QTimer::timeout, job, [answered, onTimeout] {
        if (*answered)
            return;
        *answered = true;
        onTimeout();
    });
    timer->start(timeoutMs);
}

} // namespace

const QString MailPassword::StoredMarker = QStringLiteral("(in the desktop's secret store)");

// The key is the account with "mail password " in front, so each data directory gets its own
// entry.
MailPassword::MailPassword(const QString &account, QObject *parent)
    : QObject(parent), key(QStringLiteral("mail password ") + account)
{}

bool MailPassword::hasSessionPassword() const
{
    return sessionPasswords().contains(key);
}

QString MailPassword::sessionOnlyMessage(bool noSecretStore, const QString &detail)
{
    const QString first =
        noSecretStore
            ? QStringLiteral("No secret store is available on this desktop, so the mail "
                             "password cannot be saved.")
            : QStringLiteral("The desktop's secret store did not save the mail password (%1).")
                  .arg(detail);
    return first + QStringLiteral("\rThe password is kept for this session only and must be typed "
                                  "again after Quillory is restarted.");
}

QString MailPassword::noAnswerMessage(int seconds)
{
    return QStringLiteral("The desktop's secret store did not answer within %1 seconds; it may be "
                          "locked.\rThe password is kept for this session only and must be typed "
                          "again after Quillory is restarted.")
        .arg(seconds);
}

void MailPassword::store(const QString &password)
{
    // self becomes null if this object is destroyed before the job or the timer answers.
    QPointer<MailPassword> self(this);
    if (password.isEmpty()) {
        // The session copy is dropped at once, before the store answers, so later fetches go to
        // the store.
        sessionPasswords().remove(key);
        auto *job = new QKeychain::DeletePasswordJob(Service);
        job->setAutoDelete(true);
        job->setInsecureFallback(false);
        job->setKey(key);
        const auto answered = std::make_shared<bool>(false);
        auto done = [self, answered] {
            // Nothing stored is nothing to lose: a missing entry or store is fine.
            if (self)
                emit self->stored(false, QString());
        };
        // The timeout and the finish both end in done, so removing a password always reports
        // stored(false) with no message, whichever comes first.
        watch(job, answerTimeoutMs, answered, done);
        connect(job, &QKeychain::Job::finished, this, [answered, done](QKeychain::Job *) {
            if (*answered)
                return;
            *answered = true;
            done();
        });
        job->start();
        return;
    }
    auto *job = new QKeychain::WritePasswordJob(Service);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(key);
    job->setTextData(password);
    const QString account = key;
    const auto answered = std::make_shared<bool>(false);
    // Rounds up to whole seconds: 5000 ms gives 5, and 1500 ms gives 2.
    const int seconds = (answerTimeoutMs + 999) / 1000;
    // On timeout the password is kept for the session at once, so mail can still be sent if the
    // store never answers.
    watch(job, answerTimeoutMs, answered, [self, account, password, seconds] {
        sessionPasswords().insert(account, password);
        if (self)
            emit self->stored(false, noAnswerMessage(seconds));
    });
    connect(job, &QKeychain::Job::finished, this,
            [self, account, password, answered](QKeychain::Job *j) {
                if (*answered)
                    return; // the caller was told already; the session copy stays in use
                *answered = true;
                // Success removes any session copy left by an earlier failed attempt, so fetch
                // reads the store from then on.
                if (j->error() == QKeychain::NoError) {
                    sessionPasswords().remove(account);
                    if (self)
                        emit self->stored(true, QString());
                    return;
                }
                sessionPasswords().insert(account, password);
                if (self)
                    emit self->stored(false,
                                      sessionOnlyMessage(noBackend(j->error()), j->errorString()));
            });
    job->start();
}

void MailPassword::fetch()
{
    if (hasSessionPassword()) {
        const QString password = sessionPasswords().value(key);
        // Queued, so fetched arrives after fetch has returned, just as on the secret-store path.
        // With this as the context object, the call is dropped if the object is destroyed first.
        QMetaObject::invokeMethod(
            this, [this, password] { emit fetched(true, password, QString()); },
            Qt::QueuedConnection);
        return;
    }
    QPointer<MailPassword> self(this);
    auto *job = new QKeychain::ReadPasswordJob(Service);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(key);
    const auto answered = std::make_shared<bool>(false);
    const int seconds = (answerTimeoutMs + 999) / 1000;
    watch(job, answerTimeoutMs, answered, [self, seconds] {
        if (self)
            emit self->fetched(false, QString(),
                               QStringLiteral("The desktop's secret store did not answer within "
                                              "%1 seconds; it may be locked.")
                                   .arg(seconds));
    });
    connect(job, &QKeychain::Job::finished, this, [self, answered](QKeychain::Job *j) {
        if (!self || *answered)
            return;
        *answered = true;
        // The job was created above as a ReadPasswordJob, so the cast matches what finished passes
        // back.
        auto *read = static_cast<QKeychain::ReadPasswordJob *>(j);
        if (read->error() == QKeychain::NoError) {
            emit self->fetched(true, read->textData(), QString());
        } else if (read->error() == QKeychain::EntryNotFound) {
            // A locked keyring reads as "not found" too, so say both.
            emit self->fetched(false, QString(),
                               QStringLiteral("The mail password was not found in the desktop's "
                                              "secret store, or the store is locked."));
        } else {
            emit self->fetched(
                false, QString(),
                noBackend(read->error())
                    ? QStringLiteral("No secret store is available on this desktop, so the "
                                     "mail password cannot be read.")
                    : QStringLiteral("The desktop's secret store did not give the mail "
                                     "password (%1).")
                          .arg(read->errorString()));
        }
    });
    job->start();
}

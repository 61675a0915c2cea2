#include "settings/mailpassword.h"

#include <QHash>
#include <QPointer>

#include <qt6keychain/keychain.h>

namespace {

const QString Service = QStringLiteral("Quillory");

// Passwords the secret store could not take, for the rest of this run only.
QHash<QString, QString> &sessionPasswords()
{
    static QHash<QString, QString> passwords;
    return passwords;
}

bool noBackend(QKeychain::Error e)
{
    // Without a secret service the job fails at once with OtherError (no
    // D-Bus service) or NoBackendAvailable.
    return e == QKeychain::NoBackendAvailable || e == QKeychain::OtherError;
}

} // namespace

const QString MailPassword::StoredMarker = QStringLiteral("(in the desktop's secret store)");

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

void MailPassword::store(const QString &password)
{
    QPointer<MailPassword> self(this);
    if (password.isEmpty()) {
        sessionPasswords().remove(key);
        auto *job = new QKeychain::DeletePasswordJob(Service);
        job->setAutoDelete(true);
        job->setInsecureFallback(false);
        job->setKey(key);
        connect(job, &QKeychain::Job::finished, this, [self](QKeychain::Job *) {
            // Nothing stored is nothing to lose: a missing entry or store is fine.
            if (self)
                emit self->stored(false, QString());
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
    connect(job, &QKeychain::Job::finished, this, [self, account, password](QKeychain::Job *j) {
        if (j->error() == QKeychain::NoError) {
            sessionPasswords().remove(account);
            if (self)
                emit self->stored(true, QString());
            return;
        }
        sessionPasswords().insert(account, password);
        if (self)
            emit self->stored(false, sessionOnlyMessage(noBackend(j->error()), j->errorString()));
    });
    job->start();
}

void MailPassword::fetch()
{
    if (hasSessionPassword()) {
        const QString password = sessionPasswords().value(key);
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
    connect(job, &QKeychain::Job::finished, this, [self](QKeychain::Job *j) {
        if (!self)
            return;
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

/*
 * Runs the e-mail window for the current invoice. emailCurrentInvoice picks the document, fills
 * the attachment, recipients and text from EmailOpening and shows the window modally; the buttons
 * load, save and clear the message text and start or cancel a send. A send first fetches the
 * password, from passwordSource when one is set or else from the desktop's secret store. It then
 * runs MailSend on a worker thread, which reports log lines and its result back through queued
 * calls on the window's thread. The sending flag, the per-send cancel flag and sendStarted tie
 * these steps together, and the window refuses to close while a send is under way. A delivered
 * send clears the fields, marks the invoice delivered and closes the window with Accepted.
 */
#include "invoicing/emaildialog.h"

#include "data/clock.h"
#include "data/datamodule.h"
#include "data/sessionstate.h"
#include "invoicing/documentchoicedialog.h"
#include "invoicing/emailopening.h"
#include "settings/mailpassword.h"
#include "settings/settingsstore.h"
#include "ui/prompt.h"
#include "ui_emaildialog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QNetworkInformation>
#include <QSaveFile>
#include <QThread>

namespace {

// The desktop's secret store, read without blocking the window. When the
// store cannot give the password (none saved, locked, no store, no answer),
// the reason goes to tell() before the send goes on without one.
void secretStorePassword(DataModule *data, QObject *context,
                         std::function<void(const QString &)> done,
                         std::function<void(const QString &)> tell)
{
    auto *password = new MailPassword(data ? data->dataDirectory() : QString(), context);
    QObject::connect(
        password, &MailPassword::fetched, context,
        [password, done, tell](bool found, const QString &value, const QString &message) {
            // The fetcher answers once and is freed after that answer. done always receives a
            // string, which is empty when nothing was found.
            password->deleteLater();
            if (!found && !message.isEmpty())
                tell(message);
            done(found ? value : QString());
        });
    password->fetch();
}

QString networkConnectionKind()
{
    // The default backend is loaded on first use. When none is available, the kind is empty.
    if (!QNetworkInformation::instance())
        QNetworkInformation::loadDefaultBackend();
    const QNetworkInformation *info = QNetworkInformation::instance();
    // Any reachability other than Online gives an empty kind, even when the medium is known.
    if (!info || info->reachability() != QNetworkInformation::Reachability::Online)
        return QString();
    // Example: an online Wi-Fi link gives LAN and an online cellular link gives Modem. Any other
    // medium gives an empty kind.
    switch (info->transportMedium()) {
    case QNetworkInformation::TransportMedium::Cellular:
    case QNetworkInformation::TransportMedium::Bluetooth:
        return QStringLiteral("Modem");
    case QNetworkInformation::TransportMedium::Ethernet:
    case QNetworkInformation::TransportMedium::WiFi:
        return QStringLiteral("LAN");
    default:
        return QString();
    }
}

const QString TextFilter = QStringLiteral("Text Files (*.txt)");

} // namespace

EmailDialog::EmailDialog(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::EmailDialog>())
{
    ui->setupUi(this);
    // Form files keep no carriage return: the hints whose line break is CR LF
    // are given here.
    ui->cbCopyToSelf->setToolTip(
        QStringLiteral("checked for a copy to be sent\r\nto your email address"));
    ui->btnCancelSend->setToolTip(QStringLiteral("stop sending: messages the server has not yet\r\n"
                                                 "accepted are not sent"));
    connect(ui->btnLoadFile, &QPushButton::clicked, this, &EmailDialog::btnLoadFileClick);
    connect(ui->btnSaveFile, &QPushButton::clicked, this, &EmailDialog::btnSaveFileClick);
    connect(ui->btnClear, &QPushButton::clicked, this, &EmailDialog::btnClearClick);
    connect(ui->btnSendEmail, &QPushButton::clicked, this, &EmailDialog::btnSendEmailClick);
    connect(ui->btnCancelSend, &QPushButton::clicked, this, &EmailDialog::btnCancelSendClick);
    connect(ui->btnClose, &QPushButton::clicked, this, &EmailDialog::btnCloseClick);
    // The connection kind is read through a replaceable function that request calls at send time.
    kindSource = networkConnectionKind;
}

EmailDialog::~EmailDialog()
{
    // The send reports to this window: stop it and let it end first.
    if (cancelFlag)
        cancelFlag->store(true);
    if (worker)
        worker->wait();
}

int EmailDialog::emailCurrentInvoice(DataModule *d, const SessionState &session)
{
    Table *invoices = d->invoices();
    // When the list is empty, nothing is prepared and no field of the window is touched.
    if (!invoices->isOpen() || invoices->isEmpty()) {
        Prompts::error(EmailOpening::noFilesMessage());
        return QDialog::Rejected;
    }
    auto document = DocumentViewing::decided(session.invoiceStatusSwitches);
    if (!document) {
        // The choice window is created on first need, kept as a child of this window, and reused
        // with the e-mail heading and hint.
        if (!choice)
            choice = new DocumentChoiceDialog(this);
        choice->setHeading(EmailOpening::optionsHeading());
        choice->setOkHint(EmailOpening::optionsOkHint());
        document = choice->choose(DocumentViewing::Document::Invoice);
        if (!document)
            return QDialog::Rejected;
    }
    EmailOpening::Setup setup;
    const Outcome prepared = EmailOpening::prepare(d, *document, session.invoiceStatusSwitches,
                                                   session.startDirectory, &setup);
    // The log is cleared before the check, so even a failed opening leaves no log from an earlier
    // send.
    ui->mLog->clear();
    if (!prepared) {
        Prompts::error(prepared.message());
        return QDialog::Rejected;
    }
    // These are kept for request, textFolder and finishSend. They are set only after prepare
    // succeeds, so a failed opening keeps the previous values.
    data = d;
    invoiceId = setup.invoiceId;
    startDirectory = session.startDirectory;
    ui->eAttachment->setText(setup.attachment);
    ui->lbRecipients->clear();
    ui->lbRecipients->addItems(setup.recipients);
    // Read receipt and copy to self are ticked afresh on every opening.
    ui->cbReadReceipt->setChecked(true);
    ui->cbCopyToSelf->setChecked(true);
    setWindowTitle(setup.title);
    ui->mMessage->clear();
    if (setup.textRead) {
        ui->eSubject->setText(setup.text.subject);
        ui->mMessage->setPlainText(setup.text.lines.join(QLatin1Char('\n')));
    } else if (!setup.textProblem.isEmpty()) {
        Prompts::warning(setup.textProblem);
    }
    return Prompts::showModal(this);
}

QString EmailDialog::textFolder() const
{
    // Without a start directory, the text folder is looked for under the current working
    // directory.
    return QDir(startDirectory.isEmpty() ? QDir::currentPath() : startDirectory)
        .filePath(QStringLiteral("text files"));
}

void EmailDialog::btnLoadFileClick()
{
    const QString path = Prompts::current().openFileName(
        {QStringLiteral("Select Email Text File"), textFolder(), TextFilter, QString()});
    if (path.isEmpty())
        return;
    if (!QFileInfo::exists(path)) {
        Prompts::error(QStringLiteral("Unable to locate the specified file"));
        return;
    }
    QString text, reason;
    // readText supplies the reason for a failure, which is shown on its own line under the
    // message.
    if (!MailTexts::readText(path, &text, &reason)) {
        Prompts::error(QStringLiteral("There was a problem while opening the email text file") +
                       QLatin1Char('\r') + reason);
        return;
    }
    // CR LF is folded to LF so the editor holds one break per line. The first line then becomes
    // the subject; a file beginning "Reminder" followed by CR LF gives the subject Reminder.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    ui->mMessage->setPlainText(text);
    ui->eSubject->setText(text.section(QLatin1Char('\n'), 0, 0));
}

void EmailDialog::btnSaveFileClick()
{
    QString path = Prompts::current().saveFileName(
        {QStringLiteral("Save Email Text File"), textFolder(), TextFilter, QString()});
    if (path.isEmpty())
        return;
    // Only a name with no suffix at all gets .txt; a name that already has any suffix is kept as
    // typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".txt");
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // save leaves any earlier file intact.
    QSaveFile file(path);
    QByteArray text = ui->mMessage->toPlainText().toUtf8();
    // A non-empty message ends with one newline; an empty message writes an empty file.
    if (!text.isEmpty())
        text += '\n';
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text) || file.write(text) != text.size() ||
        !file.flush() || !file.commit())
        Prompts::error(QStringLiteral("There was a problem while saving the email message"));
}

void EmailDialog::btnClearClick()
{
    ui->mMessage->clear();
}

void EmailDialog::emptyFields()
{
    ui->eSubject->clear();
    ui->lbRecipients->clear();
    ui->mMessage->clear();
}

void EmailDialog::reject()
{
    // Escape and the window's close request also come here, so neither can close the window while
    // a send is running.
    if (sending)
        return;
    QDialog::reject();
}

void EmailDialog::btnCloseClick()
{
    // Closing empties the subject, recipients and message, so the next opening starts from what
    // prepare gives.
    emptyFields();
    reject();
}

MailSendRequest EmailDialog::request() const
{
    MailSendRequest r;
    // Without a data module the server settings stay at their defaults, and only the window's
    // fields are filled.
    if (data)
        EmailOpening::fillFromSettings(SettingsStore(data->settings()), startDirectory, &r);
    r.copyToSelf = ui->cbCopyToSelf->isChecked();
    r.readReceipt = ui->cbReadReceipt->isChecked();
    r.subject = ui->eSubject->text();
    r.body = ui->mMessage->toPlainText();
    // bodyLines counts the editor's blocks, one per line: a body of "a" and "b" on two lines gives
    // 2. An empty body gives 0 rather than the editor's single empty block.
    r.bodyLines = r.body.isEmpty() ? 0 : ui->mMessage->document()->blockCount();
    r.attachment = ui->eAttachment->text();
    for (int i = 0; i < ui->lbRecipients->count(); ++i)
        r.recipients << ui->lbRecipients->item(i)->text();
    r.connectionKind = kindSource ? kindSource() : QString();
    r.today = Clock::today();
    // The date text follows the system locale's short format.
    r.todayText = QLocale::system().toString(r.today, QLocale::ShortFormat);
    return r;
}

void EmailDialog::btnSendEmailClick()
{
    if (sending)
        return;
    // The state is set before the password is asked for, so a second click, or Close, during the
    // fetch does nothing.
    sending = true;
    sendStarted = false;
    // Each send gets a fresh flag. go compares its captured flag with the current one, so a
    // password that arrives for an earlier, cancelled send starts nothing.
    cancelFlag = std::make_shared<std::atomic<bool>>(false);
    ui->btnSendEmail->setEnabled(false);
    ui->btnClose->setEnabled(false);
    ui->btnCancelSend->setEnabled(true);
    // The request is captured by value before the fetch, so edits made in the window afterwards do
    // not reach this send.
    const MailSendRequest r = request();
    auto go = [this, r, flag = cancelFlag](const QString &password) {
        // Cancelled while the password was being fetched: the send has ended.
        if (flag != cancelFlag || flag->load())
            return;
        MailSendRequest withPassword = r;
        withPassword.server.password = password;
        startSend(withPassword);
    };
    if (passwordSource) {
        // A replacement password source bypasses the secret store and its log message entirely.
        passwordSource(this, go);
        return;
    }
    // A server without a login needs no password: only then is a store that
    // cannot give one of no concern.
    const bool needsPassword = !r.server.user.isEmpty();
    secretStorePassword(data, this, go, [this, needsPassword](const QString &message) {
        if (needsPassword)
            appendLog(QStringLiteral("mail password not read: ") + message);
    });
}

void EmailDialog::btnCancelSendClick()
{
    // A click is ignored when no send is running or the send is already cancelled, so a send
    // cannot be finished twice from here.
    if (!sending || !cancelFlag || cancelFlag->load())
        return;
    cancelFlag->store(true);
    ui->btnCancelSend->setEnabled(false);
    if (sendStarted)
        return; // the send sees the flag and ends within about a second
    // Still waiting for the password: nothing was sent yet.
    appendLog(QStringLiteral("** SEND CANCELLED **"));
    appendLog(QStringLiteral("aborted sending"));
    MailSendResult result;
    result.cancelled = true;
    // The send ends here. If the password arrives later, go finds the flag set and starts nothing.
    finishSend(result);
}

void EmailDialog::startSend(const MailSendRequest &r)
{
    // Only copies cross to the worker; it reports back through queued calls
    // that run here, on the window's thread.
    sendStarted = true;
    worker = QThread::create([this, r, flag = cancelFlag] {
        const MailSendResult result = MailSend::run(
            r,
            [this](const QString &line) {
                QMetaObject::invokeMethod(
                    this, [this, line] { appendLog(line); }, Qt::QueuedConnection);
            },
            flag.get());
        QMetaObject::invokeMethod(
            this, [this, result] { finishSend(result); }, Qt::QueuedConnection);
    });
    // The thread object deletes itself when it finishes; worker is kept so the destructor can wait
    // on it.
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
}

void EmailDialog::appendLog(const QString &line)
{
    ui->mLog->appendPlainText(line);
}

void EmailDialog::finishSend(const MailSendResult &result)
{
    // Runs once per send on the window's thread, either from the worker's queued call or from a
    // cancel made before the send started.
    sending = false;
    ui->btnSendEmail->setEnabled(true);
    ui->btnClose->setEnabled(true);
    ui->btnCancelSend->setEnabled(false);
    // An undelivered send keeps every field, so the user can try again at once.
    if (!result.delivered()) {
        emit sendFinished(false);
        return;
    }
    emptyFields();
    // The invoice is marked with the date at finish, not with the date captured in the request.
    if (data && !EmailOpening::markDelivered(*data, invoiceId, Clock::today()))
        Prompts::error(EmailOpening::updateFailedMessage());
    emit sendFinished(true);
    // done ends the modal loop with Accepted, which is the value emailCurrentInvoice returns.
    done(QDialog::Accepted);
}

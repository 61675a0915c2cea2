#include "invoicing/emaildialog.h"

#include "data/clock.h"
#include "data/datamodule.h"
#include "data/sessionstate.h"
#include "invoicing/documentchoicedialog.h"
#include "invoicing/emailopening.h"
#include "settings/mailpassword.h"
#include "settings/settingsstore.h"
#include "ui/prompt.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QNetworkInformation>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QThread>
#include <QVBoxLayout>

namespace {

QPushButton *button(QWidget *parent, const char *name, const QString &caption, const QString &hint)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    b->setAutoDefault(false);
    return b;
}

QLabel *label(QWidget *parent, const QString &caption, QWidget *buddy)
{
    auto *l = new QLabel(caption, parent);
    l->setBuddy(buddy);
    buddy->setAccessibleName(caption);
    return l;
}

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
            password->deleteLater();
            if (!found && !message.isEmpty())
                tell(message);
            done(found ? value : QString());
        });
    password->fetch();
}

QString networkConnectionKind()
{
    if (!QNetworkInformation::instance())
        QNetworkInformation::loadDefaultBackend();
    const QNetworkInformation *info = QNetworkInformation::instance();
    if (!info || info->reachability() != QNetworkInformation::Reachability::Online)
        return QString();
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

EmailDialog::EmailDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormEmailing"));
    setWindowTitle(QStringLiteral("EMAIL INVOICE"));

    eSubject = new QLineEdit(this);
    eSubject->setObjectName(QStringLiteral("eSubject"));
    eSubject->setToolTip(QStringLiteral("type a subject for the email"));
    lbRecipients = new QListWidget(this);
    lbRecipients->setObjectName(QStringLiteral("lbRecipients"));
    lbRecipients->setToolTip(QStringLiteral("customer email from database"));
    lbRecipients->setSelectionMode(QAbstractItemView::NoSelection);
    mMessage = new QPlainTextEdit(this);
    mMessage->setObjectName(QStringLiteral("mMessage"));
    mMessage->setToolTip(QStringLiteral("type the email message you want to send"));
    mMessage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    eAttachment = new QLineEdit(this);
    eAttachment->setObjectName(QStringLiteral("eAttachment"));
    eAttachment->setToolTip(QStringLiteral("this is the invoice to be sent"));
    eAttachment->setReadOnly(true);
    mLog = new QPlainTextEdit(this);
    mLog->setObjectName(QStringLiteral("mLog"));
    mLog->setToolTip(QStringLiteral("system messages"));
    mLog->setReadOnly(true);
    cbCopyToSelf = new QCheckBox(QStringLiteral("Copy to Self"), this);
    cbCopyToSelf->setObjectName(QStringLiteral("cbCopyToSelf"));
    cbCopyToSelf->setToolTip(
        QStringLiteral("checked for a copy to be sent\r\nto your email address"));
    cbReadReceipt = new QCheckBox(QStringLiteral("Read Receipt"), this);
    cbReadReceipt->setObjectName(QStringLiteral("cbReadReceipt"));
    cbReadReceipt->setToolTip(QStringLiteral("checked for a read receipt"));

    auto *load = button(this, "btnLoadFile", QStringLiteral("&LOAD FILE"),
                        QStringLiteral("load body text from file"));
    auto *save = button(this, "btnSaveFile", QStringLiteral("&SAVE FILE"),
                        QStringLiteral("save email body text"));
    auto *clear =
        button(this, "btnClear", QStringLiteral("CLEAR"), QStringLiteral("click to clear box"));
    btnSendEmail = button(this, "btnSendEmail", QStringLiteral("SEND EMAIL"),
                          QStringLiteral("connect and send email"));
    btnCancelSend = button(this, "btnCancelSend", QStringLiteral("CANCEL SEND"),
                           QStringLiteral("stop sending: messages the server has not yet\r\n"
                                          "accepted are not sent"));
    btnCancelSend->setEnabled(false);
    btnClose = button(this, "btnClose", QStringLiteral("CLOSE"),
                      QStringLiteral("cancel the emailing invoice form"));
    btnClose->setDefault(true);
    connect(load, &QPushButton::clicked, this, &EmailDialog::btnLoadFileClick);
    connect(save, &QPushButton::clicked, this, &EmailDialog::btnSaveFileClick);
    connect(clear, &QPushButton::clicked, this, &EmailDialog::btnClearClick);
    connect(btnSendEmail, &QPushButton::clicked, this, &EmailDialog::btnSendEmailClick);
    connect(btnCancelSend, &QPushButton::clicked, this, &EmailDialog::btnCancelSendClick);
    connect(btnClose, &QPushButton::clicked, this, &EmailDialog::btnCloseClick);

    auto *grid = new QGridLayout;
    grid->addWidget(label(this, QStringLiteral("Email Subject Title:"), eSubject), 0, 0);
    grid->addWidget(eSubject, 1, 0);
    grid->addWidget(label(this, QStringLiteral("Recipient Email Addresses:"), lbRecipients), 2, 0);
    grid->addWidget(lbRecipients, 3, 0);
    grid->addWidget(label(this, QStringLiteral("Contents of Email:"), mMessage), 4, 0);
    grid->addWidget(mMessage, 5, 0);
    grid->addWidget(label(this, QStringLiteral("Attached Invoice File:"), eAttachment), 6, 0);
    grid->addWidget(eAttachment, 7, 0);
    grid->addWidget(label(this, QStringLiteral("System Messages:"), mLog), 0, 1);
    grid->addWidget(mLog, 1, 1, 5, 1);
    auto *options = new QVBoxLayout;
    options->addWidget(new QLabel(QStringLiteral("Extra Options:"), this));
    options->addWidget(cbCopyToSelf);
    options->addWidget(cbReadReceipt);
    grid->addLayout(options, 6, 1, 2, 1);
    grid->setRowStretch(5, 1);

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {load, save, clear, btnSendEmail, btnCancelSend, btnClose})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    resize(820, 560);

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
    if (!invoices->isOpen() || invoices->isEmpty()) {
        Prompts::error(EmailOpening::noFilesMessage());
        return QDialog::Rejected;
    }
    auto document = DocumentViewing::decided(session.invoiceStatusSwitches);
    if (!document) {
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
    mLog->clear();
    if (!prepared) {
        Prompts::error(prepared.message());
        return QDialog::Rejected;
    }
    data = d;
    invoiceId = setup.invoiceId;
    startDirectory = session.startDirectory;
    eAttachment->setText(setup.attachment);
    lbRecipients->clear();
    lbRecipients->addItems(setup.recipients);
    cbReadReceipt->setChecked(true);
    cbCopyToSelf->setChecked(true);
    setWindowTitle(setup.title);
    mMessage->clear();
    if (setup.textRead) {
        eSubject->setText(setup.text.subject);
        mMessage->setPlainText(setup.text.lines.join(QLatin1Char('\n')));
    } else if (!setup.textProblem.isEmpty()) {
        Prompts::warning(setup.textProblem);
    }
    return Prompts::showModal(this);
}

QString EmailDialog::textFolder() const
{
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
    if (!MailTexts::readText(path, &text, &reason)) {
        Prompts::error(QStringLiteral("There was a problem while opening the email text file") +
                       QLatin1Char('\r') + reason);
        return;
    }
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    mMessage->setPlainText(text);
    eSubject->setText(text.section(QLatin1Char('\n'), 0, 0));
}

void EmailDialog::btnSaveFileClick()
{
    QString path = Prompts::current().saveFileName(
        {QStringLiteral("Save Email Text File"), textFolder(), TextFilter, QString()});
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".txt");
    QSaveFile file(path);
    QByteArray text = mMessage->toPlainText().toUtf8();
    if (!text.isEmpty())
        text += '\n';
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text) || file.write(text) != text.size() ||
        !file.flush() || !file.commit())
        Prompts::error(QStringLiteral("There was a problem while saving the email message"));
}

void EmailDialog::btnClearClick()
{
    mMessage->clear();
}

void EmailDialog::emptyFields()
{
    eSubject->clear();
    lbRecipients->clear();
    mMessage->clear();
}

void EmailDialog::reject()
{
    if (sending)
        return;
    QDialog::reject();
}

void EmailDialog::btnCloseClick()
{
    emptyFields();
    reject();
}

MailSendRequest EmailDialog::request() const
{
    MailSendRequest r;
    if (data)
        EmailOpening::fillFromSettings(SettingsStore(data->settings()), startDirectory, &r);
    r.copyToSelf = cbCopyToSelf->isChecked();
    r.readReceipt = cbReadReceipt->isChecked();
    r.subject = eSubject->text();
    r.body = mMessage->toPlainText();
    r.bodyLines = r.body.isEmpty() ? 0 : mMessage->document()->blockCount();
    r.attachment = eAttachment->text();
    for (int i = 0; i < lbRecipients->count(); ++i)
        r.recipients << lbRecipients->item(i)->text();
    r.connectionKind = kindSource ? kindSource() : QString();
    r.today = Clock::today();
    r.todayText = QLocale::system().toString(r.today, QLocale::ShortFormat);
    return r;
}

void EmailDialog::btnSendEmailClick()
{
    if (sending)
        return;
    sending = true;
    sendStarted = false;
    cancelFlag = std::make_shared<std::atomic<bool>>(false);
    btnSendEmail->setEnabled(false);
    btnClose->setEnabled(false);
    btnCancelSend->setEnabled(true);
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
    if (!sending || !cancelFlag || cancelFlag->load())
        return;
    cancelFlag->store(true);
    btnCancelSend->setEnabled(false);
    if (sendStarted)
        return; // the send sees the flag and ends within about a second
    // Still waiting for the password: nothing was sent yet.
    appendLog(QStringLiteral("** SEND CANCELLED **"));
    appendLog(QStringLiteral("aborted sending"));
    MailSendResult result;
    result.cancelled = true;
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
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
}

void EmailDialog::appendLog(const QString &line)
{
    mLog->appendPlainText(line);
}

void EmailDialog::finishSend(const MailSendResult &result)
{
    sending = false;
    btnSendEmail->setEnabled(true);
    btnClose->setEnabled(true);
    btnCancelSend->setEnabled(false);
    if (!result.delivered()) {
        emit sendFinished(false);
        return;
    }
    emptyFields();
    if (data && !EmailOpening::markDelivered(*data, invoiceId, Clock::today()))
        Prompts::error(EmailOpening::updateFailedMessage());
    emit sendFinished(true);
    done(QDialog::Accepted);
}

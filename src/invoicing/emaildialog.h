#pragma once

#include "documents/mail/mailsend.h"
#include "invoicing/documentchoicedialog.h"

#include <QDialog>
#include <QPointer>

#include <atomic>
#include <functional>
#include <memory>

class DataModule;
class QThread;
class SessionState;

namespace Ui {
class EmailDialog;
}

// The e-mailing window: the recipients, subject and message of an invoice's
// or credit note's e-mail, and the send with its running log. The send runs
// on a worker thread; the log and the delivered mark are written here, on
// the window's thread, as its steps report. CANCEL SEND ends a send within
// about a second.
class EmailDialog : public QDialog
{
    Q_OBJECT
public:
    // Hands the mail password to done(), or an empty one when none is kept.
    using PasswordSource =
        std::function<void(QObject *context, std::function<void(const QString &)> done)>;
    // The kind of the Internet connection for the log ("LAN", "Modem" ...);
    // empty: the line is left out.
    using ConnectionKindSource = std::function<QString()>;

    explicit EmailDialog(QWidget *parent = nullptr);
    ~EmailDialog() override;

    // By default the password comes from the desktop's secret store.
    void setPasswordSource(PasswordSource source) { passwordSource = std::move(source); }
    void setConnectionKindSource(ConnectionKindSource source) { kindSource = std::move(source); }
    // The options window to ask with; by default one of its own.
    void setChoiceDialog(DocumentChoiceDialog *dialog) { choice = dialog; }

    // "&EMAIL" on the invoice list: the invoices table's current record and
    // the list's filter in the session. Returns the window's result, or
    // Rejected when it did not open.
    int emailCurrentInvoice(DataModule *data, const SessionState &session);

    bool isSending() const { return sending; }

    // Escape and the frame's close button do nothing while a send runs.
    void reject() override;

signals:
    // A send ended; delivered: every recipient accepted and the connection
    // closed cleanly.
    void sendFinished(bool delivered);

private:
    void btnLoadFileClick();
    void btnSaveFileClick();
    void btnClearClick();
    void btnSendEmailClick();
    void btnCancelSendClick();
    void btnCloseClick();

    MailSendRequest request() const;
    void startSend(const MailSendRequest &request);
    void appendLog(const QString &line);
    void finishSend(const MailSendResult &result);
    void emptyFields();
    QString textFolder() const;

    std::unique_ptr<Ui::EmailDialog> ui;
    DataModule *data = nullptr;
    qint64 invoiceId = 0; // the invoice being e-mailed, marked delivered after the send
    QString startDirectory;
    PasswordSource passwordSource;
    ConnectionKindSource kindSource;
    QPointer<DocumentChoiceDialog> choice;
    QPointer<QThread> worker;
    // Set by CANCEL SEND; the worker holds its own reference.
    std::shared_ptr<std::atomic<bool>> cancelFlag;
    bool sending = false;
    bool sendStarted = false; // the password came and the worker runs
};

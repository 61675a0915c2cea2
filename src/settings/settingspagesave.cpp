// Saving the settings page's boxes, the logo, the mail password and the
// mail-account import.
#include "settings/settingspage.h"

#include "data/sessionstate.h"
#include "settings/logofile.h"
#include "settings/mailimport.h"
#include "settings/mailpassword.h"
#include "settings/settingsbox.h"
#include "ui/prompt.h"
#include "ui_addressbox.h"
#include "ui_contactbox.h"
#include "ui_emailbox.h"
#include "ui_namebox.h"
#include "ui_otherbox.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>

namespace {
// Shared opening of both logo failure messages, reading the file and storing it, with the specific
// reason added after a '\r'.
const QString PictureProblem =
    QStringLiteral("There was a problem while opening the picture dialog");
}

// On refusal the outcome's message is shown and the box stays open with the user's edits, so they
// can be corrected and saved again; on success the box closes and the read-only values are
// re-read. Callers use the result so that follow-up steps run only after a real save.
bool SettingsPage::finishSave(SettingsBox *box, const SaveOutcome &outcome)
{
    if (!outcome.saved) {
        Prompts::error(outcome.message);
        return false;
    }
    closeBox(box);
    refreshValues();
    return true;
}

void SettingsPage::btnSaveNameClick()
{
    const NameBoxInput in{pnlName->ui->eCompanyName->text(), pnlName->ui->eCompanyNumber->text(),
                          pnlName->ui->eVATregNumber->text(), pnlName->ui->eVATRate->text()};
    // The session's VAT flag is updated only after the record is stored, because vatRegistered
    // reads VATregNumber back from the record, not from the box.
    if (finishSave(pnlName, store.saveName(in)))
        store.updateVatRegistration(*session);
}

void SettingsPage::btnSaveAddressClick()
{
    finishSave(
        pnlAddress,
        store.saveAddress({pnlAddress->ui->eAddress1->text(), pnlAddress->ui->eAddress2->text(),
                           pnlAddress->ui->eAddress3->text(), pnlAddress->ui->eCounty->text(),
                           pnlAddress->ui->ePostCode->text()}));
}

void SettingsPage::btnSaveOtherClick()
{
    // Charging choice index 0 means per hour and any other index means per session; the read-only
    // caption follows only after a successful save.
    const bool perHour = cbCharging->currentIndex() == 0;
    const OtherBoxInput in{pnlOther->ui->eStartTime->text(), pnlOther->ui->eEndTime->text(),
                           pnlOther->ui->eBasicCost->text(), perHour};
    if (finishSave(pnlOther, store.saveOther(in)))
        setCostCaption(SettingsStore::costCaption(perHour));
}

void SettingsPage::btnSaveEmailClick()
{
    const EmailBoxInput in{pnlEmail->ui->eHost->text(),        pnlEmail->ui->ePortNumber->text(),
                           pnlEmail->ui->eUserID->text(),      pnlEmail->ui->eFromName->text(),
                           pnlEmail->ui->eFromAddress->text(), pnlEmail->ui->eReplyTo->text()};
    // Password holds only the marker, and only once the secret store has
    // confirmed it holds the password (onPasswordStored). A password typed
    // (or emptied) in the box goes to the secret store; an older record that
    // still holds one in the clear has it moved there.
    const QString current = store.text(QStringLiteral("Password"));
    // Example: the box is untouched and the record holds "abc" (not the marker), so change and
    // passwordMoving are set and field stays "abc" until the store confirms. The box is edited to
    // empty, so field becomes empty. The box is untouched and the record holds the marker, so
    // nothing changes and the marker is written back.
    bool change = ePassword->isModified();
    QString newPassword = ePassword->text();
    passwordMoving = false;
    if (!change && !current.isEmpty() && current != MailPassword::StoredMarker) {
        change = true;
        passwordMoving = true;
        newPassword = current;
    }
    // Emptied: the record claims nothing from now on.
    const QString field = change && newPassword.isEmpty() ? QString() : current;
    // A refused save returns before the secret store is asked, so nothing in the password state
    // changes.
    if (!finishSave(pnlEmail, store.saveEmail(in, field)))
        return;
    if (change) {
        // The flag is set before the request so that onPasswordStored accepts the result that
        // comes back.
        passwordPending = true;
        password->store(newPassword);
    }
}

void SettingsPage::onPasswordStored(bool inSecretStore, const QString &message)
{
    // Results that were not requested by btnSaveEmailClick are ignored, and clearing the flag
    // makes a second result for the same request do nothing.
    if (!passwordPending)
        return;
    passwordPending = false;
    const QString field = store.text(QStringLiteral("Password"));
    // Stored: the marker replaces whatever the record held. Not stored and not moving: a non-empty
    // field is emptied. Not stored while moving: the clear-text password stays in the record.
    if (inSecretStore) {
        store.savePasswordField(MailPassword::StoredMarker);
    } else if (!field.isEmpty() && !passwordMoving) {
        // Kept for this session only: the record must not claim a password
        // in the store, nor keep one the user has replaced. A password being
        // moved out of an older record stays there until the store takes it.
        store.savePasswordField(QString());
    }
    // The warning, if any, comes before the signal, and the signal is sent for every accepted
    // result, stored or not.
    if (!message.isEmpty())
        Prompts::warning(message);
    emit passwordSaveFinished();
}

void SettingsPage::btnSaveContactClick()
{
    finishSave(
        pnlContact,
        store.saveContact({pnlContact->ui->ePhoneNumber->text(), pnlContact->ui->eFaxNumber->text(),
                           pnlContact->ui->eMobileNumber->text(), pnlContact->ui->eEmail->text(),
                           pnlContact->ui->eContactName->text(), pnlContact->ui->eSkype->text(),
                           pnlContact->ui->eAOL->text(), pnlContact->ui->eMSN->text(),
                           pnlContact->ui->eYAHOO->text()}));
}

void SettingsPage::btnImportClick()
{
    // Nothing changes unless the user confirms, and even then only the box's fields are filled;
    // the record is written by the box's SAVE.
    if (!Prompts::confirm(QStringLiteral("Import Email Settings: Are you sure?")))
        return;
    const MailImport::Result r = MailImport::importDefaultAccount();
    if (r.status == MailImport::Status::NoProfile) {
        Prompts::error(MailImport::noProfileMessage());
        return;
    }
    if (r.status == MailImport::Status::NoDefaultAccount) {
        Prompts::error(MailImport::noDefaultAccountMessage());
        return;
    }
    pnlEmail->ui->ePortNumber->setText(r.account.port);
    pnlEmail->ui->eUserID->setText(r.account.userId);
    pnlEmail->ui->eFromName->setText(r.account.fromName);
    pnlEmail->ui->eHost->setText(r.account.host);
    pnlEmail->ui->eFromAddress->setText(r.account.fromAddress);
    pnlEmail->ui->eReplyTo->setText(r.account.replyTo);
    // Marked modified while empty, so the next SAVE treats the password as changed: it sends an
    // empty password to the secret store and empties the record's Password field.
    ePassword->clear();
    ePassword->setModified(true);
}

void SettingsPage::imgLogoClick()
{
    // The logo cannot be chosen while a box is open for editing.
    if (editingBox)
        return;
    const QString start =
        session->startDirectory.isEmpty() ? QDir::currentPath() : session->startDirectory;
    FileRequest request;
    request.title = QStringLiteral("Open Logo (200x200px)");
    request.filter = QStringLiteral("Bitmaps (*.bmp)");
    // The dialog opens in "pictures" under the session's start directory, or under the working
    // directory when that is empty.
    request.directory = QDir(start).filePath(QStringLiteral("pictures"));
    const QString path = Prompts::current().openFileName(request);
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;
    const LogoFile::Result logo = LogoFile::read(path);
    if (logo.status == LogoFile::Status::Missing) {
        Prompts::error(QStringLiteral("Unable to locate the specified picture"));
        return;
    }
    if (logo.status != LogoFile::Status::Ok) {
        Prompts::error(PictureProblem + QLatin1Char('\r') + logo.reason);
        return;
    }
    // The logo is stored at once, without opening a box, and refreshValues shows it.
    const SaveOutcome outcome = store.saveLogo(logo.bytes);
    if (!outcome.saved) {
        Prompts::error(PictureProblem + QLatin1Char('\r') + outcome.message);
        return;
    }
    refreshValues();
}

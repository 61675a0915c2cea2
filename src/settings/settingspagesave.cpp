// Saving the settings page's boxes, the logo, the mail password and the
// mail-account import.
#include "settings/settingspage.h"

#include "data/sessionstate.h"
#include "settings/logofile.h"
#include "settings/mailimport.h"
#include "settings/mailpassword.h"
#include "settings/settingsbox.h"
#include "ui/prompt.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>

namespace {
const QString PictureProblem =
    QStringLiteral("There was a problem while opening the picture dialog");
}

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
    const NameBoxInput in{edit(QStringLiteral("eCompanyName"))->text(),
                          edit(QStringLiteral("eCompanyNumber"))->text(),
                          edit(QStringLiteral("eVATregNumber"))->text(),
                          edit(QStringLiteral("eVATRate"))->text()};
    if (finishSave(pnlName, store.saveName(in)))
        store.updateVatRegistration(*session);
}

void SettingsPage::btnSaveAddressClick()
{
    finishSave(pnlAddress, store.saveAddress({edit(QStringLiteral("eAddress1"))->text(),
                                              edit(QStringLiteral("eAddress2"))->text(),
                                              edit(QStringLiteral("eAddress3"))->text(),
                                              edit(QStringLiteral("eCounty"))->text(),
                                              edit(QStringLiteral("ePostCode"))->text()}));
}

void SettingsPage::btnSaveOtherClick()
{
    const bool perHour = cbCharging->currentIndex() == 0;
    const OtherBoxInput in{edit(QStringLiteral("eStartTime"))->text(),
                           edit(QStringLiteral("eEndTime"))->text(),
                           edit(QStringLiteral("eBasicCost"))->text(), perHour};
    if (finishSave(pnlOther, store.saveOther(in)))
        setCostCaption(SettingsStore::costCaption(perHour));
}

void SettingsPage::btnSaveEmailClick()
{
    const EmailBoxInput in{
        edit(QStringLiteral("eHost"))->text(),        edit(QStringLiteral("ePortNumber"))->text(),
        edit(QStringLiteral("eUserID"))->text(),      edit(QStringLiteral("eFromName"))->text(),
        edit(QStringLiteral("eFromAddress"))->text(), edit(QStringLiteral("eReplyTo"))->text()};
    // Password holds only the marker. A password typed (or emptied) in the
    // box goes to the secret store; an older record that still holds one in
    // the clear has it moved there.
    const QString current = store.text(QStringLiteral("Password"));
    bool change = ePassword->isModified();
    QString newPassword = ePassword->text();
    if (!change && !current.isEmpty() && current != MailPassword::StoredMarker) {
        change = true;
        newPassword = current;
    }
    QString field = current;
    if (change)
        field = newPassword.isEmpty() ? QString() : MailPassword::StoredMarker;
    if (!finishSave(pnlEmail, store.saveEmail(in, field)))
        return;
    if (change) {
        passwordPending = true;
        password->store(newPassword);
    }
}

void SettingsPage::onPasswordStored(bool inSecretStore, const QString &message)
{
    if (!passwordPending)
        return;
    passwordPending = false;
    if (!inSecretStore && store.text(QStringLiteral("Password")) == MailPassword::StoredMarker) {
        // Kept for this session only: the record must not claim otherwise.
        store.savePasswordField(QString());
    }
    if (!message.isEmpty())
        Prompts::warning(message);
    emit passwordSaveFinished();
}

void SettingsPage::btnSaveContactClick()
{
    finishSave(
        pnlContact,
        store.saveContact(
            {edit(QStringLiteral("ePhoneNumber"))->text(),
             edit(QStringLiteral("eFaxNumber"))->text(),
             edit(QStringLiteral("eMobileNumber"))->text(), edit(QStringLiteral("eEmail"))->text(),
             edit(QStringLiteral("eContactName"))->text(), edit(QStringLiteral("eSkype"))->text(),
             edit(QStringLiteral("eAOL"))->text(), edit(QStringLiteral("eMSN"))->text(),
             edit(QStringLiteral("eYAHOO"))->text()}));
}

void SettingsPage::btnImportClick()
{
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
    edit(QStringLiteral("ePortNumber"))->setText(r.account.port);
    edit(QStringLiteral("eUserID"))->setText(r.account.userId);
    edit(QStringLiteral("eFromName"))->setText(r.account.fromName);
    edit(QStringLiteral("eHost"))->setText(r.account.host);
    edit(QStringLiteral("eFromAddress"))->setText(r.account.fromAddress);
    edit(QStringLiteral("eReplyTo"))->setText(r.account.replyTo);
    ePassword->clear();
    ePassword->setModified(true);
}

void SettingsPage::imgLogoClick()
{
    if (editingBox)
        return;
    const QString start =
        session->startDirectory.isEmpty() ? QDir::currentPath() : session->startDirectory;
    FileRequest request;
    request.title = QStringLiteral("Open Logo (200x200px)");
    request.filter = QStringLiteral("Bitmaps (*.bmp)");
    request.directory = QDir(start).filePath(QStringLiteral("pictures"));
    const QString path = Prompts::current().openFileName(request);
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
    const SaveOutcome outcome = store.saveLogo(logo.bytes);
    if (!outcome.saved) {
        Prompts::error(PictureProblem + QLatin1Char('\r') + outcome.message);
        return;
    }
    refreshValues();
}

#pragma once

#include "settings/settingsstore.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

class AddressBox;
class ContactBox;
class EmailBox;
class MailPassword;
class NameBox;
class OtherBox;
class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class SessionState;
class SettingsBox;
class DataModule;
struct AppWindows;

// The "  Application Settings  " page: the business settings record shown
// read-only, five edit boxes opened one at a time by clicking their
// pictures, the logo picker, the mail-account import and the colour palette.
// The page's EXIT button belongs to the main window and is handed in.
class SettingsPage : public QWidget
{
    Q_OBJECT
public:
    SettingsPage(DataModule *data, SessionState *flags, QWidget *parent = nullptr);
    ~SettingsPage() override;

    void setExitButton(QAbstractButton *exit);
    // The start-up windows; COLOURS opens the palette window from them.
    void setWindows(const AppWindows *startupWindows);
    // "IMPORT" is available where the mail-account import is.
    void setImportEnabled(bool enabled);
    // A settings box is open for editing (the page's EXIT is off meanwhile).
    bool isEditingBox() const { return editingBox; }
    // The read-only cost caption ("Cost Per Hour:" / "Cost Per Session:").
    void setCostCaption(const QString &caption);
    QString costCaptionFor() const; // the caption the record asks for

    // Shows the record's current values in the read-only part.
    void refreshValues();

    // Handlers.
    void imgNameClick();
    void imgAddressClick();
    void imgOtherClick();
    void imgEmailClick();
    void imgContactClick();
    void imgLogoClick();
    void btnColoursClick();
    void btnSaveNameClick();
    void btnSaveAddressClick();
    void btnSaveOtherClick();
    void btnSaveEmailClick();
    void btnSaveContactClick();
    void btnCancelClick(SettingsBox *box);
    void btnImportClick();
    void cbChargingChange();

signals:
    // A save of the mail password has finished (after its message, if any).
    void passwordSaveFinished();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildValues();
    void buildBoxes();
    QToolButton *picture(const QString &name, const QString &hint, int icon);
    QLabel *value(const QString &field);

    bool openBox(SettingsBox *box);
    void closeBox(SettingsBox *box);
    bool finishSave(SettingsBox *box, const SaveOutcome &outcome);
    void setEditing(bool on);
    void onPasswordStored(bool inSecretStore, const QString &message);

    DataModule *cm;
    SessionState *session;
    SettingsStore store;
    MailPassword *password;
    QPointer<QAbstractButton> exitButton;
    const AppWindows *windows = nullptr;

    QHash<QString, QLabel *> values; // read-only values by field name
    QLabel *lblCost = nullptr;
    QToolButton *imgLogo = nullptr;
    QPushButton *btnColours = nullptr;
    QList<QToolButton *> pictures;

    NameBox *pnlName = nullptr;
    AddressBox *pnlAddress = nullptr;
    OtherBox *pnlOther = nullptr;
    EmailBox *pnlEmail = nullptr;
    ContactBox *pnlContact = nullptr;
    QComboBox *cbCharging = nullptr;
    QLabel *lblBoxCost = nullptr;
    QPushButton *btnImport = nullptr;
    QLineEdit *ePassword = nullptr;
    // The password typed in the e-mail box, waiting for the secret store.
    bool passwordPending = false;
    bool passwordMoving = false; // the password stored is the record's own, in the clear
    bool editingBox = false;
};

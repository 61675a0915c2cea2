// The five edit boxes of the settings page: their captions, hints and buttons.
#include "settings/settingspage.h"

#include "settings/settingsbox.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

void SettingsPage::buildBoxes()
{
    buildNameBox();
    buildAddressBox();
    buildOtherBox();
    buildEmailBox();
    buildContactBox();
    auto *column = new QVBoxLayout;
    for (SettingsBox *box : {pnlName, pnlAddress, pnlOther, pnlEmail, pnlContact}) {
        column->addWidget(box);
        connect(box->cancelButton(), &QPushButton::clicked, this,
                [this, box] { btnCancelClick(box); });
    }
    column->addStretch();
    // Beside the read-only values, before the logo column.
    if (auto *top = qobject_cast<QBoxLayout *>(layout()))
        top->insertLayout(1, column, 2);
}

void SettingsPage::buildNameBox()
{
    pnlName = new SettingsBox(QStringLiteral("pnlName"), QStringLiteral("Business Name"), this);
    pnlName->addEdit(QStringLiteral("Company Name:"), QStringLiteral("eCompanyName"),
                     {QStringLiteral("Enter the name of your business. This "),
                      QStringLiteral("field cannot be blank.")});
    pnlName->addEdit(QStringLiteral("Company Reg No:"), QStringLiteral("eCompanyNumber"),
                     {QStringLiteral("If your business is a COMPANY or other"),
                      QStringLiteral("legal business entity with a registration"),
                      QStringLiteral("code, enter it here. Otherwise, leave it"),
                      QStringLiteral("blank")});
    pnlName->addEdit(QStringLiteral("VAT Reg No:"), QStringLiteral("eVATregNumber"),
                     {QStringLiteral("If VAT registered, type your number here."),
                      QStringLiteral("When adding your number, complete the"),
                      QStringLiteral("RATE box as well or an error will occur")});
    pnlName->addEdit(QStringLiteral("Rate:"), QStringLiteral("eVATRate"),
                     {QStringLiteral("enter the % VAT rate to charge customers"),
                      QStringLiteral("NOTE leave blank if not VAT registered")});
    pnlName->setButtons(QStringLiteral("btnSaveName"), QStringLiteral("save changes"),
                        QStringLiteral("btnCancelName"), QStringLiteral("cancel edit"));
    connect(pnlName->saveButton(), &QPushButton::clicked, this, &SettingsPage::btnSaveNameClick);
}

void SettingsPage::buildAddressBox()
{
    pnlAddress = new SettingsBox(QStringLiteral("pnlAddress"), QStringLiteral("Address"), this);
    pnlAddress->addEdit(QStringLiteral("Address:"), QStringLiteral("eAddress1"))
        ->setAccessibleName(QStringLiteral("Address: line 1"));
    pnlAddress->addEdit(QString(), QStringLiteral("eAddress2"))
        ->setAccessibleName(QStringLiteral("Address: line 2"));
    pnlAddress->addEdit(QString(), QStringLiteral("eAddress3"))
        ->setAccessibleName(QStringLiteral("Address: line 3"));
    pnlAddress->addEdit(QStringLiteral("County:"), QStringLiteral("eCounty"));
    pnlAddress->addEdit(QStringLiteral("Post Code:"), QStringLiteral("ePostCode"));
    pnlAddress->setButtons(
        QStringLiteral("btnSaveAddress"), QStringLiteral("save changes to\nthe address"),
        QStringLiteral("btnCancelAddress"), QStringLiteral("cancel edit of\nthe address"));
    connect(pnlAddress->saveButton(), &QPushButton::clicked, this,
            &SettingsPage::btnSaveAddressClick);
}

void SettingsPage::buildOtherBox()
{
    pnlOther =
        new SettingsBox(QStringLiteral("pnlOther"), QStringLiteral("Other Information"), this);
    pnlOther->addEdit(QStringLiteral("Business Start Hours:"), QStringLiteral("eStartTime"),
                      {QStringLiteral("enter work start time")});
    pnlOther->addEdit(QStringLiteral("Finish:"), QStringLiteral("eEndTime"),
                      {QStringLiteral("enter work finish time")});
    auto *cost = new QLineEdit(pnlOther);
    cost->setObjectName(QStringLiteral("eBasicCost"));
    cost->setToolTip(QStringLiteral("enter charge rate"));
    cost->setAccessibleName(QStringLiteral("Cost"));
    pnlOther->addRow(SettingsStore::costCaption(true), cost, QStringLiteral("lblBoxCost"));
    lblBoxCost = pnlOther->findChild<QLabel *>(QStringLiteral("lblBoxCost"));
    cbCharging = new QComboBox(pnlOther);
    cbCharging->setObjectName(QStringLiteral("cbCharging"));
    cbCharging->addItems({QStringLiteral("HOUR"), QStringLiteral("SESSION")});
    cbCharging->setToolTip(QStringLiteral("select the default\ncharging method"));
    pnlOther->addRow(QStringLiteral("Default Charging:"), cbCharging);
    pnlOther->setButtons(QStringLiteral("btnSaveOther"), QStringLiteral("save changes"),
                         QStringLiteral("btnCancelOther"), QStringLiteral("cancel edit"));
    connect(cbCharging, &QComboBox::currentIndexChanged, this, &SettingsPage::cbChargingChange);
    connect(pnlOther->saveButton(), &QPushButton::clicked, this, &SettingsPage::btnSaveOtherClick);
}

void SettingsPage::buildEmailBox()
{
    pnlEmail = new SettingsBox(QStringLiteral("pnlEmail"), QStringLiteral("Email Settings"), this);
    pnlEmail->addEdit(QStringLiteral("SMTP Host:"), QStringLiteral("eHost"),
                      {QStringLiteral("enter the outgoing (SMTP) mail server of your"),
                       QStringLiteral("email provider, for example smtp.yourisp.co.uk"),
                       QStringLiteral("or mail.yourdomain.com")});
    QLineEdit *port =
        pnlEmail->addEdit(QStringLiteral("Port Number:"), QStringLiteral("ePortNumber"),
                          {QStringLiteral("enter the email port")});
    port->setText(QStringLiteral("0"));
    auto *note = new QLabel(QStringLiteral("(default is 25)"), pnlEmail);
    note->setObjectName(QStringLiteral("lblPortNote"));
    pnlEmail->addWidget(note);
    pnlEmail->addEdit(QStringLiteral("User ID:"), QStringLiteral("eUserID"),
                      {QStringLiteral("enter your USER ID")});
    ePassword = pnlEmail->addEdit(QStringLiteral("Password:"), QStringLiteral("ePassword"),
                                  {QStringLiteral("enter email password")});
    ePassword->setEchoMode(QLineEdit::Password);
    ePassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    pnlEmail->addEdit(QStringLiteral("From (Name):"), QStringLiteral("eFromName"),
                      {QStringLiteral("type your name")});
    pnlEmail->addEdit(QStringLiteral("From (Email):"), QStringLiteral("eFromAddress"),
                      {QStringLiteral("type your email address")});
    pnlEmail->addEdit(QStringLiteral("Reply To:"), QStringLiteral("eReplyTo"),
                      {QStringLiteral("enter return email address")});
    btnImport = new QPushButton(QStringLiteral("IMPORT"), pnlEmail);
    btnImport->setObjectName(QStringLiteral("btnImport"));
    btnImport->setToolTip(QStringLiteral("import email settings from Thunderbird"));
    btnImport->setAccessibleName(btnImport->text());
    pnlEmail->addWidget(btnImport);
    pnlEmail->setButtons(QStringLiteral("btnSaveEmail"), QStringLiteral("save changes"),
                         QStringLiteral("btnCancelEmail"), QStringLiteral("cancel edit"));
    connect(btnImport, &QPushButton::clicked, this, &SettingsPage::btnImportClick);
    connect(pnlEmail->saveButton(), &QPushButton::clicked, this, &SettingsPage::btnSaveEmailClick);
}

void SettingsPage::buildContactBox()
{
    pnlContact =
        new SettingsBox(QStringLiteral("pnlContact"), QStringLiteral("Contact Details"), this);
    pnlContact->addEdit(QStringLiteral("Phone:"), QStringLiteral("ePhoneNumber"));
    pnlContact->addEdit(QStringLiteral("Fax:"), QStringLiteral("eFaxNumber"));
    pnlContact->addEdit(QStringLiteral("Mobile:"), QStringLiteral("eMobileNumber"));
    pnlContact->addEdit(QStringLiteral("Email:"), QStringLiteral("eEmail"));
    pnlContact->addEdit(QStringLiteral("(Name):"), QStringLiteral("eContactName"));
    pnlContact->addEdit(QStringLiteral("SKYPE:"), QStringLiteral("eSkype"));
    pnlContact->addEdit(QStringLiteral("AOL:"), QStringLiteral("eAOL"));
    pnlContact->addEdit(QStringLiteral("MSN:"), QStringLiteral("eMSN"));
    pnlContact->addEdit(QStringLiteral("YAHOO:"), QStringLiteral("eYAHOO"));
    pnlContact->setButtons(QStringLiteral("btnSaveContact"), QStringLiteral("save changes"),
                           QStringLiteral("btnCancelContact"), QStringLiteral("cancel edit"));
    connect(pnlContact->saveButton(), &QPushButton::clicked, this,
            &SettingsPage::btnSaveContactClick);
}

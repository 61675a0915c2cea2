// The five edit boxes of the settings page; their controls come from the
// boxes' form files.
#include "settings/settingspage.h"

#include "settings/settingsbox.h"
#include "ui_emailbox.h"
#include "ui_namebox.h"
#include "ui_otherbox.h"

#include <QComboBox>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

void SettingsPage::buildBoxes()
{
    pnlName = new NameBox(this);
    pnlAddress = new AddressBox(this);
    pnlOther = new OtherBox(this);
    pnlEmail = new EmailBox(this);
    pnlContact = new ContactBox(this);
    cbCharging = pnlOther->ui->cbCharging;
    lblBoxCost = pnlOther->ui->lblBoxCost;
    btnImport = pnlEmail->ui->btnImport;
    ePassword = pnlEmail->ui->ePassword;

    connect(pnlName->saveButton(), &QPushButton::clicked, this, &SettingsPage::btnSaveNameClick);
    connect(pnlAddress->saveButton(), &QPushButton::clicked, this,
            &SettingsPage::btnSaveAddressClick);
    connect(pnlOther->saveButton(), &QPushButton::clicked, this, &SettingsPage::btnSaveOtherClick);
    connect(pnlEmail->saveButton(), &QPushButton::clicked, this, &SettingsPage::btnSaveEmailClick);
    connect(pnlContact->saveButton(), &QPushButton::clicked, this,
            &SettingsPage::btnSaveContactClick);
    connect(cbCharging, &QComboBox::currentIndexChanged, this, &SettingsPage::cbChargingChange);
    connect(btnImport, &QPushButton::clicked, this, &SettingsPage::btnImportClick);

    auto *column = new QVBoxLayout;
    const QList<SettingsBox *> boxes{pnlName, pnlAddress, pnlOther, pnlEmail, pnlContact};
    for (SettingsBox *box : boxes) {
        column->addWidget(box);
        connect(box->cancelButton(), &QPushButton::clicked, this,
                [this, box] { btnCancelClick(box); });
    }
    column->addStretch();
    // Beside the read-only values, before the logo column; Tab goes the same
    // way: the pictures, the open box, then the logo and COLOURS.
    if (auto *top = qobject_cast<QBoxLayout *>(layout()))
        top->insertLayout(1, column, 2);
    setTabOrder(pnlContact->cancelButton(), imgLogo);
    setTabOrder(imgLogo, btnColours);
}

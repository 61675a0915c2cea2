#include "customers/customerdialog.h"

#include "customers/caseedit.h"
#include "customers/customerstore.h"
#include "customers/formhelpers.h"
#include "data/datamodule.h"
#include "ui/prompt.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using FormHelpers::fieldLabel;

namespace {
const QString AddressHint = QStringLiteral(
    "enter the full postal address\nincluding county and post\ncode of the customer");
const QString PhoneHint =
    QStringLiteral("enter the phone fax and\nmobile numbers of the\ncustomer");
} // namespace

CustomerDialog::CustomerDialog(DataModule *data, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), cm(data)
{
    setObjectName(QStringLiteral("TformCustomer"));
    setModal(true);
    build();
    startAdding();
}

QColor CustomerDialog::passedColor()
{
    return QColor(0x80, 0x00, 0x00); // maroon
}

QColor CustomerDialog::failedColor()
{
    return QColor(0xFF, 0xFF, 0x00); // yellow
}

QColor CustomerDialog::blankColor()
{
    return QColor(0x00, 0x80, 0x00); // green
}

void CustomerDialog::build()
{
    auto edit = [this](CaseEdit::Case forced, const QString &name, const QString &hint,
                       bool capitalise = false) {
        auto *e = new CaseEdit(forced, this);
        FormHelpers::name(e, name, hint);
        e->setCapitaliseOnExit(capitalise);
        return e;
    };
    using C = CaseEdit::Case;
    BusinessName = edit(C::Upper, QStringLiteral("BusinessName"),
                        QStringLiteral("enter customer\n(business) name\nCOMPULSORY FIELD"));
    Firstname = edit(C::AsTyped, QStringLiteral("Firstname"),
                     QStringLiteral("enter the first name\nof the contact"), true);
    Surname = edit(C::AsTyped, QStringLiteral("Surname"),
                   QStringLiteral("enter the surname\nof the contact"), true);
    Reference = edit(C::AsTyped, QStringLiteral("Reference"),
                     QStringLiteral("enter the reference\nor order number"));
    Address1 = edit(C::AsTyped, QStringLiteral("Address1"), AddressHint, true);
    Address2 = edit(C::AsTyped, QStringLiteral("Address2"), AddressHint, true);
    Address3 = edit(C::AsTyped, QStringLiteral("Address3"), AddressHint, true);
    County = edit(C::AsTyped, QStringLiteral("County"), AddressHint, true);
    Postcode = edit(C::Upper, QStringLiteral("Postcode"), AddressHint);
    Telephone = edit(C::Upper, QStringLiteral("Telephone"), PhoneHint);
    FAX = edit(C::Upper, QStringLiteral("FAX"), PhoneHint);
    Mobile = edit(C::Upper, QStringLiteral("Mobile"), PhoneHint);
    Email = edit(C::Lower, QStringLiteral("Email"),
                 QStringLiteral("enter the customer email - this\nwill be used for sending "
                                "invoices\nto the customer so must be valid"));
    Comments = new QPlainTextEdit(this);
    FormHelpers::name(Comments, QStringLiteral("Comments"),
                      QStringLiteral("type notes and other info\nabout this customer"));
    Comments->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Comments->setTabChangesFocus(true);

    Address2->setAccessibleName(QStringLiteral("Address line 2"));
    Address3->setAccessibleName(QStringLiteral("Address line 3"));

    auto *grid = new QGridLayout;
    int row = 0;
    auto addRow = [&](QLabel *label, QWidget *field) {
        grid->addWidget(label, row, 0, Qt::AlignRight | Qt::AlignTop);
        grid->addWidget(field, row++, 1);
    };
    lblBusinessName = fieldLabel(QStringLiteral("Customer Name:"), BusinessName,
                                 QStringLiteral("lblBusinessName"), this);
    lblFirstname = fieldLabel(QStringLiteral("Contact - First Name:"), Firstname,
                              QStringLiteral("lblFirstname"), this);
    lblSurname =
        fieldLabel(QStringLiteral("Surname:"), Surname, QStringLiteral("lblSurname"), this);
    lblPostcode =
        fieldLabel(QStringLiteral("Post Code:"), Postcode, QStringLiteral("lblPostcode"), this);
    lblEmail = fieldLabel(QStringLiteral("Email:"), Email, QStringLiteral("lblEmail"), this);

    addRow(lblBusinessName, BusinessName);
    addRow(lblFirstname, Firstname);
    addRow(lblSurname, Surname);
    addRow(
        fieldLabel(QStringLiteral("Reference:"), Reference, QStringLiteral("lblReference"), this),
        Reference);
    addRow(fieldLabel(QStringLiteral("Address:"), Address1, QStringLiteral("lblAddress"), this),
           Address1);
    grid->addWidget(Address2, row++, 1);
    grid->addWidget(Address3, row++, 1);
    addRow(fieldLabel(QStringLiteral("County:"), County, QStringLiteral("lblCounty"), this),
           County);
    addRow(lblPostcode, Postcode);
    addRow(fieldLabel(QStringLiteral("Phone:"), Telephone, QStringLiteral("lblTelephone"), this),
           Telephone);
    addRow(fieldLabel(QStringLiteral("Fax:"), FAX, QStringLiteral("lblFAX"), this), FAX);
    addRow(fieldLabel(QStringLiteral("Mobile:"), Mobile, QStringLiteral("lblMobile"), this),
           Mobile);
    addRow(lblEmail, Email);
    addRow(fieldLabel(QStringLiteral("Comments:"), Comments, QStringLiteral("lblComments"), this),
           Comments);
    for (QLabel *label : {lblBusinessName, lblFirstname, lblSurname, lblPostcode, lblEmail})
        FormHelpers::setLabelColor(label, passedColor());

    btnSaveNewCustomer =
        FormHelpers::button(QStringLiteral("&SAVE"), QStringLiteral("btnSaveNewCustomer"),
                            QStringLiteral("save the details"), this);
    btnSaveNewCustomer->setDefault(true);
    btnCancel = FormHelpers::button(QStringLiteral("CANCEL"), QStringLiteral("btnCancel"),
                                    QStringLiteral("cancel the customer form"), this);
    connect(btnSaveNewCustomer, &QPushButton::clicked, this,
            &CustomerDialog::btnSaveNewCustomerClick);
    connect(btnCancel, &QPushButton::clicked, this, &CustomerDialog::btnCancelClick);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSaveNewCustomer);
    buttons->addWidget(btnCancel);

    lblHeading = FormHelpers::heading(QString(), QStringLiteral("lblHeading"), this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblHeading);
    layout->addLayout(grid);
    layout->addLayout(buttons);
}

void CustomerDialog::setTitle(const QString &text)
{
    setWindowTitle(text);
    lblHeading->setText(text);
}

void CustomerDialog::fill(const CustomerInput &in)
{
    BusinessName->setText(in.BusinessName);
    Firstname->setText(in.Firstname);
    Surname->setText(in.Surname);
    Reference->setText(in.Reference);
    Address1->setText(in.Address1);
    Address2->setText(in.Address2);
    Address3->setText(in.Address3);
    County->setText(in.County);
    Postcode->setText(in.Postcode);
    Telephone->setText(in.Telephone);
    FAX->setText(in.FAX);
    Mobile->setText(in.Mobile);
    Email->setText(in.Email);
    Comments->setPlainText(in.Comments);
}

void CustomerDialog::startAdding()
{
    currentMode = CustomerWindowMode::Adding;
    fill(CustomerInput());
    setTitle(QStringLiteral("ADDING CUSTOMER DETAILS"));
}

void CustomerDialog::startEditing(const CustomerInput &input)
{
    currentMode = CustomerWindowMode::Editing;
    fill(input);
    setTitle(QStringLiteral("EDITING CUSTOMER DETAILS"));
}

CustomerInput CustomerDialog::input() const
{
    CustomerInput in;
    in.BusinessName = BusinessName->text();
    in.Firstname = Firstname->text();
    in.Surname = Surname->text();
    in.Reference = Reference->text();
    in.Address1 = Address1->text();
    in.Address2 = Address2->text();
    in.Address3 = Address3->text();
    in.County = County->text();
    in.Postcode = Postcode->text();
    in.Telephone = Telephone->text();
    in.FAX = FAX->text();
    in.Mobile = Mobile->text();
    in.Email = Email->text();
    in.Comments = Comments->toPlainText();
    return in;
}

void CustomerDialog::showVerdicts(const CustomerCheck &check)
{
    auto colour = [](FieldVerdict v) {
        switch (v) {
        case FieldVerdict::Failed:
            return failedColor();
        case FieldVerdict::Blank:
            return blankColor();
        case FieldVerdict::Passed:
            break;
        }
        return passedColor();
    };
    FormHelpers::setLabelColor(lblBusinessName, colour(check.businessName));
    FormHelpers::setLabelColor(lblFirstname, colour(check.firstname));
    FormHelpers::setLabelColor(lblSurname, colour(check.surname));
    FormHelpers::setLabelColor(lblPostcode, colour(check.postcode));
    FormHelpers::setLabelColor(lblEmail, colour(check.email));
}

void CustomerDialog::btnSaveNewCustomerClick()
{
    const CustomerInput typed = input();
    const CustomerCheck check = checkCustomer(typed);
    showVerdicts(check);
    if (!check.ok()) {
        Prompts::warning(customerCheckMessage(check.errors));
        return;
    }
    if (!Prompts::confirm(customerConfirmText(currentMode)))
        return;

    const CustomerStore::SaveResult saved =
        CustomerStore::save(*cm->customers(), *cm->bookingDefaults(), currentMode, typed);
    if (!saved.stored) {
        Prompts::error(saved.error);
        return;
    }
    if (!saved.defaultsError.isEmpty())
        Prompts::error(saved.defaultsError);
    if (!saved.relocated)
        Prompts::warning(CustomerStore::UnableToRelocate);
    accept();
}

void CustomerDialog::btnCancelClick()
{
    reject();
}

void CustomerDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    BusinessName->setFocus();
}

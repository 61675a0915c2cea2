/*
 * A modal name search: a name field with SEARCH and CANCEL buttons. SEARCH turns away blank text,
 * then has CustomerStore move the data module's customer table to the first customer whose name
 * begins with the text, and closes the dialog accepted. CANCEL closes it rejected. Both empty the
 * field first, because the page keeps one dialog created at start-up and opens it again and again.
 */
#include "customers/customersearchdialog.h"

#include "customers/caseedit.h"
#include "customers/customerstore.h"
#include "customers/formhelpers.h"
#include "data/datamodule.h"
#include "ui/buttons.h"
#include "ui/prompt.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CustomerSearchDialog::CustomerSearchDialog(DataModule *data, QWidget *parent)
    : QDialog(parent), cm(data)
{
    setObjectName(QStringLiteral("TformCustSearch"));
    setWindowTitle(QStringLiteral("NAME SEARCH"));
    setModal(true);

    eName = new CaseEdit(CaseEdit::Case::Upper, this);
    FormHelpers::name(eName, QStringLiteral("eName"),
                      QStringLiteral("enter the customer name\nor part thereof"));
    auto *instruction = new QLabel(
        QStringLiteral("Type the first letter(s) of the\ncustomer you wish to locate"), this);
    instruction->setObjectName(QStringLiteral("lblInstruction"));

    btnSearch = makeButton(QStringLiteral("SEARCH"), QStringLiteral("btnSearch"), QString(), this);
    // As the default button, SEARCH also runs when Enter is pressed in the name field.
    btnSearch->setDefault(true);
    btnCancel = makeButton(QStringLiteral("CANCEL"), QStringLiteral("btnCancel"), QString(), this);
    connect(btnSearch, &QPushButton::clicked, this, &CustomerSearchDialog::btnSearchClick);
    connect(btnCancel, &QPushButton::clicked, this, &CustomerSearchDialog::btnCancelClick);

    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(
        FormHelpers::fieldLabel(QStringLiteral("Name:"), eName, QStringLiteral("lblName"), this));
    nameRow->addWidget(eName);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSearch);
    buttons->addWidget(btnCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(
        FormHelpers::heading(QStringLiteral("NAME SEARCH"), QStringLiteral("lblHeading"), this));
    layout->addWidget(instruction);
    layout->addLayout(nameRow);
    layout->addLayout(buttons);
}

void CustomerSearchDialog::btnSearchClick()
{
    // A name of only spaces counts as blank here, but the text passed on at the search is the
    // untrimmed one.
    if (eName->text().trimmed().isEmpty()) {
        Prompts::error(CustomerStore::BlankSearch);
        eName->setFocus();
        return;
    }
    // The found/not found result is not used: the dialog is accepted either way. When no name
    // begins with the text, the page keeps its current customer.
    CustomerStore::locateByNamePrefix(*cm->customers(), eName->text());
    eName->clear();
    accept();
}

void CustomerSearchDialog::btnCancelClick()
{
    // Cleared on cancel too, so the next opening starts with an empty field.
    eName->clear();
    reject();
}

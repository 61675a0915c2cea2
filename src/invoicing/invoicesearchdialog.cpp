#include "invoicing/invoicesearchdialog.h"

#include "data/table.h"
#include "ui/buttons.h"
#include "ui/prompt.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

InvoiceSearchDialog::InvoiceSearchDialog(Table *table, QWidget *parent)
    : QDialog(parent), invoices(table)
{
    setObjectName(QStringLiteral("TFormSearchInvoice"));
    setWindowTitle(QStringLiteral("INVOICE SEARCH"));
    setModal(true);

    auto *choice = new QGroupBox(this);
    choice->setObjectName(QStringLiteral("rgSearchSelect"));
    choice->setToolTip(QStringLiteral("select invoice or bar code entry"));
    choice->setAccessibleName(QStringLiteral("select invoice or bar code entry"));
    rbNumber = new QRadioButton(QStringLiteral("INVOICE NUMBER"), choice);
    rbNumber->setObjectName(QStringLiteral("rbInvoiceNumber"));
    rbBarCode = new QRadioButton(QStringLiteral("BAR CODE ENTRY"), choice);
    rbBarCode->setObjectName(QStringLiteral("rbBarCode"));
    auto *group = new QButtonGroup(choice);
    group->addButton(rbNumber);
    group->addButton(rbBarCode);
    auto *choiceLayout = new QVBoxLayout(choice);
    choiceLayout->addWidget(rbNumber);
    choiceLayout->addWidget(rbBarCode);
    connect(rbNumber, &QRadioButton::toggled, this, &InvoiceSearchDialog::rgSearchSelectChange);

    edInvNumber = new QLineEdit(this);
    edInvNumber->setObjectName(QStringLiteral("edInvNumber"));
    edInvNumber->setToolTip(QStringLiteral("type the invoice number"));
    edInvNumber->setAccessibleName(QStringLiteral("INVOICE NUMBER"));
    edBarCode = new QLineEdit(this);
    edBarCode->setObjectName(QStringLiteral("edBarCode"));
    edBarCode->setToolTip(QStringLiteral("scan the barcode"));
    edBarCode->setAccessibleName(QStringLiteral("BAR CODE ENTRY"));

    btnUpdateInvoice =
        makeButton(QStringLiteral("SEARCH"), QStringLiteral("btnUpdateInvoice"), QString(), this);
    btnUpdateInvoice->setDefault(true);
    btnCancel = makeButton(QStringLiteral("CANCEL"), QStringLiteral("btnCancel"),
                           QStringLiteral("cancel the invoice search form"), this);
    connect(btnUpdateInvoice, &QPushButton::clicked, this,
            &InvoiceSearchDialog::btnUpdateInvoiceClick);
    connect(btnCancel, &QPushButton::clicked, this, &InvoiceSearchDialog::btnCancelClick);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnUpdateInvoice);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(choice);
    layout->addWidget(edInvNumber);
    layout->addWidget(edBarCode);
    layout->addLayout(buttons);
    reset();
}

void InvoiceSearchDialog::reset()
{
    {
        const QSignalBlocker blocker(rbNumber);
        rbNumber->setChecked(true);
    }
    edInvNumber->setText(QStringLiteral("0"));
    edInvNumber->show();
    edBarCode->clear();
    edBarCode->hide();
}

void InvoiceSearchDialog::showEvent(QShowEvent *event)
{
    reset();
    QDialog::showEvent(event);
    edInvNumber->setFocus();
}

void InvoiceSearchDialog::rgSearchSelectChange()
{
    const bool number = rbNumber->isChecked();
    edInvNumber->setVisible(number);
    edBarCode->setVisible(!number);
    (number ? edInvNumber : edBarCode)->setFocus();
}

void InvoiceSearchDialog::btnUpdateInvoiceClick()
{
    const bool number = rbNumber->isChecked();
    const QString wanted = (number ? edInvNumber : edBarCode)->text().trimmed();
    const QString field = number ? QStringLiteral("InvNumber") : QStringLiteral("InvBarCode");
    // The list's own order and filter: the first invoice it shows with
    // exactly this text.
    if (!invoices->isOpen() || !invoices->locate(field, wanted)) {
        Prompts::error(number ? QStringLiteral("No Invoice Data - Invoice Number Error")
                              : QStringLiteral("No Invoice Data - Bar Code Error"));
        return;
    }
    // The edit window opens modally on the found invoice; this window closes
    // once it has been closed.
    emit invoiceFound();
    accept();
}

void InvoiceSearchDialog::btnCancelClick()
{
    reset();
    reject();
}

/*
 * Finds one invoice in the invoice table by its number or its barcode and, when the table can move
 * onto it, emits invoiceFound() and closes. reset() puts the window back to number search with
 * "0". It runs when the window is built, each time it is shown and on CANCEL, so every search
 * starts the same. The radio button's toggled signal swaps which of the two boxes is visible.
 */
#include "invoicing/invoicesearchdialog.h"

#include "data/table.h"
#include "ui/prompt.h"
#include "ui_invoicesearchdialog.h"

InvoiceSearchDialog::InvoiceSearchDialog(Table *table, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::InvoiceSearchDialog>()), invoices(table)
{
    ui->setupUi(this);
    connect(ui->rbInvoiceNumber, &QRadioButton::toggled, this,
            &InvoiceSearchDialog::rgSearchSelectChange);
    connect(ui->btnUpdateInvoice, &QPushButton::clicked, this,
            &InvoiceSearchDialog::btnUpdateInvoiceClick);
    connect(ui->btnCancel, &QPushButton::clicked, this, &InvoiceSearchDialog::btnCancelClick);
    reset();
}

InvoiceSearchDialog::~InvoiceSearchDialog() = default;

void InvoiceSearchDialog::reset()
{
    {
        // The blocker keeps setChecked from running rgSearchSelectChange, which would move the
        // focus; reset() sets both boxes' visibility itself.
        const QSignalBlocker blocker(ui->rbInvoiceNumber);
        ui->rbInvoiceNumber->setChecked(true);
    }
    ui->edInvNumber->setText(QStringLiteral("0"));
    ui->edInvNumber->show();
    ui->edBarCode->clear();
    ui->edBarCode->hide();
}

void InvoiceSearchDialog::showEvent(QShowEvent *event)
{
    // reset() runs before the focus is set, so the focus lands on the number box that reset() has
    // just made visible.
    reset();
    QDialog::showEvent(event);
    ui->edInvNumber->setFocus();
}

void InvoiceSearchDialog::rgSearchSelectChange()
{
    const bool number = ui->rbInvoiceNumber->isChecked();
    ui->edInvNumber->setVisible(number);
    ui->edBarCode->setVisible(!number);
    (number ? ui->edInvNumber : ui->edBarCode)->setFocus();
}

void InvoiceSearchDialog::btnUpdateInvoiceClick()
{
    const bool number = ui->rbInvoiceNumber->isChecked();
    // Trimmed, so " 12 " looks for "12"; only the box of the checked choice is read.
    const QString wanted = (number ? ui->edInvNumber : ui->edBarCode)->text().trimmed();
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

/*
 * Edits the invoicing settings record through InvoiceSettings. showSettings() opens the settings
 * table if needed, fills the boxes with load() and shows the window modally. UPDATE checks the
 * next number, gathers the boxes with input() and stores them with save() before closing. The long
 * terms box can be loaded from a file, saved to one, cleared, or previewed as the terms document
 * alongside the stored business details. An event filter on the number and payee boxes repeats the
 * whole-number check whenever either box loses the focus.
 */
#include "invoicing/invoicesettingsdialog.h"

#include "data/datamodule.h"
#include "documents/creditnotedocument.h"
#include "invoicing/documentbuilder.h"
#include "invoicing/invoicenumbering.h"
#include "report/reportpreview.h"
#include "settings/settingsstore.h"
#include "ui/prompt.h"
#include "ui_invoicesettingsdialog.h"

#include <QEvent>

namespace {
FileRequest termsFileRequest(const QString &title, const QString &directory, const QString &filter)
{
    // The start directory is trimmed of spaces before the file dialog gets it.
    return {title, directory.trimmed(), filter, QString()};
}
} // namespace

InvoiceSettingsDialog::InvoiceSettingsDialog(DataModule *data, const QString &startDirectory,
                                             QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::InvoiceSettingsDialog>()), cm(data),
      startDir(startDirectory)
{
    ui->setupUi(this);
    // Designer files keep only "\n" in texts: the hints and the note carry "\r\n".
    ui->dbeInvoiceTerms->setToolTip(
        QStringLiteral("enter the number of days\r\nfor the customer to pay"));
    ui->dbeInvoiceTerms2->setToolTip(
        QStringLiteral("enter the number of days\r\nfor the customer to pay\r\nafter receiving the "
                       "overdue\r\ninvoice"));
    ui->dbeInvoiceSaved->setToolTip(
        QStringLiteral("enter the invoice number\r\nto start invoicing from"));
    ui->dbePayee->setToolTip(
        QStringLiteral("enter the payee name for\r\ncheques and other methods"));
    ui->lblTermsNote->setText(
        QStringLiteral("By Law this has a 30 day minimum if it is not\r\nset by the seller. It "
                       "is recommended that the \r\nlowest number of days is restricted to 10."));
    connect(ui->btnloadbody, &QPushButton::clicked, this, &InvoiceSettingsDialog::btnloadbodyClick);
    connect(ui->btnsavebody, &QPushButton::clicked, this, &InvoiceSettingsDialog::btnsavebodyClick);
    connect(ui->btnclear, &QPushButton::clicked, this, &InvoiceSettingsDialog::btnclearClick);
    connect(ui->btnprintterms, &QPushButton::clicked, this,
            &InvoiceSettingsDialog::btnprinttermsClick);
    connect(ui->btnUpdate, &QPushButton::clicked, this, &InvoiceSettingsDialog::btnUpdateClick);
    // CANCEL only rejects: nothing was written to the table, so there is nothing to undo.
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    ui->dbeInvoiceSaved->installEventFilter(this);
    ui->dbePayee->installEventFilter(this);
}

InvoiceSettingsDialog::~InvoiceSettingsDialog() = default;

int InvoiceSettingsDialog::showSettings()
{
    Table *settings = cm->settings();
    // Opened here so load() can read the record; a table that still is not open makes load() give
    // the defaults.
    if (!settings->isOpen())
        settings->open();
    fill(InvoiceSettings::load(*settings));
    ui->dbeInvoiceTerms->setFocus();
    return Prompts::showModal(this);
}

void InvoiceSettingsDialog::fill(const InvoiceSettingsInput &in)
{
    ui->dbeInvoiceTerms->setValue(in.paymentTerm);
    ui->dbeInvoiceTerms2->setValue(in.overdueTerm);
    ui->dbreTermsLong->setHtml(in.termsLong);
    ui->dbreTermsShort->setHtml(in.termsShort);
    ui->dbeInvoiceSaved->setText(in.nextNumber);
    ui->dbePayee->setText(in.payee);
}

InvoiceSettingsInput InvoiceSettingsDialog::input() const
{
    InvoiceSettingsInput in;
    in.paymentTerm = ui->dbeInvoiceTerms->value();
    in.overdueTerm = ui->dbeInvoiceTerms2->value();
    in.termsLong = ui->dbreTermsLong->toHtml();
    in.termsShort = ui->dbreTermsShort->toHtml();
    in.nextNumber = ui->dbeInvoiceSaved->text();
    in.payee = ui->dbePayee->text();
    return in;
}

void InvoiceSettingsDialog::btnloadbodyClick()
{
    const QString path = Prompts::current().openFileName(termsFileRequest(
        QStringLiteral("Select Text File"), startDir, InvoiceSettings::termsOpenFilter()));
    if (path.isEmpty())
        return;
    QString text;
    bool rich = false;
    const Outcome loaded = InvoiceSettings::loadTermsFile(path, &text, &rich);
    if (!loaded) {
        Prompts::error(loaded.message());
        return;
    }
    // Cleared first, then filled with setHtml or setPlainText as the loader reported, so plain
    // text holding "<" is not read as markup.
    ui->dbreTermsLong->clear();
    if (rich)
        ui->dbreTermsLong->setHtml(text);
    else
        ui->dbreTermsLong->setPlainText(text);
}

void InvoiceSettingsDialog::btnsavebodyClick()
{
    // termsSavePath adds ".html" to a name without a suffix and passes an empty name through, so
    // the early return below catches the case where no name was chosen.
    const QString path =
        InvoiceSettings::termsSavePath(Prompts::current().saveFileName(termsFileRequest(
            QStringLiteral("Save Text File"), startDir, InvoiceSettings::termsSaveFilter())));
    if (path.isEmpty())
        return;
    const Outcome saved = InvoiceSettings::saveTermsFile(path, ui->dbreTermsLong->toHtml());
    if (!saved)
        Prompts::error(saved.message());
}

void InvoiceSettingsDialog::btnclearClick()
{
    ui->dbreTermsLong->clear();
}

void InvoiceSettingsDialog::btnprinttermsClick()
{
    BusinessDetails business =
        DocumentBuilder::businessDetails(SettingsStore(cm->settings()).read());
    // The box's current text, not the stored one, goes into the preview, so unsaved edits can be
    // printed.
    business.termsLong = ui->dbreTermsLong->toHtml();
    ReportPreview::show(prepareReport(TermsDocument().layout(business)), this);
}

void InvoiceSettingsDialog::btnUpdateClick()
{
    // The number check runs first and shows its own message, so save() is only reached with a
    // whole number, which it checks again itself.
    if (!dbeInvoiceSavedExit())
        return;
    const Outcome saved = InvoiceSettings::save(*cm->settings(), input());
    if (!saved) {
        Prompts::error(saved.message());
        return;
    }
    accept();
}

bool InvoiceSettingsDialog::dbeInvoiceSavedExit()
{
    if (InvoiceNumbering::wholeNumber(ui->dbeInvoiceSaved->text()))
        return true;
    checking = true; // the message box takes the focus: no second check
    Prompts::error(InvoiceSettings::invalidNumberMessage());
    checking = false;
    // The focus goes back to the number box after the message, so the entry is corrected before
    // moving on.
    ui->dbeInvoiceSaved->setFocus();
    return false;
}

bool InvoiceSettingsDialog::eventFilter(QObject *watched, QEvent *event)
{
    // isVisible() skips focus losses while the window is hidden or closing.
    if (event->type() == QEvent::FocusOut && !checking && isVisible() &&
        (watched == ui->dbeInvoiceSaved || watched == ui->dbePayee))
        dbeInvoiceSavedExit();
    // The base class still decides on the event; the check above only pulls the focus back when
    // the number is bad.
    return QDialog::eventFilter(watched, event);
}

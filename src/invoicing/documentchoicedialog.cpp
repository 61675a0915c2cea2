/*
 * Shows a modal choice between an invoice and its credit note, and opens the chosen stored PDF.
 * view first checks that the invoices table has a current record. It lets the status switches
 * decide the document when they can and asks through choose only when they cannot. It then builds
 * the file path from the invoice number and hands it to the desktop. choose sets the preset radio
 * button before each showing, so an earlier answer never carries over.
 */
#include "invoicing/documentchoicedialog.h"

#include "data/datamodule.h"
#include "documents/documentfiles.h"
#include "ui/prompt.h"
#include "ui_documentchoicedialog.h"

#include <QFileInfo>
#include <QUrl>

using DocumentViewing::Document;

DocumentChoiceDialog::DocumentChoiceDialog(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::DocumentChoiceDialog>())
{
    ui->setupUi(this);
    // Form files keep no carriage return: the text whose line breaks are
    // CR LF is given here.
    ui->lblText->setText(QStringLiteral("Choose the option below to select the PDF\r\nversion of "
                                        "the INVOICE or CREDIT NOTE\r\n"));
    // OK and CANCEL end the modal loop that choose starts through Prompts::showModal.
    connect(ui->btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

DocumentChoiceDialog::~DocumentChoiceDialog() = default;

void DocumentChoiceDialog::setHeading(const QString &text)
{
    ui->lblHeading->setText(text);
    setWindowTitle(text);
}

void DocumentChoiceDialog::setOkHint(const QString &hint)
{
    ui->btnOK->setToolTip(hint);
}

std::optional<Document> DocumentChoiceDialog::choose(Document preset)
{
    (preset == Document::CreditNote ? ui->rbCreditNote : ui->rbInvoice)->setChecked(true);
    if (Prompts::showModal(this) != QDialog::Accepted)
        return std::nullopt;
    // Anything other than the credit-note button being checked counts as the invoice.
    return ui->rbCreditNote->isChecked() ? Document::CreditNote : Document::Invoice;
}

void DocumentChoiceDialog::view(DataModule *data, const std::array<bool, 8> &switches,
                                const QString &startDirectory)
{
    Table *invoices = data->invoices();
    if (!invoices->isOpen() || invoices->isEmpty()) {
        Prompts::error(DocumentViewing::noFilesMessage());
        return;
    }
    setHeading(QStringLiteral("VIEWING OPTIONS"));
    auto document = DocumentViewing::decided(switches);
    if (!document) {
        document = choose(Document::Invoice);
        if (!document)
            return;
    }
    const QString number = invoices->field(QStringLiteral("InvNumber")).toString();
    QString path;
    const Outcome named = *document == Document::CreditNote
                              ? DocumentFiles::creditNotePath(startDirectory, number, &path)
                              : DocumentFiles::invoicePath(startDirectory, number, &path);
    // A number no file can carry, a missing path or a path that is not a regular file all give the
    // same not-found message.
    if (!named.ok() || !QFileInfo(path).isFile()) {
        Prompts::error(DocumentViewing::notFoundMessage(*document));
        return;
    }
    if (!Prompts::current().openUrl(QUrl::fromLocalFile(path)))
        Prompts::error(DocumentViewing::displayErrorMessage());
}

#include "invoicing/documentchoicedialog.h"

#include "data/datamodule.h"
#include "documents/documentfiles.h"
#include "ui/prompt.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>
#include <QVBoxLayout>

using DocumentViewing::Document;

DocumentChoiceDialog::DocumentChoiceDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormViewOptions"));
    setWindowTitle(QStringLiteral("VIEWING OPTIONS"));
    heading = new QLabel(QStringLiteral("VIEWING OPTIONS"), this);
    heading->setObjectName(QStringLiteral("lblHeading"));
    auto *text = new QLabel(
        QStringLiteral("Choose the option below to select the PDF\r\nversion of the INVOICE or "
                       "CREDIT NOTE\r\n"),
        this);
    text->setObjectName(QStringLiteral("lblText"));
    invoice = new QRadioButton(QStringLiteral("INVOICE"), this);
    invoice->setObjectName(QStringLiteral("rbInvoice"));
    creditNote = new QRadioButton(QStringLiteral("CREDIT NOTE"), this);
    creditNote->setObjectName(QStringLiteral("rbCreditNote"));
    ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    auto *cancel = new QPushButton(QStringLiteral("CANCEL"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(text);
    layout->addWidget(invoice);
    layout->addWidget(creditNote);
    layout->addLayout(buttons);
}

void DocumentChoiceDialog::setHeading(const QString &text)
{
    heading->setText(text);
    setWindowTitle(text);
}

void DocumentChoiceDialog::setOkHint(const QString &hint)
{
    ok->setToolTip(hint);
}

std::optional<Document> DocumentChoiceDialog::choose(Document preset)
{
    (preset == Document::CreditNote ? creditNote : invoice)->setChecked(true);
    if (Prompts::showModal(this) != QDialog::Accepted)
        return std::nullopt;
    return creditNote->isChecked() ? Document::CreditNote : Document::Invoice;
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
    if (!named.ok() || !QFileInfo(path).isFile()) {
        Prompts::error(DocumentViewing::notFoundMessage(*document));
        return;
    }
    if (!Prompts::current().openUrl(QUrl::fromLocalFile(path)))
        Prompts::error(DocumentViewing::displayErrorMessage());
}

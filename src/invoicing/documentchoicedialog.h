#pragma once

#include "documents/documentviewing.h"

#include <QDialog>

#include <array>
#include <memory>

class DataModule;

namespace Ui {
class DocumentChoiceDialog;
}

// The options window that asks for the invoice or the credit note
// ("VIEWING OPTIONS" for "&VIEW"; the e-mail window sets its own heading).
class DocumentChoiceDialog : public QDialog
{
    Q_OBJECT
public:
    explicit DocumentChoiceDialog(QWidget *parent = nullptr);
    ~DocumentChoiceDialog() override;

    void setHeading(const QString &heading);
    void setOkHint(const QString &hint);
    // Asks modally with the given default; nullopt on CANCEL.
    std::optional<DocumentViewing::Document> choose(DocumentViewing::Document preset);

    // "&VIEW" on the invoice list: opens the stored document of the invoices
    // table's current record in the desktop's PDF application.
    void view(DataModule *data, const std::array<bool, 8> &switches, const QString &startDirectory);

private:
    std::unique_ptr<Ui::DocumentChoiceDialog> ui;
};

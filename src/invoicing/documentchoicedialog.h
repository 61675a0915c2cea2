#pragma once

#include "documents/documentviewing.h"

#include <QDialog>

#include <array>

class DataModule;
class QLabel;
class QPushButton;
class QRadioButton;

// The options window that asks for the invoice or the credit note
// ("VIEWING OPTIONS" for "&VIEW"; the e-mail window sets its own heading).
class DocumentChoiceDialog : public QDialog
{
    Q_OBJECT
public:
    explicit DocumentChoiceDialog(QWidget *parent = nullptr);

    void setHeading(const QString &heading);
    void setOkHint(const QString &hint);
    // Asks modally with the given default; nullopt on CANCEL.
    std::optional<DocumentViewing::Document> choose(DocumentViewing::Document preset);

    // "&VIEW" on the invoice list: opens the stored document of the invoices
    // table's current record in the desktop's PDF application.
    void view(DataModule *data, const std::array<bool, 8> &switches, const QString &startDirectory);

private:
    QLabel *heading = nullptr;
    QRadioButton *invoice = nullptr;
    QRadioButton *creditNote = nullptr;
    QPushButton *ok = nullptr;
};

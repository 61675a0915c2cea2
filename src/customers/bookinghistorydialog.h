#pragma once

#include <QDialog>

class NamedQuery;
class QLabel;
class QPushButton;
class QTableView;
class RecordListModel;
class DataModule;

// The booking history of one customer: the invoiced events, newest invoice
// first. The data module's query is open only while the window is shown.
class BookingHistoryDialog : public QDialog
{
    Q_OBJECT
public:
    explicit BookingHistoryDialog(DataModule *data, QWidget *parent = nullptr);

    // Binds the customer's number to the query and opens it; the grid shows its rows.
    // False, with the store's message, when the query cannot be opened.
    bool prepareFor(qint64 customer, const QString &businessName, QString *error = nullptr);

    void btnCloseClick();

    // The column titles and the event fields they show, in order.
    static const QList<QPair<QString, QString>> &columns();

    void done(int result) override;

private:
    DataModule *cm;
    RecordListModel *model = nullptr;
    QLabel *lblCustomer = nullptr;
    QTableView *grid = nullptr;
    QPushButton *btnClose = nullptr;
};

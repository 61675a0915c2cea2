#pragma once

#include <QWidget>

struct AppWindows;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class DataModule;

// The content of the "  Customer Details  " page: the current customer shown
// read-only, the navigator, and the buttons to the booking history, booking
// defaults and extra e-mail addresses. The page's EXIT button and its tab
// belong to the main window.
//
// The windows it opens are created once at start-up elsewhere; the page reads
// them from the set of start-up windows it is given.
class CustomerPage : public QWidget
{
    Q_OBJECT
public:
    explicit CustomerPage(DataModule *data, QWidget *parent = nullptr);

    void setWindows(const AppWindows *startupWindows) { windows = startupWindows; }

    // The hidden customer key: the number of the current customer. The data
    // module's customer filters follow the same record of the customer table.
    QString custnumb() const;

    // Run after the main window has entered the page.
    void pageEntered();

    void btnCustFirstClick();
    void btnCustPriorClick();
    void btnCustNextClick();
    void btnCustLastClick();
    void btnCustInsertClick();
    void btnCustEditClick();
    void btnCustDeleteClick();
    void btnCustFindClick();
    void btnBookingsClick();
    void btnCustExtrasClick();
    void btnCustEmailsClick();

private:
    void build();
    void showCurrent();
    void showComments(const QString &text);
    void showMoreComments();

    DataModule *cm;
    const AppWindows *windows = nullptr;
    QLineEdit *custnumbEdit = nullptr;
    QList<QPair<QString, QLabel *>> shown; // field, label showing it
    QPlainTextEdit *dbComments = nullptr;
    // The current customer's comments; the memo holds them up to commentsShown
    // and takes the next part when it is scrolled to its end.
    QString comments;
    qsizetype commentsShown = 0;
    QPushButton *btnCustFirst = nullptr;
    QPushButton *btnCustPrior = nullptr;
    QPushButton *btnCustNext = nullptr;
    QPushButton *btnCustLast = nullptr;
    QPushButton *btnCustInsert = nullptr;
    QPushButton *btnCustEdit = nullptr;
    QPushButton *btnCustDelete = nullptr;
    QPushButton *btnCustFind = nullptr;
    QPushButton *btnBookings = nullptr;
    QPushButton *btnCustExtras = nullptr;
    QPushButton *btnCustEmails = nullptr;
};

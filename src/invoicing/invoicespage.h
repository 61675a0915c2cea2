#pragma once

#include "common/money.h"
#include "ui/appwindows.h"

#include <QPointer>
#include <QWidget>

#include <array>

class DataModule;
class LabelBackend;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class RecordListModel;
class SessionState;

// The content of the "  Invoices Editor  " page: the NON INVOICED EVENTS
// sub-page with the events not invoiced yet, and the INVOICED EVENTS sub-page
// with the invoice list, its status filters, the unpaid value, the current
// invoice's customer and venue, and the buttons that act on the current
// invoice. The page's EXIT button and its tab belong to the main window.
//
// Each button that opens another window emits a request. Given the start-up
// windows, the page answers its requests by opening them (creation, editing,
// deletion, late payments, credit notes, settings, search, viewing and
// e-mailing) and connects to itself what they report, so that the lists
// follow every change; without them nothing opens. Its connections go with
// the page, and so does the invoice list's filter.
class InvoicesPage : public QWidget
{
    Q_OBJECT
public:
    InvoicesPage(DataModule *data, SessionState *session, QWidget *parent = nullptr);
    ~InvoicesPage() override;

    // The windows created at start-up; those joining the set later are
    // connected as they join.
    void setWindows(const AppWindows *startupWindows);
    // The label back end made at start-up, for "&LABEL PRINT"; owned by the
    // caller, which keeps it while the page lives.
    void setLabelBackend(LabelBackend *backend) { labels = backend; }

    // "&INVOICES EDITOR": opens the invoices table, the not-invoiced list in
    // ascending order, resets the filter and puts NON INVOICED EVENTS in front.
    void pageOpening();

    // The unpaid value (edInvValue) and the legend of the filter in force.
    Money unpaidValue() const { return unpaid; }
    QString shownLegend() const;

    // The order switches of the not-invoiced list.
    void noninvoiceDate1On();
    void noninvoiceDate1Off();
    void noninvoicedate2On();
    void noninvoicedate2Off();
    void btnSelectNonInvoiceClick();

    // The status switches by their flag number (1 "UNPAID", 2 "OVERDUE",
    // 3 "FINAL", 4 "UNDEL", 5 "7 DAYS", 6 "LATE", 7 "CREDIT").
    void statusSwitchOn(int flag);
    void statusSwitchOff(int flag);
    void btnFilterOffClick();
    void btnSearchClick();

    // The reaction to a new current invoice or a changed field of it; runs
    // only while the page shows its list (SessionState::invoicesPageOpen).
    void dsInvoicesDataChange();

public slots:
    // "&LABEL PRINT" is usable only with a ready label printer.
    void setLabelPrintAvailable(bool available);
    // Reopens the not-invoiced list in its current order; CREATE INVOICE and
    // the list are enabled when it has rows.
    void refreshUninvoiced();
    // Re-reads the invoice list after another window changed, added or
    // deleted invoices, keeping the current invoice when it still shows, then
    // runs the current-invoice reaction.
    void refreshInvoices();
    // As refreshInvoices, then makes the invoice with the key (InvID) current
    // when the list shows it: a window that stored an invoice hands on its key.
    void showInvoice(qint64 id);
    // With the UNPAID filter on, adds up the unpaid value again.
    void recomputeUnpaid();

signals:
    void createInvoiceRequested(const QString &barcode);
    void editInvoiceRequested();
    void deleteInvoiceRequested();
    void manageLatePaymentRequested();
    void creditNoteRequested();
    void settingsRequested();
    void viewRequested();
    void labelPrintRequested();
    void emailRequested();
    void currentInvoicePaidChanged(bool paid);

private:
    // The start-up windows (invoicespagewindows.cpp).
    void connectWindows();
    template <class Window, class Signal> void followChanges(Window *window, Signal changed);
    void openCreateInvoice(const QString &barcode);
    void openInvoiceEdit();
    void openInvoiceDelete();
    void openLatePayment();
    void openCreditNote();
    void openSettings();
    void viewDocument();
    void emailInvoice();
    void printLabel();

    QWidget *buildUninvoicedPage();
    QWidget *buildInvoicedPage();
    QWidget *buildButtons();
    QWidget *buildFilters();

    void reopenUninvoiced(bool descending);
    bool uninvoicedHasRows() const;
    void setOrderControlsEnabled(bool enabled, bool withSwitches);
    void setFilterOff();
    void switchesOff(int except);
    void showManage(bool manage);
    void clearUnpaid();
    void showUnpaid(Money value);
    void showLegend(int flag);
    void showCustomer();
    int overdueTerm() const;
    int activeFlag() const;

    DataModule *cm;
    SessionState *session;
    QPointer<const AppWindows> windows;
    WiredWindows wired;
    LabelBackend *labels = nullptr;
    Money unpaid;

    QTabWidget *subPages = nullptr;
    RecordListModel *uninvoicedModel = nullptr;
    RecordListModel *invoiceModel = nullptr;
    QTableView *gridinvoice1 = nullptr;
    QTableView *gridinvoice2 = nullptr;
    QCheckBox *noninvoiceDate1 = nullptr;
    QCheckBox *noninvoicedate2 = nullptr;
    QPushButton *btnSelectNonInvoice = nullptr;

    QLabel *lblCustomerName = nullptr;
    QLabel *lblVenue = nullptr;
    std::array<QLabel *, 8> legends{};
    QLineEdit *edInvValue = nullptr;
    QLabel *lblInvValue = nullptr;
    std::array<QCheckBox *, 8> statusSwitches{}; // by flag number; [0] unused

    QPushButton *btnSettings = nullptr;
    QPushButton *btnSearch = nullptr;
    QPushButton *btnUpdate = nullptr;
    QPushButton *btnManage = nullptr;
    QPushButton *btnDelete = nullptr;
    QPushButton *btnCredit = nullptr;
    QPushButton *btnView = nullptr;
    QPushButton *btnLabelPrint = nullptr;
    QPushButton *btnEmail = nullptr;
    QPushButton *btnFilterOff = nullptr;
};

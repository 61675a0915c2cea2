/*
 * Runs the invoices page: the not-invoiced events list with its two order switches, and the
 * invoice list with seven status switches of which at most one is on. The switches are mirrored in
 * SessionState::invoiceStatusSwitches, where slot 0 stands for no filter. The filter provider set
 * in the constructor reads the active flag at each filtering, together with the current time and
 * the overdue term. pageOpening() sets invoicesPageOpen, and until then the current-invoice
 * reaction does nothing. After that, every scroll or field change of the invoice table updates the
 * customer, venue and buttons.
 */
#include "invoicing/invoicespage.h"

#include "data/clock.h"
#include "data/datamodule.h"
#include "data/sessionstate.h"
#include "invoicing/invoicelistqueries.h"
#include "invoicing/invoicesearchdialog.h"
#include "invoicing/invoicestore.h"
#include "records/invoicerecord.h"
#include "settings/settingsstore.h"
#include "ui/appwindows.h"
#include "ui/prompt.h"
#include "ui/valuelabel.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// Status switches that need steps beyond the filter: LATE swaps UPDATE and MANAGE, UNPAID shows
// the unpaid total, CREDIT is enabled again on each opening.
constexpr int LateFlag = 6;
constexpr int UnpaidFlag = 1;
constexpr int CreditFlag = 7;
} // namespace

InvoicesPage::InvoicesPage(DataModule *data, SessionState *state, QWidget *parent)
    : QWidget(parent), cm(data), session(state)
{
    setObjectName(QStringLiteral("InvoicesPage"));
    subPages = new QTabWidget(this);
    subPages->setObjectName(QStringLiteral("pgInvoices"));
    subPages->addTab(buildUninvoicedPage(), QStringLiteral("  NON INVOICED EVENTS  "));
    subPages->addTab(buildInvoicedPage(), QStringLiteral("  INVOICED EVENTS  "));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(subPages);

    // The invoice list's record filter: the status test of the switch that is
    // on, with "now" and the overdue term taken at each filtering.
    cm->invoices()->setFilterProvider([this]() -> SqlFilter {
        const auto status = InvoiceListQueries::statusAt(activeFlag());
        if (!status)
            return {};
        return InvoiceListQueries::statusFilter(*status, Clock::now(), overdueTerm());
    });
    // A move to another invoice and an edit of the current one both run the same reaction.
    connect(cm->invoices(), &Table::afterScroll, this, &InvoicesPage::dsInvoicesDataChange);
    connect(cm->invoices(), &Table::fieldChanged, this, &InvoicesPage::dsInvoicesDataChange);
    showLegend(0);
}

void InvoicesPage::pageOpening()
{
    Table *invoices = cm->invoices();
    // Each opening starts with no filter; the rows are read once, when first
    // shown.
    if (invoices->filtered())
        invoices->setFiltered(false);
    // The switches go off with their signals blocked, so the session flags are set to match by
    // hand.
    switchesOff(0);
    session->invoiceStatusSwitches.fill(false);
    session->invoiceStatusSwitches[0] = true;
    clearUnpaid();
    showLegend(0);
    session->invoicesPageOpen = true;
    if (!invoices->isOpen())
        invoices->open();

    {
        // Blocked, so setting the order switches emits no toggled signal; the list is reopened
        // once, just below.
        const QSignalBlocker ascending(noninvoiceDate1);
        const QSignalBlocker descending(noninvoicedate2);
        noninvoiceDate1->setChecked(true);
        noninvoicedate2->setChecked(false);
    }
    noninvoiceDate1->setEnabled(true);
    noninvoicedate2->setEnabled(true);
    // Reopened ascending to match the switches just set; an empty list disables CREATE INVOICE,
    // the grid and both switches.
    reopenUninvoiced(false);
    setOrderControlsEnabled(uninvoicedHasRows(), true);

    btnCredit->setEnabled(true);
    statusSwitches[CreditFlag]->setEnabled(true);
    subPages->setCurrentIndex(0);
    // Run directly, now that invoicesPageOpen is set, so the customer and buttons show the current
    // invoice without waiting for a move.
    dsInvoicesDataChange();
}

QString InvoicesPage::shownLegend() const
{
    // The first legend not hidden is taken, which is the one showLegend() left visible; when all
    // are hidden the result is empty.
    for (QLabel *legend : legends)
        if (!legend->isHidden())
            return legend->text();
    return {};
}

// The not-invoiced list ---------------------------------------------------

void InvoicesPage::reopenUninvoiced(bool descending)
{
    NamedQuery *q = cm->uninvoicedEvents();
    // Both the SQL and its store form depend on the order, so both are replaced before open().
    q->setSqlLines(InvoiceListQueries::uninvoicedLines(descending));
    q->setStoreForm(InvoiceListQueries::uninvoicedStoreForm(descending));
    if (!q->open())
        Prompts::error(q->lastError());
}

bool InvoicesPage::uninvoicedHasRows() const
{
    return cm->uninvoicedEvents()->isOpen() && !cm->uninvoicedEvents()->isEmpty();
}

void InvoicesPage::setOrderControlsEnabled(bool enabled, bool withSwitches)
{
    btnSelectNonInvoice->setEnabled(enabled);
    gridinvoice1->setEnabled(enabled);
    if (withSwitches) {
        noninvoiceDate1->setEnabled(enabled);
        noninvoicedate2->setEnabled(enabled);
    }
}

void InvoicesPage::noninvoiceDate1On()
{
    noninvoicedate2->setChecked(false);
    reopenUninvoiced(false);
    setOrderControlsEnabled(uninvoicedHasRows(), false);
}

void InvoicesPage::noninvoicedate2On()
{
    noninvoiceDate1->setChecked(false);
    reopenUninvoiced(true);
    // An empty list disables both switches too, until the page is opened again.
    setOrderControlsEnabled(uninvoicedHasRows(), true);
}

void InvoicesPage::noninvoiceDate1Off()
{
    noninvoicedate2->setChecked(true);
}

void InvoicesPage::noninvoicedate2Off()
{
    noninvoiceDate1->setChecked(true);
}

void InvoicesPage::refreshUninvoiced()
{
    reopenUninvoiced(noninvoicedate2->isChecked());
    setOrderControlsEnabled(uninvoicedHasRows(), false);
}

void InvoicesPage::btnSelectNonInvoiceClick()
{
    NamedQuery *q = cm->uninvoicedEvents();
    if (!q->isOpen() || q->isEmpty() || q->recNo() < 0)
        return;
    emit createInvoiceRequested(q->field(QStringLiteral("invoicebarcode")).toString());
}

// The status switches -------------------------------------------------------

int InvoicesPage::activeFlag() const
{
    // Starts at 1, so the first switch that is on wins; 0 is returned only when every flag from 1
    // up is false.
    for (int flag = 1; flag < int(session->invoiceStatusSwitches.size()); ++flag)
        if (session->invoiceStatusSwitches[flag])
            return flag;
    return 0;
}

int InvoicesPage::overdueTerm() const
{
    return SettingsStore(cm->settings()).read().invoiceTerms2;
}

// Sets every switch off but one, each with what its own switching off does
// beyond the filter and the flags.
void InvoicesPage::switchesOff(int except)
{
    // Signals are blocked while each switch goes off, so LATE's extra step, putting UPDATE back in
    // place of MANAGE, is done here by hand.
    for (int flag = 1; flag < int(statusSwitches.size()); ++flag) {
        QCheckBox *sw = statusSwitches[flag];
        if (flag == except || !sw->isChecked())
            continue;
        const QSignalBlocker blocker(sw);
        sw->setChecked(false);
        if (flag == LateFlag)
            showManage(false);
    }
}

void InvoicesPage::statusSwitchOn(int flag)
{
    switchesOff(flag);
    session->invoiceStatusSwitches.fill(false);
    session->invoiceStatusSwitches[flag] = true;
    clearUnpaid();
    // The filter goes straight from the old status to the new one: the rows
    // are read once, under the new filter.
    Table *invoices = cm->invoices();
    if (invoices->filtered())
        invoices->refilter();
    else
        invoices->setFiltered(true);
    // Comes after clearUnpaid and after the session flag is set, which recomputeUnpaid checks, so
    // the new total is not wiped.
    if (flag == UnpaidFlag)
        recomputeUnpaid();
    showLegend(flag);
}

void InvoicesPage::statusSwitchOff(int flag)
{
    // Only this flag is cleared and slot 0 set, because statusSwitchOn has already turned every
    // other switch off.
    setFilterOff();
    session->invoiceStatusSwitches[flag] = false;
    session->invoiceStatusSwitches[0] = true;
    clearUnpaid();
    showLegend(0);
    if (flag == LateFlag)
        showManage(false);
}

void InvoicesPage::btnFilterOffClick()
{
    switchesOff(0);
    setFilterOff();
    session->invoiceStatusSwitches.fill(false);
    session->invoiceStatusSwitches[0] = true;
    clearUnpaid();
    showLegend(0);
}

void InvoicesPage::setFilterOff()
{
    if (cm->invoices()->filtered())
        cm->invoices()->setFiltered(false);
}

void InvoicesPage::recomputeUnpaid()
{
    // Does nothing unless UNPAID is on; otherwise the sum is queried from the database, not taken
    // from the list's rows.
    if (!session->invoiceStatusSwitches[UnpaidFlag])
        return;
    QString error;
    // Summed under its own Unpaid filter with an overdue term of 0, apart from the filter the list
    // uses.
    const auto total = InvoiceListQueries::costTotal(
        cm->database(),
        InvoiceListQueries::statusFilter(InvoiceRules::Status::Unpaid, Clock::now(), 0), &error);
    if (!total) {
        Prompts::error(error);
        return;
    }
    showUnpaid(*total);
}

void InvoicesPage::clearUnpaid()
{
    // The default Money goes into the edit box as its plain string, and the label gets empty text.
    unpaid = Money();
    edInvValue->setText(unpaid.toPlainString());
    ValueLabels::show(lblInvValue, QString());
}

void InvoicesPage::showUnpaid(Money value)
{
    unpaid = value;
    edInvValue->setText(value.toPlainString());
    // The label shows formatted(12) while the edit box keeps the plain form.
    ValueLabels::show(lblInvValue, value.formatted(12));
}

void InvoicesPage::showLegend(int flag)
{
    for (int i = 0; i < int(legends.size()); ++i)
        legends[i]->setVisible(i == flag);
}

// The current invoice ---------------------------------------------------------

void InvoicesPage::showManage(bool manage)
{
    btnUpdate->setVisible(!manage);
    btnManage->setVisible(manage);
}

void InvoicesPage::showCustomer()
{
    const QVariant customer = cm->invoices()->field(QStringLiteral("InvCustomerUnique"));
    // A null InvCustomerUnique skips the query; like a customer that is not found, it hides both
    // labels.
    const auto found = customer.isNull() ? std::nullopt
                                         : InvoiceListQueries::customerVenue(cm->database(),
                                                                             customer.toLongLong());
    lblCustomerName->setVisible(found.has_value());
    lblVenue->setVisible(found.has_value());
    ValueLabels::show(lblCustomerName, found ? found->customerName : QString());
    ValueLabels::show(lblVenue, found ? found->venue : QString());
}

void InvoicesPage::dsInvoicesDataChange()
{
    Table *invoices = cm->invoices();
    if (!session->invoicesPageOpen || !invoices->isOpen())
        return;
    showCustomer();
    // A paid invoice cannot be deleted and UPDATE becomes DETAILS; the accessible name leaves out
    // the & mnemonic.
    const bool paid = invoices->field(QStringLiteral("InvPaidYN")).toBool();
    btnDelete->setEnabled(!paid);
    btnUpdate->setText(paid ? QStringLiteral("D&ETAILS") : QStringLiteral("&UPDATE"));
    btnUpdate->setAccessibleName(paid ? QStringLiteral("DETAILS") : QStringLiteral("UPDATE"));
    emit currentInvoicePaidChanged(paid);
    // A late-paid invoice shows MANAGE in place of UPDATE.
    showManage(invoices->field(QStringLiteral("InvLatePaidYN")).toBool());
}

void InvoicesPage::refreshInvoices()
{
    // Re-reading moves the table onto its current record again, which runs
    // the reaction.
    if (cm->invoices()->isOpen())
        cm->invoices()->refresh();
}

void InvoicesPage::showInvoice(qint64 id)
{
    // Under a status filter the invoice may not be listed: the list then stays
    // where re-reading leaves it, and the reaction shows that invoice's facts.
    InvoiceStore::makeCurrent(*cm->invoices(), id);
}

void InvoicesPage::setLabelPrintAvailable(bool available)
{
    btnLabelPrint->setEnabled(available);
}

void InvoicesPage::btnSearchClick()
{
    // The search window is shown modally only when requiredWindow returns one.
    auto *search = requiredWindow(windows, &AppWindows::invoiceSearch, "TFormSearchInvoice");
    if (search)
        Prompts::showModal(search);
}

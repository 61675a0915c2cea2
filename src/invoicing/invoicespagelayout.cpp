// The controls of the invoices page and where they sit.
#include "invoicing/invoicespage.h"

#include "common/moneytext.h"
#include "data/datamodule.h"
#include "invoicing/invoicelistqueries.h"
#include "ui/buttons.h"
#include "ui/recordlistmodel.h"
#include "ui/recordlistview.h"
#include "ui/valuelabel.h"

#include <QCheckBox>
#include <QDate>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The three alignments set each list column's cell alignment below, and Right also aligns the
// unpaid-value label. All three centre vertically so the cells of one row line up.
constexpr Qt::Alignment Left = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment Centre = Qt::AlignHCenter | Qt::AlignVCenter;
constexpr Qt::Alignment Right = Qt::AlignRight | Qt::AlignVCenter;

// A null value gives an empty cell rather than a rendering of an invalid date. A QDateTime value
// keeps its time in the system locale's short format. Any other value is converted with toDate, so
// a column shows a time only when its value arrives typed as QDateTime.
QString dateText(const QVariant &value)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDateTime)
        return QLocale::system().toString(value.toDateTime(), QLocale::ShortFormat);
    return QLocale::system().toString(value.toDate(), QLocale::ShortFormat);
}

// A null value gives an empty cell, so a missing flag looks different from False. Any other value
// goes through QVariant::toBool, so for example 0 shows "False" and 1 shows "True".
QString flagText(const QVariant &value)
{
    return value.isNull() ? QString()
                          : (value.toBool() ? QStringLiteral("True") : QStringLiteral("False"));
}

// Sets the name, tooltip and accessible name, then attaches the model through RecordListView. The
// list takes no edits, selects one whole row at a time, hides the row numbers and stretches its
// last column to the full width. The view is owned by parent.
QTableView *listView(RecordListModel *model, const QString &name, const QString &hint,
                     const QString &spoken, QWidget *parent)
{
    auto *view = new QTableView(parent);
    view->setObjectName(name);
    view->setToolTip(hint);
    view->setAccessibleName(spoken);
    RecordListView::attach(view, model);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setStretchLastSection(true);
    return view;
}

// Caption, object name and tooltip only. Callers connect the toggled signal themselves.
QCheckBox *switchBox(const QString &caption, const QString &name, const QString &hint,
                     QWidget *parent)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    box->setToolTip(hint);
    return box;
}

// Starts from the label's own font, so only the weight changes and the size and family follow the
// parent's style.
QLabel *heading(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// The status switches left to right: flag number, caption, name, hint.
struct SwitchDef
{
    // The status number passed to statusSwitchOn and statusSwitchOff, and the index into
    // statusSwitches. It is unrelated to the row's place in SwitchDefs.
    int flag;
    const char *caption;
    const char *name;
    const char *hint;
};
// Rows are laid out in array order, which gives flags 1, 5, 2, 3, 4, 6, 7. So "7 DAYS" (flag 5)
// sits second. buildFilters keys each box by its flag, so reordering rows moves a box without
// changing what it filters.
constexpr SwitchDef SwitchDefs[] = {
    {1, "UNPAID", "Jvs1", "invoices not paid"},
    {5, "7 DAYS", "JvS5", "invoices needing reminders"},
    {2, "OVERDUE", "JvS2", "overdue invoices"},
    {3, "FINAL", "JvS3", "invoices final overdue"},
    {4, "UNDEL", "JvS4", "invoices not delivered"},
    {6, "LATE", "JvS6", "invoices late paid"},
    {7, "CREDIT", "JvS7", "invoices cancelled"},
};

// The legends by flag number, [0] "ALL RECORDS".
constexpr const char *LegendNames[] = {"lblAllRecords",  "lblUnpaid",  "lblOverdue", "lblFinal",
                                       "lblUndelivered", "lblWarning", "lblLate",    "lblCredit"};

} // namespace

// Builds the non-invoiced tab: the list of events not yet invoiced, a DATE box with two order
// checkboxes, and a button that creates an invoice from the highlighted row. cm must already be
// set, because the model is built from cm->uninvoicedEvents().
QWidget *InvoicesPage::buildUninvoicedPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("tsNonInvoiced"));

    // The model is parented to the page object rather than the tab widget. The view only attaches
    // to it.
    uninvoicedModel = new RecordListModel(cm->uninvoicedEvents(), this);
    // Each entry gives heading, field, an empty slot, alignment and formatter. The start time goes
    // through dateText and the group flag through flagText, while the subject is shown as stored.
    uninvoicedModel->setColumns(
        {{QStringLiteral("DATE / START TIME"), QStringLiteral("starttime"), {}, Left, dateText},
         {QStringLiteral("EVENT DETAILS"), QStringLiteral("subject"), {}, Left, {}},
         {QStringLiteral("MULTI EVENT"), QStringLiteral("GroupEventFlag"), {}, Centre, flagText}});
    gridinvoice1 = listView(uninvoicedModel, QStringLiteral("gridinvoice1"),
                            QStringLiteral("list of events not invoiced"),
                            QStringLiteral("NON-INVOICED EVENTS"), page);

    // These are two independent checkboxes, not radio buttons. Whether they exclude each other is
    // left to the On and Off handlers.
    noninvoiceDate1 =
        switchBox(QStringLiteral("Ascending"), QStringLiteral("noninvoiceDate1"),
                  QStringLiteral("change non-invoice date display\nASCENDING by DATE"), page);
    noninvoicedate2 =
        switchBox(QStringLiteral("Descending"), QStringLiteral("noninvoicedate2"),
                  QStringLiteral("change non-invoice date display\nDESCENDING by DATE"), page);
    // The toggled state picks the handler, so both checking and unchecking a box call into the
    // page.
    connect(noninvoiceDate1, &QCheckBox::toggled, this,
            [this](bool on) { on ? noninvoiceDate1On() : noninvoiceDate1Off(); });
    connect(noninvoicedate2, &QCheckBox::toggled, this,
            [this](bool on) { on ? noninvoicedate2On() : noninvoicedate2Off(); });

    btnSelectNonInvoice =
        makeButton(QStringLiteral("CREATE INVOICE"), QStringLiteral("btnSelectNonInvoice"),
                   QStringLiteral("create an invoice from\nthe highlighted event"), page);
    // The button's click goes straight to the page's own handler rather than through a request
    // signal.
    connect(btnSelectNonInvoice, &QPushButton::clicked, this,
            &InvoicesPage::btnSelectNonInvoiceClick);

    auto *order = new QGroupBox(QStringLiteral("DATE"), page);
    order->setObjectName(QStringLiteral("gbOrder"));
    auto *orderLayout = new QVBoxLayout(order);
    orderLayout->addWidget(noninvoiceDate1);
    orderLayout->addWidget(noninvoicedate2);

    // The side column stacks the DATE box above the button. The stretch after them keeps both at
    // the top as the list grows taller.
    auto *side = new QVBoxLayout;
    side->addWidget(order);
    side->addWidget(btnSelectNonInvoice);
    side->addStretch();

    auto *body = new QHBoxLayout;
    // Stretch factor 1 gives the list all the spare width, and the side column keeps its natural
    // width.
    body->addWidget(gridinvoice1, 1);
    body->addLayout(side);
    // Giving the layout the page as parent makes it the page's layout: the heading on top, then
    // the list-and-side row.
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(heading(QStringLiteral("NON-INVOICED EVENTS"), page));
    layout->addLayout(body);
    return page;
}

// Builds the invoiced tab, top to bottom: heading, invoice list, customer/venue grid beside the
// status legends and unpaid value, the button row, then the filter switches. The button and filter
// members only exist once buildButtons and buildFilters, called at the end here, have run.
QWidget *InvoicesPage::buildInvoicedPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("tsInvoiced"));

    // Like the non-invoiced model, this one is parented to the page object and built from the
    // invoices table held by cm.
    invoiceModel = new RecordListModel(cm->invoices(), this);
    // There are eight columns. The two totals go through MoneyText::cell and are right-aligned.
    // The paid and late flags show True, False or empty through flagText, and the invoice, due and
    // delivery dates go through dateText.
    invoiceModel->setColumns({
        {QStringLiteral("Invoice Date"), QStringLiteral("InvDate"), {}, Left, dateText},
        {QStringLiteral("Due Date"), QStringLiteral("InvOverdueDate"), {}, Left, dateText},
        {QStringLiteral("Invoice #"), QStringLiteral("InvNumber"), {}, Centre, {}},
        {QStringLiteral("Invoice Total"),
         QStringLiteral("InvCostTotal"),
         {},
         Right,
         MoneyText::cell},
        {QStringLiteral("Expenses"),
         QStringLiteral("InvExpensesTotal"),
         {},
         Right,
         MoneyText::cell},
        {QStringLiteral(" Inv Paid "), QStringLiteral("InvPaidYN"), {}, Centre, flagText},
        {QStringLiteral("Delivered"), QStringLiteral("InvDeliveryDate"), {}, Left, dateText},
        {QStringLiteral("  Late  "), QStringLiteral("InvLatePaidYN"), {}, Centre, flagText},
    });
    gridinvoice2 =
        listView(invoiceModel, QStringLiteral("gridinvoice2"), QStringLiteral("list of invoices"),
                 QStringLiteral("INVOICED EVENTS"), page);

    // The value labels get their colours and a caption through ValueLabels. The "CUSTOMER:" and
    // "VENUE:" text on screen comes from the separate plain labels placed in column 0 of the grid.
    lblCustomerName = new QLabel(page);
    lblCustomerName->setObjectName(QStringLiteral("lblCustomerName"));
    lblCustomerName->setStyleSheet(QStringLiteral("color: navy"));
    ValueLabels::setCaption(lblCustomerName, QStringLiteral("CUSTOMER:"));
    lblVenue = new QLabel(page);
    lblVenue->setObjectName(QStringLiteral("lblVenue"));
    lblVenue->setStyleSheet(QStringLiteral("color: green"));
    ValueLabels::setCaption(lblVenue, QStringLiteral("VENUE:"));
    // A two-row grid: captions in column 0, values in column 1. Column 1 stretches so long names
    // use the spare width.
    auto *who = new QGridLayout;
    who->addWidget(new QLabel(QStringLiteral("CUSTOMER:"), page), 0, 0);
    who->addWidget(lblCustomerName, 0, 1);
    who->addWidget(new QLabel(QStringLiteral("VENUE:"), page), 1, 0);
    who->addWidget(lblVenue, 1, 1);
    who->setColumnStretch(1, 1);

    auto *status = new QGroupBox(QStringLiteral(" Invoices Filter Status  "), page);
    status->setObjectName(QStringLiteral("gbFilterStatus"));
    auto *statusLayout = new QHBoxLayout(status);
    // Each slot of legends is filled at its flag number. Its text comes from
    // InvoiceListQueries::legend(flag) and its object name from LegendNames[flag], so slot 0 is
    // the all-records legend. LegendNames holds eight names, for flags 0 to 7.
    for (int flag = 0; flag < int(legends.size()); ++flag) {
        legends[flag] = new QLabel(InvoiceListQueries::legend(flag), status);
        legends[flag]->setObjectName(QString::fromLatin1(LegendNames[flag]));
        statusLayout->addWidget(legends[flag]);
    }
    // The edit is parented to the status box but created read-only and hidden, and it is never
    // added to the box's layout.
    edInvValue = new QLineEdit(status);
    edInvValue->setObjectName(QStringLiteral("edInvValue"));
    edInvValue->setReadOnly(true);
    edInvValue->hide();
    lblInvValue = new QLabel(status);
    lblInvValue->setObjectName(QStringLiteral("lblInvValue"));
    lblInvValue->setAlignment(Right);
    ValueLabels::setCaption(lblInvValue, QStringLiteral("Unpaid value"));
    // The stretch pushes the unpaid-value label to the right end of the box, after the legends.
    statusLayout->addStretch();
    statusLayout->addWidget(lblInvValue);

    auto *below = new QHBoxLayout;
    // The customer/venue grid takes the spare width, and the status box keeps its natural width.
    below->addLayout(who, 1);
    below->addWidget(status);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(heading(QStringLiteral("INVOICED EVENTS"), page));
    // Stretch factor 1 gives the list all the page's spare height; the rows below keep their
    // natural height.
    layout->addWidget(gridinvoice2, 1);
    layout->addLayout(below);
    layout->addWidget(buildButtons());
    layout->addWidget(buildFilters());
    return page;
}

// Builds the button row as four titled boxes (Settings, Management, Reporting, Distribution)
// packed left. Each button's click is wired either to a page request signal or to a page handler.
QWidget *InvoicesPage::buildButtons()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // The buttons are created with row as parent and moved into their box here, in list order.
    // That order is the left-to-right order inside the box.
    auto group = [&](const QString &title, const QString &name,
                     const QList<QPushButton *> &buttons) {
        auto *box = new QGroupBox(title, row);
        box->setObjectName(name);
        auto *boxLayout = new QHBoxLayout(box);
        for (QPushButton *b : buttons) {
            b->setParent(box);
            boxLayout->addWidget(b);
        }
        layout->addWidget(box);
    };

    // The & in each caption marks its keyboard accelerator letter, for example H in "SEARC&H".
    btnSettings = makeButton(QStringLiteral("&SETTINGS"), QStringLiteral("btnInvSettings"),
                             QStringLiteral("edit the invoice settings"), row);
    btnSearch = makeButton(QStringLiteral("SEARC&H"), QStringLiteral("btnInvSearch"),
                           QStringLiteral("search for invoice"), row);
    btnUpdate = makeButton(QStringLiteral("&UPDATE"), QStringLiteral("btnInvUpdate"),
                           QStringLiteral("display the invoice details"), row);
    btnManage = makeButton(QStringLiteral("&MANAGE"), QStringLiteral("btnInvManage"),
                           QStringLiteral("manage the late payments"), row);
    btnManage->hide();
    btnDelete = makeButton(QStringLiteral("&DELETE"), QStringLiteral("btnInvDelete"),
                           QStringLiteral("delete the invoice"), row);
    btnCredit = makeButton(QStringLiteral("&CREDIT NOTE"), QStringLiteral("btnInvCredit"),
                           QStringLiteral("create credit note"), row);
    btnView = makeButton(QStringLiteral("&VIEW"), QStringLiteral("btnInvView"),
                         QStringLiteral("view and print the selected invoice"), row);
    btnLabelPrint = makeButton(QStringLiteral("&LABEL PRINT"), QStringLiteral("btnInvLabel"),
                               QStringLiteral("label print customer address\n"
                                              "for the selected invoice"),
                               row);
    // Label printing starts disabled. printCurrentInvoiceLabel also returns silently when it has
    // no label back end.
    btnLabelPrint->setEnabled(false);
    btnEmail = makeButton(QStringLiteral("&EMAIL"), QStringLiteral("btnInvEmail"),
                          QStringLiteral("send invoice by email"), row);

    group(QStringLiteral(" Settings "), QStringLiteral("gbSettings"), {btnSettings});
    // "&MANAGE" sits where the edit button does and is shown in its place.
    group(QStringLiteral(" Management "), QStringLiteral("gbManagement"),
          {btnSearch, btnUpdate, btnManage, btnDelete, btnCredit});
    group(QStringLiteral(" Reporting "), QStringLiteral("gbReporting"), {btnView, btnLabelPrint});
    group(QStringLiteral(" Distribution "), QStringLiteral("gbDistribution"), {btnEmail});
    // The stretch keeps the four boxes packed to the left of the row.
    layout->addStretch();

    // SEARCH goes to the btnSearchClick handler. Every other button only emits a request signal,
    // and setWindows connects each of those to the method that opens the matching window.
    connect(btnSettings, &QPushButton::clicked, this, &InvoicesPage::settingsRequested);
    connect(btnSearch, &QPushButton::clicked, this, &InvoicesPage::btnSearchClick);
    connect(btnUpdate, &QPushButton::clicked, this, &InvoicesPage::editInvoiceRequested);
    connect(btnManage, &QPushButton::clicked, this, &InvoicesPage::manageLatePaymentRequested);
    connect(btnDelete, &QPushButton::clicked, this, &InvoicesPage::deleteInvoiceRequested);
    connect(btnCredit, &QPushButton::clicked, this, &InvoicesPage::creditNoteRequested);
    connect(btnView, &QPushButton::clicked, this, &InvoicesPage::viewRequested);
    connect(btnLabelPrint, &QPushButton::clicked, this, &InvoicesPage::labelPrintRequested);
    connect(btnEmail, &QPushButton::clicked, this, &InvoicesPage::emailRequested);
    return row;
}

// Builds the filter box: one checkbox per SwitchDefs row in array order, then FILTER OFF and a
// closing stretch.
QWidget *InvoicesPage::buildFilters()
{
    auto *box = new QGroupBox(QStringLiteral(" Invoices Filter "), this);
    box->setObjectName(QStringLiteral("gbInvoicesFilter"));
    auto *layout = new QHBoxLayout(box);
    for (const SwitchDef &def : SwitchDefs) {
        QCheckBox *sw = switchBox(QString::fromLatin1(def.caption), QString::fromLatin1(def.name),
                                  QString::fromLatin1(def.hint), box);
        // statusSwitches is indexed by flag (1 to 7), so a lookup by flag finds the right box
        // whatever the display order.
        statusSwitches[def.flag] = sw;
        // The flag is captured by value, so each lambda keeps its own number; for example the
        // second box calls statusSwitchOn(5).
        const int flag = def.flag;
        connect(sw, &QCheckBox::toggled, this,
                [this, flag](bool on) { on ? statusSwitchOn(flag) : statusSwitchOff(flag); });
        layout->addWidget(sw);
    }
    btnFilterOff = makeButton(QStringLiteral("FILTER OFF"), QStringLiteral("btnFilterOff"),
                              QStringLiteral("turn off the filter options"), box);
    connect(btnFilterOff, &QPushButton::clicked, this, &InvoicesPage::btnFilterOffClick);
    layout->addWidget(btnFilterOff);
    layout->addStretch();
    return box;
}

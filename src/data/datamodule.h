#pragma once

#include "data/namedquery.h"
#include "data/table.h"

#include <QObject>
#include <QSqlDatabase>
#include <QString>

#include <functional>

class SessionState;
class TransactionGuard;

// The data module: the one owner of every table object and named query, all on
// one connection to quillory.db in the data directory (WAL journal). Windows
// bind to the table objects and queries themselves; a table's signals stand
// for its data source.
//
// Record filters (switched on and off by the windows that use them):
//   events()          LOCATIONKEY = the current location (SessionState::locationKey)
//   bookingDefaults() BusinessUnique = the current customer key
//   extraEmails()     BusinessUnique = the current customer key
//   lateCharges()     InvBarCode = InvBarCode of the current invoices() record
//   invoices()        set by the invoice list through setFilterProvider()
// Moving customers() re-reads the two customer-filtered tables, and moving
// invoices() re-reads lateCharges(), while their filters are on.
class DataModule : public QObject
{
    Q_OBJECT
public:
    // The directory holding quillory.db; empty: the directory the alias
    // "Quillory" of the engine configuration names, else the start directory +
    // "data".
    explicit DataModule(const QString &dataDirectory = QString(), QObject *parent = nullptr);
    ~DataModule() override;

    QString dataDirectory() const { return dir; }
    QString connectionName() const { return connection; }
    QSqlDatabase database() const;
    bool isConnected() const;
    QString lastError() const { return error; }
    // A TransactionGuard is active on the connection.
    bool inTransaction() const { return currentTransaction != nullptr; }

    // Sources of the values the record filters compare with. Without a
    // location source the location is "1"; without a customer key source the
    // key is the BusinessUnique of the current customers() record (what the
    // customer page's custnumb shows). A source whose text changes without
    // customers() moving calls refreshCustomerFilters().
    void setLocationSource(std::function<QString()> locationKeyText);
    void setCustomerKeySource(std::function<QString()> custnumbText);
    // The session's location as the location source; a new location key
    // re-reads the planner while its filter is on.
    void setSessionState(SessionState *state);

    void refreshCustomerFilters();
    void refreshInvoiceChargesFilter();

    // The text of a named query in the old local SQL, line by line.
    static QStringList queryText(const QString &queryName);

    // The tables; the object name each carries is in the comment.
    Table *customers() const { return m_customers; }             // TableCustomer
    Table *invoices() const { return m_invoices; }               // TableInvoices
    Table *settings() const { return m_settings; }               // TableSettings
    Table *events() const { return m_events; }                   // PlannerTable
    Table *stagedEvents() const { return m_stagedEvents; }       // TableTemp
    Table *customerVenues() const { return m_customerVenues; }   // TableLocation
    Table *bookingDefaults() const { return m_bookingDefaults; } // TableCustExtras
    Table *locations() const { return m_locations; }             // TableResource
    Table *extraEmails() const { return m_extraEmails; }         // TableEmailExtras
    Table *lateCharges() const { return m_lateCharges; }         // TableInvoiceCharges

    // The named queries.
    NamedQuery *uninvoicedEvents() const { return m_uninvoicedEvents; }   // QueryInvoice1
    NamedQuery *eventGroup() const { return m_eventGroup; }               // QueryInvoice2
    NamedQuery *invoiceDetails() const { return m_invoiceDetails; }       // QueryInvoice3
    NamedQuery *invoiceEvents() const { return m_invoiceEvents; }         // QueryInvoice4
    NamedQuery *invoiceList() const { return m_invoiceList; }             // QueryInvoice5
    NamedQuery *lateInvoiceEvents() const { return m_lateInvoiceEvents; } // QueryInvoice6
    NamedQuery *bookingHistory() const { return m_bookingHistory; }       // QueryBookHistory
    NamedQuery *linkCandidates() const { return m_linkCandidates; }       // QueryAppointment
    NamedQuery *printOutEvents() const { return m_printOutEvents; }       // QueryPrinting

signals:
    // A table could not read its rows or a record (see Table::readFailed).
    void readFailed(const QString &message);

private:
    friend class TransactionGuard;

    Table *makeTable(const QString &fileName, const QString &name, const QString &index);
    NamedQuery *makeQuery(const QString &name);
    SqlFilter integerFilter(const QString &column, const QString &text) const;
    SqlFilter customerFilter() const;

    Table *m_customers = nullptr;
    Table *m_invoices = nullptr;
    Table *m_settings = nullptr;
    Table *m_events = nullptr;
    Table *m_stagedEvents = nullptr;
    Table *m_customerVenues = nullptr;
    Table *m_bookingDefaults = nullptr;
    Table *m_locations = nullptr;
    Table *m_extraEmails = nullptr;
    Table *m_lateCharges = nullptr;
    NamedQuery *m_uninvoicedEvents = nullptr;
    NamedQuery *m_eventGroup = nullptr;
    NamedQuery *m_invoiceDetails = nullptr;
    NamedQuery *m_invoiceEvents = nullptr;
    NamedQuery *m_invoiceList = nullptr;
    NamedQuery *m_lateInvoiceEvents = nullptr;
    NamedQuery *m_bookingHistory = nullptr;
    NamedQuery *m_linkCandidates = nullptr;
    NamedQuery *m_printOutEvents = nullptr;

    QString dir;
    QString connection;
    QString error;
    std::function<QString()> locationSource;
    std::function<QString()> customerKeySource;
    TransactionGuard *currentTransaction = nullptr;
};

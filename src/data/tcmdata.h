#pragma once

#include "namedquery.h"
#include "table.h"

#include <QObject>
#include <QSqlDatabase>
#include <QString>

#include <functional>

class RunTimeFlags;

// The data module: the one owner of every table object and named query, all on
// one connection to quillory.db in the data directory (WAL journal). Windows
// bind to the table objects and queries themselves; a table's signals stand
// for its data source.
//
// Record filters (switched on and off by the windows that use them):
//   PlannerTable        LOCATIONKEY = the current location (elocation)
//   TableCustExtras     BusinessUnique = the current customer key
//   TableEmailExtras    BusinessUnique = the current customer key
//   TableInvoiceCharges InvBarCode = InvBarCode of the current TableInvoices record
//   TableInvoices       set by the invoice list through setFilterProvider()
// Moving TableCustomer re-reads the two customer-filtered tables, and moving
// TableInvoices re-reads TableInvoiceCharges, while their filters are on.
class TCMData : public QObject
{
    Q_OBJECT
public:
    // The directory holding quillory.db; empty: the directory the alias
    // "Quillory" of the engine configuration names, else the start directory +
    // "data".
    explicit TCMData(const QString &dataDirectory = QString(), QObject *parent = nullptr);
    ~TCMData() override;

    QString dataDirectory() const { return dir; }
    QString connectionName() const { return connection; }
    QSqlDatabase database() const;
    bool isConnected() const;
    QString lastError() const { return error; }

    // Sources of the values the record filters compare with. Without a
    // location source the location is "1"; without a customer key source the
    // key is the BusinessUnique of the current TableCustomer record (what the
    // customer page's custnumb shows). A source whose text changes without
    // TableCustomer moving calls refreshCustomerFilters().
    void setLocationSource(std::function<QString()> elocationText);
    void setCustomerKeySource(std::function<QString()> custnumbText);
    // The main window's flags as the location source; a new elocation re-reads
    // the planner while its filter is on.
    void setRunTimeFlags(RunTimeFlags *flags);

    void refreshCustomerFilters();
    void refreshInvoiceChargesFilter();

    // The documented text of a named query, line by line.
    static QStringList documentedSql(const QString &queryName);

    Table *TableCustomer;
    Table *TableInvoices;
    Table *TableSettings;
    Table *PlannerTable;
    Table *TableTemp;
    Table *TableLocation;
    Table *TableCustExtras;
    Table *TableResource;
    Table *TableEmailExtras;
    Table *TableInvoiceCharges;

    NamedQuery *QueryInvoice1;
    NamedQuery *QueryInvoice2;
    NamedQuery *QueryInvoice3;
    NamedQuery *QueryInvoice4;
    NamedQuery *QueryInvoice5;
    NamedQuery *QueryInvoice6;
    NamedQuery *QueryBookHistory;
    NamedQuery *QueryAppointment;
    NamedQuery *QueryPrinting;

private:
    Table *makeTable(const QString &fileName, const QString &name, const QString &index);
    NamedQuery *makeQuery(const QString &name);
    SqlFilter integerFilter(const QString &column, const QString &text) const;
    SqlFilter customerFilter() const;

    QString dir;
    QString connection;
    QString error;
    std::function<QString()> locationSource;
    std::function<QString()> customerKeySource;
};

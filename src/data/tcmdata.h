#pragma once

#include "namedquery.h"
#include "table.h"

#include <QObject>
#include <QString>

#include <functional>

// The data module: the one owner of every table object and named query, opened
// on the database "Quillory" (the data directory the engine configuration names,
// or the start directory + "data" when there is none).
class TCMData : public QObject
{
    Q_OBJECT
public:
    // dataDirectory empty: resolved through the alias "Quillory".
    explicit TCMData(const QString &dataDirectory = QString(), QObject *parent = nullptr);
    ~TCMData() override;

    QString dataDirectory() const;
    QString connectionName() const;

    // Sources of the values the record filters compare with.
    void setLocationSource(std::function<QString()> elocationText);   // main window's elocation
    void setCustomerKeySource(std::function<QString()> custnumbText); // customer page's custnumb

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
};

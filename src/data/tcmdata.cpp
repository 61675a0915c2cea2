/*
 * Opens one SQLite connection, under a name unique to each instance, on the database file of the
 * data directory. It creates the application's tables and named queries on that connection and
 * ties detail tables to their masters through filter providers. The planner follows a location
 * text, the customer and email extras follow a customer key, and invoice charges follow the
 * current invoice's barcode. Each filter is asked again whenever its table re-reads, and scrolling
 * or closing a master calls refilter() on its details. The destructor deletes every table and
 * query before it closes and removes the connection.
 */
#include "tcmdata.h"

#include "datalocation.h"
#include "runtimeflags.h"

#include <QAtomicInt>
#include <QDir>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Wraps an identifier in double quotes for the filter conditions below.
QString quoted(const QString &identifier)
{
    return QLatin1Char('"') + identifier + QLatin1Char('"');
}

// The named queries' texts in the store's local SQL, exactly as the windows
// know them (some windows replace them at run time).
const QHash<QString, QStringList> &queryTexts()
{
    // Built once on first use; each value is one query's text split into lines, which makeQuery()
    // hands to the query as they stand.
    static const QHash<QString, QStringList> texts{
        {QStringLiteral("QueryInvoice1"),
         {QStringLiteral("SELECT  p.invoicebarcode, p.starttime, p.endtime, p.subject,  "
                         "p.invoiceraised, p.GroupEventFlag"),
          QStringLiteral("FROM  plandb.db p"), QStringLiteral("WHERE  (p.invoiceraised=false)"),
          QStringLiteral("order by p.starttime")}},
        {QStringLiteral("QueryInvoice2"),
         {QStringLiteral("SELECT  p.starttime, p.invoicenumber, p.invoicebarcode, p.plannerkey, "
                         "p.notesextra,"),
          QStringLiteral("  p.subject, p.costpersession, p.amountflag, p.sessionlength, "
                         "p.invoiceraised,"),
          QStringLiteral("  p.expenses, p.venue, p.customerunique, c.businessname, c.reference, "
                         "c.firstname, c.surname, c.address1, c.address2,"),
          QStringLiteral("  c.address3, c.county, c.postcode, c.email"),
          QStringLiteral("FROM  customer.db c, plandb.db p"),
          QStringLiteral("WHERE  (p.customerunique=c.businessunique) and (p.invoicebarcode=:bc)"),
          QStringLiteral("order by p.starttime DESC"), QStringLiteral(" ")}},
        {QStringLiteral("QueryInvoice3"),
         {QStringLiteral("SELECT  i2.*, p.starttime, p.endtime, p.subject, p.venue, "
                         "p.costpersession, "),
          QStringLiteral("  p.expenses, c.businessname, c.businessunique, c.reference, "
                         "c.firstname, c.surname, c.address1, c.address2, "),
          QStringLiteral("  c.address3, c.county, c.postcode, c.email, s.*"),
          QStringLiteral("FROM  invoices.db i2, plandb.db p, customer.db c, settings.db s"),
          QStringLiteral("WHERE (i2.InvNumber=:jk) and ((i2.invbarcode=p.invoicebarcode) AND "
                         "(i2.invcustomerunique=c.businessunique))")}},
        {QStringLiteral("QueryInvoice4"),
         {QStringLiteral("SELECT  p.invoicebarcode, p.starttime, p.endtime, p.subject, p.venue, "
                         "p.costpersession, "),
          QStringLiteral("  p.expenses, p.sessionlength, p.notesextra"),
          QStringLiteral("FROM  plandb.db p"), QStringLiteral("where p.invoicebarcode=:bc"),
          QStringLiteral("order by p.starttime")}},
        {QStringLiteral("QueryInvoice5"),
         {QStringLiteral("SELECT distinct i.*, c.businessname, c.businessunique, "
                         "p.customerunique, p.venue"),
          QStringLiteral("FROM  invoices.db i, customer.db c, plandb.db p"),
          QStringLiteral("WHERE  i.invcustomerunique=c.businessunique AND "
                         "i.invcustomerunique=p.customerunique"),
          QStringLiteral("order by i.invnumber DESC")}},
        {QStringLiteral("QueryInvoice6"),
         {QStringLiteral("SELECT  p.invoicebarcode, p.starttime, p.endtime, p.subject, p.venue, "
                         "p.costpersession,"),
          QStringLiteral("  p.expenses, p.sessionlength, p.notesextra"),
          QStringLiteral("FROM  plandb.db p"), QStringLiteral("where p.invoicebarcode=:bc"),
          QStringLiteral("order by p.starttime")}},
        {QStringLiteral("QueryBookHistory"),
         {QStringLiteral("select * from plandb.db p"),
          QStringLiteral("where (p.invoiceraised=true) AND (p.customerunique = :CUST)"),
          QStringLiteral("order by p.invoicenumber DESC, p.starttime")}},
        {QStringLiteral("QueryAppointment"),
         {QStringLiteral("SELECT  p.invoicebarcode, p.starttime, p.endtime, p.subject, "
                         "p.customerunique, p.invoiceraised, p.GroupEventFlag"),
          QStringLiteral("FROM  plandb.db p"),
          QStringLiteral("WHERE  (p.invoiceraised=false) AND (p.invoicebarcode<>:BC) AND "
                         "(p.customerunique=:CN)"),
          QStringLiteral("order by p.starttime"), QStringLiteral(" ")}},
        {QStringLiteral("QueryPrinting"),
         {QStringLiteral("SELECT  p.starttime, p.endtime, p.subject, p.locationkey, "
                         "p.plannerkey, p.NOTESextra, p.Venue"),
          QStringLiteral("FROM  plandb.db p"),
          QStringLiteral("WHERE  (p.starttime>=:SD) AND (p.endtime<=:ED) AND (p.locationkey=:LC)"),
          QStringLiteral("order by p.starttime")}},
    };
    return texts;
}

} // namespace

// An empty directory argument means the data directory found from the working directory.
TCMData::TCMData(const QString &dataDirectory, QObject *parent)
    : QObject(parent),
      dir(dataDirectory.isEmpty() ? ::dataDirectory(QDir::currentPath()) : dataDirectory)
{
    // A process-wide counter gives each instance its own connection name, since adding a
    // connection under a name already in use replaces the existing one.
    static QAtomicInt counter;
    connection = QStringLiteral("Quillory-%1").arg(counter.fetchAndAddRelaxed(1));

    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(databaseFile(dir));
        // A failure is kept in error rather than stopping construction: tables and queries are
        // still made, and isConnected() reports whether the connection opened.
        if (!QDir(dir).exists()) {
            error = QStringLiteral("The data directory %1 does not exist.")
                        .arg(QDir::toNativeSeparators(dir));
        } else if (!db.open()) {
            error = db.lastError().databaseText();
        } else {
            QSqlQuery q(db);
            // WAL lets readers go on while a record is written, and the busy timeout makes a
            // statement wait up to 5000 ms for a lock instead of failing at once.
            q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
            q.exec(QStringLiteral("PRAGMA busy_timeout=5000"));
            // A larger page cache keeps reading single records of the big
            // events table cheap.
            q.exec(QStringLiteral("PRAGMA cache_size=-32768"));
        }
    }

    // Each table gets its object name and its order: a named index, or empty for key (or entry)
    // order.
    TableCustomer = makeTable(QStringLiteral("customer.DB"), QStringLiteral("TableCustomer"),
                              QStringLiteral("idxBusinessName"));
    TableInvoices = makeTable(QStringLiteral("invoices.DB"), QStringLiteral("TableInvoices"),
                              QStringLiteral("idxNumberDesc"));
    TableSettings = makeTable(QStringLiteral("settings.DB"), QStringLiteral("TableSettings"), {});
    PlannerTable = makeTable(QStringLiteral("plandb.DB"), QStringLiteral("PlannerTable"), {});
    TableTemp = makeTable(QStringLiteral("tempdb.DB"), QStringLiteral("TableTemp"), {});
    TableLocation = makeTable(QStringLiteral("location.DB"), QStringLiteral("TableLocation"),
                              QStringLiteral("idxLoc-Custnum-name"));
    TableCustExtras = makeTable(QStringLiteral("custextras.db"), QStringLiteral("TableCustExtras"),
                                QStringLiteral("idxBusinessUnique"));
    TableResource = makeTable(QStringLiteral("resource.db"), QStringLiteral("TableResource"), {});
    TableEmailExtras =
        makeTable(QStringLiteral("emailextras.DB"), QStringLiteral("TableEmailExtras"), {});
    TableInvoiceCharges =
        makeTable(QStringLiteral("invoicecharges.DB"), QStringLiteral("TableInvoiceCharges"),
                  QStringLiteral("idxdateplusnumber"));

    // Each query starts with its text from queryTexts(), looked up under the same name.
    QueryInvoice1 = makeQuery(QStringLiteral("QueryInvoice1"));
    QueryInvoice2 = makeQuery(QStringLiteral("QueryInvoice2"));
    QueryInvoice3 = makeQuery(QStringLiteral("QueryInvoice3"));
    QueryInvoice4 = makeQuery(QStringLiteral("QueryInvoice4"));
    QueryInvoice5 = makeQuery(QStringLiteral("QueryInvoice5"));
    QueryInvoice6 = makeQuery(QStringLiteral("QueryInvoice6"));
    QueryBookHistory = makeQuery(QStringLiteral("QueryBookHistory"));
    QueryAppointment = makeQuery(QStringLiteral("QueryAppointment"));
    QueryPrinting = makeQuery(QStringLiteral("QueryPrinting"));
    // The invoice list's join makes one row per invoice and event before
    // DISTINCT keeps one per invoice and venue. Since an invoice fixes its
    // customer, the same rows come from joining each invoice with the distinct
    // venues of its customer's events, without the per-event rows.
    QueryInvoice5->setStoreForm(
        QStringLiteral("SELECT i.*, c.businessname, c.businessunique, p.customerunique, p.venue\n"
                       "FROM invoices i\n"
                       "JOIN customer c ON i.invcustomerunique = c.businessunique\n"
                       "JOIN (SELECT DISTINCT CUSTOMERunique, VENUE FROM plandb) p\n"
                       "  ON i.invcustomerunique = p.customerunique\n"
                       "ORDER BY i.invnumber COLLATE NOCASE DESC"));
    // Each named parameter of the texts above gets the type of the column it is compared with:
    // barcodes and invoice numbers as Alpha, customer and location keys as LongInt, and the
    // printing period's bounds as Timestamp.
    for (NamedQuery *q : {QueryInvoice2, QueryInvoice4, QueryInvoice6})
        q->setParamType(QStringLiteral("bc"), FieldType::Alpha);
    QueryInvoice3->setParamType(QStringLiteral("jk"), FieldType::Alpha);
    QueryBookHistory->setParamType(QStringLiteral("CUST"), FieldType::LongInt);
    QueryAppointment->setParamType(QStringLiteral("BC"), FieldType::Alpha);
    QueryAppointment->setParamType(QStringLiteral("CN"), FieldType::LongInt);
    QueryPrinting->setParamType(QStringLiteral("SD"), FieldType::Timestamp);
    QueryPrinting->setParamType(QStringLiteral("ED"), FieldType::Timestamp);
    QueryPrinting->setParamType(QStringLiteral("LC"), FieldType::LongInt);

    // The planner shows only events whose LOCATIONKEY equals the location text, or 1 when no
    // source is set. A text such as "12a" gives a failed filter, so the planner shows no rows and
    // reports "'12a' is not a valid integer value".
    PlannerTable->setFilterProvider([this] {
        return integerFilter(QStringLiteral("LOCATIONKEY"),
                             locationSource ? locationSource() : QStringLiteral("1"));
    });
    // Both extras tables follow the same current customer.
    TableCustExtras->setFilterProvider([this] { return customerFilter(); });
    TableEmailExtras->setFilterProvider([this] { return customerFilter(); });
    // Charges follow the current invoice's InvBarCode. While the invoices table is closed or
    // inserting, or the invoice's barcode is blank, the filter matches no row.
    TableInvoiceCharges->setFilterProvider([this]() -> SqlFilter {
        if (!TableInvoices->isOpen() || TableInvoices->state() == Table::State::Insert)
            return SqlFilter::nothing();
        const QVariant barcode = TableInvoices->field(QStringLiteral("InvBarCode"));
        if (barcode.isNull())
            return SqlFilter::nothing();
        return {quoted(QStringLiteral("InvBarCode")) + QStringLiteral(" = ?"), {barcode}, {}};
    });

    // Moving to another customer re-runs both customer filters. Closing sends no afterScroll, so a
    // state change that leaves the customer table closed re-runs them too; with no key source they
    // then match nothing.
    connect(TableCustomer, &Table::afterScroll, this, &TCMData::refreshCustomerFilters);
    connect(TableCustomer, &Table::stateChanged, this, [this] {
        if (!TableCustomer->isOpen())
            refreshCustomerFilters();
    });
    // The same for invoice charges and the invoice table.
    connect(TableInvoices, &Table::afterScroll, this, &TCMData::refreshInvoiceChargesFilter);
    connect(TableInvoices, &Table::stateChanged, this, [this] {
        if (!TableInvoices->isOpen())
            refreshInvoiceChargesFilter();
    });
}

TCMData::~TCMData()
{
    // Every statement goes before the connection does.
    for (QObject *child : children())
        if (qobject_cast<Table *>(child) || qobject_cast<NamedQuery *>(child))
            delete child;
    {
        // The handle is confined to this block because Qt warns that the connection is still in
        // use when removeDatabase() runs while a handle exists; false keeps a closed connection
        // from being reopened.
        QSqlDatabase db = QSqlDatabase::database(connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

// Tables are children of this object, so the destructor finds and deletes them before the
// connection goes.
Table *TCMData::makeTable(const QString &fileName, const QString &name, const QString &index)
{
    auto *t = new Table(fileName, this);
    t->setObjectName(name);
    t->setConnectionName(connection);
    t->setIndexName(index);
    return t;
}

NamedQuery *TCMData::makeQuery(const QString &name)
{
    auto *q = new NamedQuery(name, this);
    q->setConnectionName(connection);
    q->setSqlLines(documentedSql(name));
    return q;
}

// An unknown query name gives an empty list.
QStringList TCMData::documentedSql(const QString &queryName)
{
    return queryTexts().value(queryName);
}

// Passing false returns the named connection without opening it.
QSqlDatabase TCMData::database() const
{
    return QSqlDatabase::database(connection, false);
}

bool TCMData::isConnected() const
{
    return database().isOpen();
}

// Only stored here: the planner's filter asks the source each time it reads its rows, so a new
// source applies from the next read or refilter.
void TCMData::setLocationSource(std::function<QString()> elocationText)
{
    locationSource = std::move(elocationText);
}

// When set, this source decides the extras tables' customer instead of the customer table's
// current record; it too applies from the next read.
void TCMData::setCustomerKeySource(std::function<QString()> custnumbText)
{
    customerKeySource = std::move(custnumbText);
}

// The flags object is captured by pointer and must outlive every read of the planner table. A
// change of elocation re-filters the planner at once, which does nothing while its filtering is
// off.
void TCMData::setRunTimeFlags(RunTimeFlags *flags)
{
    setLocationSource([flags] { return flags->elocation; });
    connect(flags, &RunTimeFlags::elocationChanged, PlannerTable, &Table::refilter);
}

// Both extras tables re-read with the current customer key; each does nothing while its filtering
// is off.
void TCMData::refreshCustomerFilters()
{
    TableCustExtras->refilter();
    TableEmailExtras->refilter();
}

void TCMData::refreshInvoiceChargesFilter()
{
    TableInvoiceCharges->refilter();
}

// Trims the text before reading it, so " 12 " filters on 12; anything that is not a whole number
// gives a failed filter quoting the text.
SqlFilter TCMData::integerFilter(const QString &column, const QString &text) const
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (!ok)
        return SqlFilter::failed(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return {quoted(column) + QStringLiteral(" = ?"), {value}, {}};
}

// A customer key source wins over the customer table. Without one, a closed table, a record being
// inserted or a blank key matches no row.
SqlFilter TCMData::customerFilter() const
{
    if (customerKeySource)
        return integerFilter(QStringLiteral("BusinessUnique"), customerKeySource());
    if (!TableCustomer->isOpen() || TableCustomer->state() == Table::State::Insert)
        return SqlFilter::nothing();
    const QVariant key = TableCustomer->field(QStringLiteral("BusinessUnique"));
    if (key.isNull())
        return SqlFilter::nothing();
    return {quoted(QStringLiteral("BusinessUnique")) + QStringLiteral(" = ?"), {key}, {}};
}

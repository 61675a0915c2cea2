/*
 * Owns one SQLite connection and the ten Table and nine NamedQuery objects the windows work
 * through; all of them are children that share the connection name. The constructor opens the
 * database when the data directory exists. It then creates the tables with their file and index
 * names and loads each query's text, giving two queries a faster store form. Last it wires the
 * filters: events by location key, booking defaults and extra emails by the current customer, late
 * charges by the current invoice. Scrolling or closing the customers or invoices table re-runs the
 * dependent filters. The destructor deletes every statement before it removes the connection.
 */
#include "data/datamodule.h"

#include "data/datalocation.h"
#include "data/sessionstate.h"

#include <QAtomicInt>
#include <QDir>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Wraps an identifier in double quotes; here it is only given fixed column names.
QString quoted(const QString &identifier)
{
    return QLatin1Char('"') + identifier + QLatin1Char('"');
}

// The named queries' texts in the store's local SQL, exactly as the windows
// know them (some windows replace them at run time).
const QHash<QString, QStringList> &queryTexts()
{
    // Each query is kept as its lines of text; makeQuery hands them to setSqlLines unchanged.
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

DataModule::DataModule(const QString &dataDirectory, QObject *parent)
    : QObject(parent),
      dir(dataDirectory.isEmpty() ? ::dataDirectory(QDir::currentPath()) : dataDirectory)
{
    // fetchAndAddRelaxed returns the old value, so modules get Quillory-0, Quillory-1 and so on,
    // and each has its own connection.
    static QAtomicInt counter;
    connection = QStringLiteral("Quillory-%1").arg(counter.fetchAndAddRelaxed(1));

    {
        // The local handle ends with this scope. error stays empty only when the open succeeds,
        // yet the tables and queries are created either way, so callers check error or
        // isConnected.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(databaseFile(dir));
        if (!QDir(dir).exists()) {
            error = QStringLiteral("The data directory %1 does not exist.")
                        .arg(QDir::toNativeSeparators(dir));
        } else if (!db.open()) {
            error = db.lastError().databaseText();
        } else {
            QSqlQuery q(db);
            // WAL lets readers work alongside a writer. busy_timeout waits up to 5000 ms on a
            // locked database instead of failing at once.
            q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
            q.exec(QStringLiteral("PRAGMA busy_timeout=5000"));
            // A larger page cache keeps reading single records of the big
            // events table cheap.
            q.exec(QStringLiteral("PRAGMA cache_size=-32768"));
        }
    }

    // An empty index name gives the table no set index order.
    m_customers = makeTable(QStringLiteral("customer.DB"), QStringLiteral("TableCustomer"),
                            QStringLiteral("idxBusinessName"));
    m_invoices = makeTable(QStringLiteral("invoices.DB"), QStringLiteral("TableInvoices"),
                           QStringLiteral("idxNumberDesc"));
    m_settings = makeTable(QStringLiteral("settings.DB"), QStringLiteral("TableSettings"), {});
    m_events = makeTable(QStringLiteral("plandb.DB"), QStringLiteral("PlannerTable"), {});
    m_stagedEvents = makeTable(QStringLiteral("tempdb.DB"), QStringLiteral("TableTemp"), {});
    m_customerVenues = makeTable(QStringLiteral("location.DB"), QStringLiteral("TableLocation"),
                                 QStringLiteral("idxLoc-Custnum-name"));
    m_bookingDefaults =
        makeTable(QStringLiteral("custextras.db"), QStringLiteral("TableCustExtras"),
                  QStringLiteral("idxBusinessUnique"));
    m_locations = makeTable(QStringLiteral("resource.db"), QStringLiteral("TableResource"), {});
    m_extraEmails =
        makeTable(QStringLiteral("emailextras.DB"), QStringLiteral("TableEmailExtras"), {});
    m_lateCharges =
        makeTable(QStringLiteral("invoicecharges.DB"), QStringLiteral("TableInvoiceCharges"),
                  QStringLiteral("idxdateplusnumber"));

    m_uninvoicedEvents = makeQuery(QStringLiteral("QueryInvoice1"));
    m_eventGroup = makeQuery(QStringLiteral("QueryInvoice2"));
    m_invoiceDetails = makeQuery(QStringLiteral("QueryInvoice3"));
    m_invoiceEvents = makeQuery(QStringLiteral("QueryInvoice4"));
    m_invoiceList = makeQuery(QStringLiteral("QueryInvoice5"));
    m_lateInvoiceEvents = makeQuery(QStringLiteral("QueryInvoice6"));
    m_bookingHistory = makeQuery(QStringLiteral("QueryBookHistory"));
    m_linkCandidates = makeQuery(QStringLiteral("QueryAppointment"));
    m_printOutEvents = makeQuery(QStringLiteral("QueryPrinting"));
    // The invoice list's join makes one row per invoice and event before
    // DISTINCT keeps one per invoice and venue. Since an invoice fixes its
    // customer, the same rows come from joining each invoice with the distinct
    // venues of its customer's events, without the per-event rows.
    m_invoiceList->setStoreForm(
        QStringLiteral("SELECT i.*, c.businessname, c.businessunique, p.customerunique, p.venue\n"
                       "FROM invoices i\n"
                       "JOIN customer c ON i.invcustomerunique = c.businessunique\n"
                       "JOIN (SELECT DISTINCT CUSTOMERunique, VENUE FROM plandb) p\n"
                       "  ON i.invcustomerunique = p.customerunique\n"
                       "ORDER BY i.invnumber COLLATE NOCASE DESC"));
    // The print-out's selection bounds only the start from below: read that
    // way, it walks every later event of the location. An event it lists
    // either starts within the period (both ends of the start bounded on the
    // location index) or starts after the period yet ends within it, which
    // only an event ending before its start can do: those come from an index
    // of such events alone.
    m_printOutEvents->setStoreForm(
        QStringLiteral("SELECT p.STARTTIME, p.ENDTIME, p.SUBJECT, p.LOCATIONKEY, p.PLANNERKEY,\n"
                       "  p.NOTESextra, p.VENUE\n"
                       "FROM plandb p\n"
                       "WHERE p.LOCATIONKEY = :LC AND p.STARTTIME >= :SD AND p.STARTTIME <= :ED\n"
                       "  AND p.ENDTIME <= :ED\n"
                       "UNION ALL\n"
                       "SELECT p.STARTTIME, p.ENDTIME, p.SUBJECT, p.LOCATIONKEY, p.PLANNERKEY,\n"
                       "  p.NOTESextra, p.VENUE\n"
                       "FROM plandb p\n"
                       "WHERE p.LOCATIONKEY = :LC AND p.STARTTIME > :ED AND p.STARTTIME >= :SD\n"
                       "  AND p.ENDTIME <= :ED AND p.ENDTIME < p.STARTTIME\n"
                       "ORDER BY 1"));
    // Each named parameter gets its field type under the exact name and case the query text uses:
    // bc lower case here, BC upper case in the link candidates.
    for (NamedQuery *q : {m_eventGroup, m_invoiceEvents, m_lateInvoiceEvents})
        q->setParamType(QStringLiteral("bc"), FieldType::Alpha);
    m_invoiceDetails->setParamType(QStringLiteral("jk"), FieldType::Alpha);
    m_bookingHistory->setParamType(QStringLiteral("CUST"), FieldType::LongInt);
    m_linkCandidates->setParamType(QStringLiteral("BC"), FieldType::Alpha);
    m_linkCandidates->setParamType(QStringLiteral("CN"), FieldType::LongInt);
    m_printOutEvents->setParamType(QStringLiteral("SD"), FieldType::Timestamp);
    m_printOutEvents->setParamType(QStringLiteral("ED"), FieldType::Timestamp);
    m_printOutEvents->setParamType(QStringLiteral("LC"), FieldType::LongInt);

    // The events table is filtered by the location key text from the source, or "1" when no source
    // is set. Text that is not an integer gives a failed filter instead of a query.
    m_events->setFilterProvider([this] {
        return integerFilter(QStringLiteral("LOCATIONKEY"),
                             locationSource ? locationSource() : QStringLiteral("1"));
    });
    m_bookingDefaults->setFilterProvider([this] { return customerFilter(); });
    m_extraEmails->setFilterProvider([this] { return customerFilter(); });
    // Late charges follow the current invoice. There is nothing to show while invoices is closed,
    // inserting, or on a row with a null barcode.
    m_lateCharges->setFilterProvider([this]() -> SqlFilter {
        if (!m_invoices->isOpen() || m_invoices->state() == Table::State::Insert)
            return SqlFilter::nothing();
        const QVariant barcode = m_invoices->field(QStringLiteral("InvBarCode"));
        if (barcode.isNull())
            return SqlFilter::nothing();
        return {quoted(QStringLiteral("InvBarCode")) + QStringLiteral(" = ?"), {barcode}, {}};
    });

    // afterScroll re-filters the dependent tables on each move. stateChanged re-filters only on
    // closing, when their filters turn into nothing.
    connect(m_customers, &Table::afterScroll, this, &DataModule::refreshCustomerFilters);
    connect(m_customers, &Table::stateChanged, this, [this] {
        if (!m_customers->isOpen())
            refreshCustomerFilters();
    });
    connect(m_invoices, &Table::afterScroll, this, &DataModule::refreshInvoiceChargesFilter);
    connect(m_invoices, &Table::stateChanged, this, [this] {
        if (!m_invoices->isOpen())
            refreshInvoiceChargesFilter();
    });
}

// Only Table and NamedQuery children are deleted here; others go with QObject's own cleanup. The
// handle's scope ends before removeDatabase, which Qt warns about while a handle is still in use.
DataModule::~DataModule()
{
    // Every statement goes before the connection does.
    for (QObject *child : children())
        if (qobject_cast<Table *>(child) || qobject_cast<NamedQuery *>(child))
            delete child;
    {
        QSqlDatabase db = QSqlDatabase::database(connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

// Each table's readFailed signal is forwarded as this module's readFailed.
Table *DataModule::makeTable(const QString &fileName, const QString &name, const QString &index)
{
    auto *t = new Table(fileName, this);
    t->setObjectName(name);
    t->setConnectionName(connection);
    t->setIndexName(index);
    connect(t, &Table::readFailed, this, &DataModule::readFailed);
    return t;
}

NamedQuery *DataModule::makeQuery(const QString &name)
{
    auto *q = new NamedQuery(name, this);
    q->setConnectionName(connection);
    q->setSqlLines(queryText(name));
    return q;
}

QStringList DataModule::queryText(const QString &queryName)
{
    // An unknown query name gives an empty list.
    return queryTexts().value(queryName);
}

QSqlDatabase DataModule::database() const
{
    return QSqlDatabase::database(connection, false);
}

bool DataModule::isConnected() const
{
    return database().isOpen();
}

void DataModule::setLocationSource(std::function<QString()> locationKeyText)
{
    locationSource = std::move(locationKeyText);
}

void DataModule::setCustomerKeySource(std::function<QString()> custnumbText)
{
    customerKeySource = std::move(custnumbText);
}

// The lambda holds the raw state pointer, so state must outlive this module. A change of location
// key re-filters the events table directly.
void DataModule::setSessionState(SessionState *state)
{
    setLocationSource([state] { return state->locationKey; });
    connect(state, &SessionState::locationKeyChanged, m_events, &Table::refilter);
}

void DataModule::refreshCustomerFilters()
{
    m_bookingDefaults->refilter();
    m_extraEmails->refilter();
}

void DataModule::refreshInvoiceChargesFilter()
{
    m_lateCharges->refilter();
}

// Example: " 42 " is trimmed and parsed into the filter "LOCATIONKEY" = ? with 42 bound to it.
// "4x" gives a failed filter whose message quotes the text as given.
SqlFilter DataModule::integerFilter(const QString &column, const QString &text) const
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (!ok)
        return SqlFilter::failed(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return {quoted(column) + QStringLiteral(" = ?"), {value}, {}};
}

// A customer key source, when one is set, takes precedence over the current customers row, whose
// key is used only without a source.
SqlFilter DataModule::customerFilter() const
{
    if (customerKeySource)
        return integerFilter(QStringLiteral("BusinessUnique"), customerKeySource());
    if (!m_customers->isOpen() || m_customers->state() == Table::State::Insert)
        return SqlFilter::nothing();
    const QVariant key = m_customers->field(QStringLiteral("BusinessUnique"));
    if (key.isNull())
        return SqlFilter::nothing();
    return {quoted(QStringLiteral("BusinessUnique")) + QStringLiteral(" = ?"), {key}, {}};
}

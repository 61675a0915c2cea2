// The checker's side of the record stream: options, table registrations and
// the run record come in through DEF; each table's definition is decoded and
// the table brought to it in turn; GET hands back the error text.
#include "data/checker.h"

#include "data/datalocation.h"
#include "data/schema.h"

#include <QFile>
#include <QUuid>

#include <cstring>
#include <utility>

namespace {

// Holds the one checker that GET reads from and running reports. Each constructor takes this slot,
// and a destructor frees it only while it still holds itself, so with two checkers the later one
// wins.
Checker *instance = nullptr;

// Returns item i only when the record has that many items and item i holds a T, otherwise nullptr,
// so callers test the pointer rather than the size.
template <typename T> const T *valueAt(const DefRecord &record, int i)
{
    return i < record.size() ? std::get_if<T>(&record[i]) : nullptr;
}

} // namespace

// A fresh UUID makes each checker's connection name unique among the connections of the process.
Checker::Checker() : connection(QStringLiteral("quillory-check-") + QUuid::createUuid().toString())
{
    instance = this;
}

Checker::~Checker()
{
    closeDatabase();
    if (instance == this)
        instance = nullptr;
}

bool Checker::running()
{
    return instance != nullptr;
}

// The first item chooses the record's kind. A bool means options, a pointer means a table
// registration, and a qint32 is either the run record or one record of the definition being
// decoded.
void Checker::receive(const DefRecord &record)
{
    if (record.isEmpty())
        return;
    if (std::holds_alternative<bool>(record[0]))
        takeOptions(record);
    else if (std::holds_alternative<void *>(record[0]))
        takeRegistration(record);
    else if (const qint32 *n = valueAt<qint32>(record, 0)) {
        // Definition records are taken only while decode has a decoder installed, and only until
        // the first error. The decoder's own message is kept, with a general one when it gives
        // none.
        if (*n == DefStream::RunRecord)
            run();
        else if (decoder && decodeError.isEmpty() && !decoder->add(record, &decodeError))
            decodeError =
                decodeError.isEmpty() ? QStringLiteral("Bad definition record") : decodeError;
    }
}

void Checker::takeOptions(const DefRecord &record)
{
    const QString *dir = valueAt<QString>(record, 1);
    void *const *proc = valueAt<void *>(record, 2);
    // Options need exactly three items: the bool, the data directory and the progress procedure.
    if (record.size() != 3 || !dir || !proc) {
        error = QStringLiteral("The table check options are incomplete");
        return;
    }
    haveOptions = true;
    dataDirectory = *dir;
    callback = reinterpret_cast<ProgressCallback>(*proc);
}

void Checker::takeRegistration(const DefRecord &record)
{
    void *const *proc = valueAt<void *>(record, 0);
    const QString *file = valueAt<QString>(record, 1);
    if (record.size() != 2 || !*proc || !file || file->isEmpty()) {
        error = QStringLiteral("A table registration is incomplete");
        return;
    }
    // Registrations keep their arrival order, which is the order run checks the tables in and the
    // total reported at the finish.
    registrations.append({reinterpret_cast<TableDefinitionProc>(*proc), *file});
}

void Checker::run()
{
    // An error left by the options or a registration ends the run before any report is sent.
    if (!error.isEmpty())
        return;
    if (!haveOptions || dataDirectory.isEmpty()) {
        error = QStringLiteral("The table check was started without a data directory");
        return;
    }
    if (registrations.isEmpty()) {
        error = QStringLiteral("The table check was started without tables");
        return;
    }
    stopRequested = false;
    if (report(StatusStart, 0, QString(), QStringLiteral("Starting the table check")))
        checkAll();
    // Whether a stop was asked is fixed before the final report, so that report's message matches.
    // The test after closeDatabase also counts a stop seen during that report.
    const bool wasStopped = stopRequested;
    report(StatusFinish, int(registrations.size()), QString(),
           wasStopped ? QStringLiteral("Table check stopped")
                      : (error.isEmpty() ? QStringLiteral("Table check finished")
                                         : QStringLiteral("Table check failed")));
    closeDatabase();
    if ((stopRequested || wasStopped) && error.isEmpty())
        error = QStringLiteral("The table check was stopped by the user");
}

void Checker::checkAll()
{
    if (!ensureDataDirectory() || !openDatabase())
        return;
    {
        // This catalog is taken before any change; setAsideSummary uses it to leave out side
        // tables that were already in the file.
        QSqlDatabase db = QSqlDatabase::database(connection, false);
        CheckerDb::readCatalog(db, &tablesBefore);
    }
    // Tables are numbered from 1 for the reports. The first table that fails or is stopped ends
    // the run here, which skips saving scan positions and building the summary.
    for (int i = 0; i < registrations.size(); ++i)
        if (!checkTable(i + 1, registrations[i]))
            return;
    saveScanPositions();
    {
        QSqlDatabase db = QSqlDatabase::database(connection, false);
        setAside = CheckerDb::setAsideSummary(db, database, stamp(), tablesBefore);
    }
    if (thorough)
        QFile::remove(damageSeenFile(databaseFile(dataDirectory)));
    if (copiedTable)
        reclaimSpace();
}

bool Checker::decode(const Registration &registration, TableDef *def)
{
    DefStream::TableDecoder tableDecoder;
    // The decoder is installed only while the registration's procedure runs; receive passes each
    // definition record to it while it is set.
    decoder = &tableDecoder;
    decodeError.clear();
    registration.procedure();
    decoder = nullptr;
    if (decodeError.isEmpty() && !tableDecoder.complete())
        decodeError =
            QStringLiteral("The definition of %1 is incomplete").arg(registration.fileName);
    // The procedure must define the table it was registered for; the file names are compared
    // without regard to letter case.
    if (decodeError.isEmpty() &&
        tableDecoder.table().fileName.compare(registration.fileName, Qt::CaseInsensitive) != 0)
        decodeError = QStringLiteral("The definition procedure of %1 defines %2")
                          .arg(registration.fileName, tableDecoder.table().fileName);
    if (!decodeError.isEmpty()) {
        error = decodeError;
        return false;
    }
    *def = tableDecoder.table();
    // Indexes kept for speed are not part of the records.
    if (const TableDef *known = Schema::find(def->fileName))
        def->extraIndexes = known->extraIndexes;
    return true;
}

bool Checker::checkTable(int current, const Registration &registration)
{
    TableDef def;
    if (!decode(registration, &def))
        return false;
    const QString &file = registration.fileName;
    if (!report(StatusVerify, current, file, QStringLiteral("Verifying %1").arg(file)))
        return false;

    // A damaged result leads to repair and one more attempt; any other failure sets the error and
    // ends the check.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const CheckerDb::Result r = bringToDefinition(current, def);
        // A failure captured inside the pump during the store's work is rethrown here, on the
        // checker's own stack, and cleared so it is thrown only once.
        if (pumpFailure)
            std::rethrow_exception(std::exchange(pumpFailure, nullptr));
        if (r.ok)
            return !stopRequested;
        if (stopRequested)
            return false;
        if (!r.damaged) {
            error = r.error;
            return false;
        }
        if (!repair(current, file, r.error))
            return false;
    }
    return true;
}

int GET(unsigned char *buffer, int capacity)
{
    // The text is cut to capacity bytes of UTF-8, with capacity held within 0 to 255 so the length
    // fits in the first byte; for example, capacity 300 copies at most 255 bytes. With no checker
    // the length is 0.
    const QByteArray text =
        (instance ? instance->errorText() : QString()).toUtf8().left(qBound(0, capacity, 255));
    buffer[0] = static_cast<unsigned char>(text.size());
    std::memcpy(buffer + 1, text.constData(), size_t(text.size()));
    return int(text.size());
}

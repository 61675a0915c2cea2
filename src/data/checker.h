#pragma once

#include "data/checkerdb.h"
#include "data/defstream.h"
#include "data/statusrecord.h"

#include <QElapsedTimer>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>

// The table checker. It takes the record stream through DEF: the options,
// the table registrations, then the run record, during which it calls each
// table's definition procedure, decodes the records that procedure sends back
// into the table definition, and brings the table in quillory.db to it:
// verify, create, restructure, repair. Progress goes to the callback given in
// the options; the error text (empty on success) is read back with GET.
class Checker : public DefReceiver
{
public:
    Checker();
    ~Checker() override;
    Checker(const Checker &) = delete;
    Checker &operator=(const Checker &) = delete;

    void receive(const DefRecord &record) override;

    QString errorText() const { return error; }
    // After a run: what was set aside and where, for one message to the user.
    QString notice() const { return setAside; }
    // True while a checker exists in this process.
    static bool running();

    // Tables with at most this many rows get a full structural check of their
    // pages at every start; larger ones a light read of their first and last
    // row and of the next slice of their rows (see CheckerDb::examine). Every
    // table gets the full check when the last session did not close the
    // database (its journal is still there) or met damage while it ran.
    static constexpr qint64 FullCheckRowLimit = 5000;

    // While the store works on a table the last progress report is sent again
    // at this interval, so the window stays responsive and a request to stop
    // interrupts the work, rolling the table back. Tests set 0 (every step).
    static constexpr int DefaultPumpInterval = 100; // milliseconds
    static void setPumpInterval(int milliseconds);

    // Free bytes on the disk holding a folder; asked before a restructure
    // that copies a table. nullptr restores the system's own figure.
    using FreeSpaceProbe = std::function<qint64(const QString &directory)>;
    static void setFreeSpaceProbe(FreeSpaceProbe probe);

private:
    struct Registration
    {
        TableDefinitionProc procedure;
        QString fileName;
    };

    void takeOptions(const DefRecord &record);
    void takeRegistration(const DefRecord &record);
    void run();
    void checkAll();
    bool checkTable(int current, const Registration &registration);
    // Verifies one table and creates, restructures or re-indexes it as needed.
    CheckerDb::Result bringToDefinition(int current, const TableDef &def);
    CheckerDb::Result rebuildIndexes(int current, const TableDef &def,
                                     const CheckerDb::StoredTable &stored);
    bool decode(const Registration &registration, TableDef *def);
    bool ensureDataDirectory();
    // Opens the database file of the data directory, behind any links to it.
    bool openDatabase();
    void closeDatabase();
    // Keeps where the next slice of each large table starts, for the next run.
    void saveScanPositions();
    // Refuses a restructure that copies the table when the disk lacks the room.
    CheckerDb::Result checkRoom(const TableDef &def);
    // Gives the pages of the old copies of tables copied in this run back to
    // the disk.
    void reclaimSpace();
    // Asks before rebuilding a damaged database file; false when stopped or failed.
    bool repair(int current, const QString &name, const QString &problem);
    // Sends one progress report; false when the user asked to stop.
    bool report(StatusKind kind, int current, const QString &name, const QString &action);
    QString stamp() const;
    // Calls pump() from within the store's work on the checker's connection.
    void installPump();
    // Sends the last report again when the interval has passed; false to
    // interrupt the statement running.
    bool pump();

    bool haveOptions = false;
    QString dataDirectory;
    QString database; // the database file, behind any links to it
    ProgressCallback callback = nullptr;
    QList<Registration> registrations;
    DefStream::TableDecoder *decoder = nullptr;
    QString decodeError;
    QString connection;
    QString error;
    bool stopRequested = false;
    bool repaired = false;
    bool thorough = false;
    bool copiedTable = false;
    QHash<QString, qint64> scanFrom; // table -> rowid where the next slice starts
    mutable QString runStamp;        // one stamp for everything one run names
    QString setAside;
    CheckerDb::Catalog tablesBefore; // what the file held when the check began
    StatusRecord lastReport{};
    bool haveLastReport = false;
    bool pumping = false;
    QElapsedTimer sincePump;
    std::exception_ptr pumpFailure;
};

// Writes the checker's error text into buffer as a length byte followed by at
// most capacity characters (capacity at most 255). Returns the length.
int GET(unsigned char *buffer, int capacity);

/*
 * Runs the table check through the checker's definition stream. One Checker is fed, while a
 * DefReceiver scope points the stream at it, first the options record, then one record for each
 * registered table definition, and last a run record. After the run, the text that GET returns is
 * turned into CheckTablesError. That error takes precedence over an exception thrown while the
 * stream was fed, which is rethrown only when the text is empty.
 */
#include "data/checktables.h"

#include "data/checker.h"
#include "data/tabledefinitions.h"

#include <exception>

void CheckTables(const CheckOptions &options)
{
    QString notice;
    CheckTables(options, &notice);
}

void CheckTables(const CheckOptions &options, QString *notice)
{
    // The first option must hold the bool flag; anything else is rejected before a Checker exists.
    if (options.isEmpty() || !std::holds_alternative<bool>(options.first()))
        throw CheckTablesError(QStringLiteral("CheckTables invalid parameter"));
    // The checker is part of the program; only one check runs at a time, and
    // a check started from inside a running one is refused.
    if (Checker::running())
        throw CheckTablesError(QStringLiteral("TBLSCN.DLL is busy"));

    QString errorText;
    std::exception_ptr failure;
    {
        Checker checker;
        DefReceiver::Scope scope(&checker);
        try {
            DEF(options);
            for (const TableDefinitions::Registration &r : TableDefinitions::registrations())
                DEF({reinterpret_cast<void *>(r.procedure), r.fileName});
            DEF({qint32(DefStream::RunRecord)});
        } catch (...) {
            failure = std::current_exception();
        }
        *notice = checker.notice();
        unsigned char buffer[256];
        // GET fills a length-prefixed buffer: buffer[0] is the byte count, and the UTF-8 text
        // follows it. 255 bytes leaves room for that prefix inside 256.
        GET(buffer, 255);
        errorText = QString::fromUtf8(reinterpret_cast<const char *>(buffer + 1), buffer[0]);
    }
    if (!errorText.isEmpty())
        throw CheckTablesError(errorText);
    if (failure)
        std::rethrow_exception(failure);
}

CheckOptions checkOptions(const QString &dataDirectory, ProgressCallback callback)
{
    return {false, dataDirectory, reinterpret_cast<void *>(callback)};
}

// Passes a null callback, so no window is shown. Only CheckTablesError is turned into false; any
// other exception passes through to the caller.
bool prepareDatabase(const QString &dataDirectory, QString *error)
{
    try {
        CheckTables(checkOptions(dataDirectory, nullptr));
    } catch (const CheckTablesError &e) {
        if (error)
            *error = e.message();
        return false;
    }
    if (error)
        error->clear();
    return true;
}

#pragma once

#include "common/money.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <functional>

// One row of the events table (plandb) in C++ types. Times are the diary's
// wall-clock date and time as stored, held without a time zone (as UTC, the
// way the planner holds them). A blank field reads as the value the planner
// gives it: no caption flag as a caption bar, no colour as white, the rest as
// empty, zero or No.
struct EventRecord
{
    // The location of the penalty events of late-payment charges: no resource
    // has it, so no planner page shows them.
    static constexpr qint64 PenaltyLocation = 9999;
    // The box colour of an event stored without one.
    static constexpr qint64 BlankColor = 0x00FFFFFF;

    qint64 location = 0; // LOCATIONKEY
    QString key;         // PLANNERKEY
    qint64 customerKey = 0;
    QString invoiceNumber;
    QString barcode;
    bool group = false; // GroupEventFlag
    QDateTime start;
    QDateTime end;
    QString notes;     // the box text, lines separated by carriage returns
    QString noteExtra; // NOTESextra, the event's own note
    QString subject;
    QString colorName; // not used; stays empty
    // The box colour as stored: 0x00BBGGRR, a system colour with the high bit
    // set (a negative number).
    qint64 color = BlankColor;
    double image = 0;
    bool caption = true;
    QString venue;
    Money cost;           // COSTperSESSION
    bool perHour = false; // AMOUNTflag
    Money expenses;
    int sessionLength = 0; // minutes from start to end
    bool invoiceRaised = false;

    bool operator==(const EventRecord &) const = default;

    // Reads every bound field through a field getter (a table's or a query's).
    static EventRecord fromFields(const std::function<QVariant(const QString &)> &field);

    // Sets every bound field through a setter; with `stored` given, only the
    // fields whose value differs from it. Stops at the first refusal and
    // returns false.
    bool writeFields(const std::function<bool(const QString &, const QVariant &)> &setField,
                     const EventRecord *stored = nullptr) const;
};

#pragma once

#include "seedrandom.h"
#include "seedworkspace.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QStringList>

#include <cstdio>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace SeedDetail {

// One field value: blank, integer (also money, times and flags), real or text
// (UTF-16, or UTF-8 that must outlive the write call, or a literal).
using Value = std::variant<std::monostate, qint64, double, QString, std::string_view, const char *>;

inline std::string_view utf8(const QByteArray &text)
{
    return std::string_view(text.constData(), std::size_t(text.size()));
}

// A short text built on the stack, for dates, times and keys.
struct ShortText
{
    char text[48];
    int size = 0;
    operator std::string_view() const { return std::string_view(text, std::size_t(size)); }
};

// Inserts rows of one table through one prepared statement, straight on the
// SQLite handle of the connection: a million rows through QSqlQuery cost more
// than the rest of the seeding together.
class RowWriter
{
public:
    RowWriter(const QSqlDatabase &db, const QString &table, const QStringList &columns);
    ~RowWriter();
    RowWriter(const RowWriter &) = delete;
    RowWriter &operator=(const RowWriter &) = delete;

    // Values in column order; false with error() on the first failure.
    bool write(std::initializer_list<Value> values);
    QString error() const { return message; }

private:
    sqlite3 *handle = nullptr;
    sqlite3_stmt *statement = nullptr;
    int columnCount = 0;
    QString message;
};

// What the tables seeded first tell the later ones.
struct Context
{
    QSqlDatabase db;
    SeedSizes sizes;
    SeedRandom random{0};
    QString error;
    std::vector<QString> customerNames; // index = BusinessUnique - 1
    std::vector<int> customerVenues;    // index into venues(), the usual venue
    Seed::Progress progress;

    void step(const QString &name) const
    {
        if (progress)
            progress(name);
    }
};

// Money in 1/10000 of the currency unit.
constexpr qint64 pounds(double amount)
{
    return static_cast<qint64>(amount * 10000.0 + (amount < 0 ? -0.5 : 0.5));
}
// Dates and timestamps in the store's text forms.
inline ShortText dateValue(const QDate &date)
{
    ShortText t;
    t.size = std::snprintf(t.text, sizeof t.text, "%04d-%02d-%02d", date.year(), date.month(),
                           date.day());
    return t;
}
inline ShortText stampValue(const QDate &date, int minuteOfDay)
{
    ShortText t;
    t.size = std::snprintf(t.text, sizeof t.text, "%04d-%02d-%02d %02d:%02d:00", date.year(),
                           date.month(), date.day(), minuteOfDay / 60, minuteOfDay % 60);
    return t;
}
inline Value flag(bool on)
{
    return qint64(on ? 1 : 0);
}

std::span<const char *const> venues();
std::span<const char *const> subjects();
std::span<const char *const> resourceNames();

bool seedSettingsAndResources(Context &context);
bool seedCustomers(Context &context);
bool seedEventsAndInvoices(Context &context);

} // namespace SeedDetail

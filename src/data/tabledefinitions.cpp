/*
 * Pairs each table's definition procedure with its file name; the procedure for table N replays
 * the records DefStream makes for the Nth Schema table through DEF.
 */
#include "data/tabledefinitions.h"

#include "data/schema.h"

#include <utility>

namespace {

template <int N> void defineTable()
{
    for (const DefRecord &record : DefStream::tableRecords(Schema::tables().at(N)))
        DEF(record);
}

template <int... N> QList<TableDefinitions::Registration> build(std::integer_sequence<int, N...>)
{
    return {TableDefinitions::Registration{&defineTable<N>, Schema::tables().at(N).fileName}...};
}

} // namespace

namespace TableDefinitions {

const QList<Registration> &registrations()
{
    // Built once on first call; the assert ties the fixed count of ten to Schema::tables().
    static const QList<Registration> all = build(std::make_integer_sequence<int, 10>());
    Q_ASSERT(all.size() == Schema::tables().size());
    return all;
}

} // namespace TableDefinitions

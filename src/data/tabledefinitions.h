#pragma once

#include "data/defstream.h"

#include <QList>
#include <QString>

// The ten table-definition procedures. Each sends its table's records to DEF
// when the checker calls it; the check registers them in this order.
namespace TableDefinitions {

struct Registration
{
    TableDefinitionProc procedure;
    QString fileName;
};

const QList<Registration> &registrations();

} // namespace TableDefinitions

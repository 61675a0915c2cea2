/*
 * Builds the fixed list of table definitions once and derives SQLite statements from it.
 * buildTables fills each table's fields, key, indexes and checks, where every field reference is a
 * 1-based position in the field list, hence the n - 1 and i + 1 below. Schema::tables keeps the
 * list in a function-local static and find looks a table up by name or file name. createTableSql
 * writes a table's columns with declared types, defaults, checks and key constraint, and
 * createIndexSql writes its plain, partial and unique indexes.
 */
#include "data/schema.h"

namespace {

using FT = FieldType;

// Text fields carry a size that declaredType writes into the column type, as VARCHAR(40) for a
// size of 40.
FieldDef alpha(const char *n, int size)
{
    return {QString::fromLatin1(n), FT::Alpha, size};
}
FieldDef memo(const char *n, int size)
{
    return {QString::fromLatin1(n), FT::Memo, size};
}
// Fields of other types get size 0, which declaredType ignores.
FieldDef of(const char *n, FT type)
{
    return {QString::fromLatin1(n), type, 0};
}
IndexDef index(const char *n, QList<int> fields, bool descending = false)
{
    return {QString::fromLatin1(n), std::move(fields), descending};
}
IndexDef exact(const char *n, QList<int> fields)
{
    return {QString::fromLatin1(n), std::move(fields), false, true};
}
// A key is an unnamed list of field numbers; only its fields are used when building the table.
IndexDef key(QList<int> fields)
{
    return {QString(), std::move(fields), false};
}
// A check with only a default; minDflt adds a lower bound that createTableSql writes as a CHECK
// letting NULL through.
CheckDef dflt(int field, QVariant value)
{
    return {field, std::nullopt, std::move(value)};
}
CheckDef minDflt(int field, QVariant minimum, QVariant value)
{
    return {field, std::move(minimum), std::move(value)};
}

// Wraps the value as qint64 so sqlLiteral formats it as a number rather than as a bool or text.
QVariant i64(qint64 v)
{
    return QVariant::fromValue<qint64>(v);
}

QList<TableDef> buildTables()
{
    QList<TableDef> t;

    // The key is led by the autoincrement CustExKey, so it needs no separate key constraint; the
    // check on field 5, CostPerSession, gives default 0 and minimum 0.
    t.append(
        {"custextras",
         "custextras.DB",
         "DBWINUS0",
         {of("CustExKey", FT::AutoInc), of("BusinessUnique", FT::LongInt), alpha("Subject", 50),
          alpha("Venue", 50), of("CostPerSession", FT::Money), alpha("Color", 30)},
         key({1, 2}),
         {index("idxBusinessUnique", {2})},
         {minDflt(5, i64(0), i64(0))}});

    // The key is the autoincrement field alone; surnamefirstname lists Surname before Firstname,
    // fields 5 then 4.
    t.append({"customer",
              "customer.DB",
              "DBWINUS0",
              {of("BusinessUnique", FT::AutoInc), alpha("BusinessName", 40), alpha("Reference", 20),
               alpha("Firstname", 25), alpha("Surname", 25), alpha("Address1", 40),
               alpha("Address2", 40), alpha("Address3", 30), alpha("County", 25),
               alpha("Postcode", 8), alpha("Telephone", 25), alpha("FAX", 25), alpha("Mobile", 25),
               alpha("Email", 50), memo("Comments", 50)},
              key({1}),
              {index("surnamefirstname", {5, 4}), index("idxBusinessName", {2})},
              {}});

    t.append(
        {"emailextras",
         "emailextras.DB",
         "DBWINUS0",
         {of("Emailunique", FT::AutoInc), of("BusinessUnique", FT::LongInt), alpha("Email", 50)},
         key({1}),
         {index("idxEmailBusinessUnique", {2})},
         {}});

    // The default on field 6 sets PenaltySelect to 0; idxdateplusnumber covers ChargesDate and
    // InvNumber, fields 2 and 7.
    t.append(
        {"invoicecharges",
         "invoicecharges.DB",
         "DBWINUS0",
         {of("LateUnique", FT::AutoInc), of("ChargesDate", FT::Date),
          of("PenaltyFromDate", FT::Date), of("PenaltyToDate", FT::Date),
          of("PenaltyCost", FT::Money), of("PenaltySelect", FT::LongInt), alpha("InvNumber", 16),
          of("InvCustomerUnique", FT::LongInt), alpha("InvBarCode", 8), alpha("PLANNERKEY", 40)},
         key({1}),
         {index("idxdateplusnumber", {2, 7}), index("idxChargesDate", {2}),
          index("idxInvBarCode", {9}), index("idxInvNumber", {7}), index("idxplannerkey", {10})},
         {dflt(6, i64(0))}});

    // The checks count fields from 1: dflt(10, false) lands on InvDiscountedYN and becomes DEFAULT
    // 0, while dflt(8, i64(0)) lands on InvExpensesTotal.
    t.append(
        {"invoices",
         "invoices.DB",
         "DBWINUS0",
         {of("InvID", FT::AutoInc),
          of("InvDate", FT::Date),
          alpha("InvNumber", 16),
          alpha("InvBarCode", 8),
          of("InvNumberSessions", FT::LongInt),
          of("InvCustomerUnique", FT::LongInt),
          of("InvCostTotal", FT::Money),
          of("InvExpensesTotal", FT::Money),
          of("InvVATTotal", FT::Money),
          of("InvDiscountedYN", FT::Logical),
          of("InvDiscountTotal", FT::Money),
          of("InvDeliveredYN", FT::Logical),
          of("InvDeliveryDate", FT::Date),
          of("InvDeliveryMethodID", FT::LongInt),
          of("InvOverdueDate", FT::Date),
          of("InvPaidYN", FT::Logical),
          of("InvPaidDate", FT::Date),
          of("InvPaidMethodID", FT::LongInt),
          of("InvWarningYN", FT::Logical),
          of("InvWarningDate", FT::Date),
          of("InvWarningMethodID", FT::LongInt),
          of("InvReminderYN", FT::Logical),
          of("InvReminderDate", FT::Date),
          of("InvFinalReminderYN", FT::Logical),
          of("InvFinalReminderDate", FT::Date),
          of("InvLatePaidYN", FT::Logical),
          of("InvCancelledYN", FT::Logical),
          of("InvPartPayValue", FT::Money),
          of("InvAdditionalCharges1", FT::Money),
          of("InvAdditionalCharges2", FT::Money),
          of("InvAdditionalCharges3", FT::Money)},
         key({1, 2}),
         {index("idxDateBarcode", {2, 4}), index("idxInvNumber", {3}), index("idxBarCode", {4}),
          index("idxNumberDesc", {3}, true), index("idxDateDesc", {2}, true)},
         {dflt(8, i64(0)), dflt(9, i64(0)), dflt(10, false), dflt(11, i64(0)), dflt(12, false),
          dflt(16, false), dflt(19, false), dflt(22, false), dflt(24, false), dflt(26, false),
          dflt(27, false), dflt(28, i64(0))}});

    // An invoice is looked up by its number. The invoice list's status
    // filters read the few invoices of one status in list order from partial
    // indexes whose conditions the filters repeat word for word.
    auto byNumberWhere = [&](const char *name, const char *where) {
        // Each status index is a descending index on InvNumber, field 3, limited to the rows its
        // condition selects.
        IndexDef i = index(name, {3}, true);
        i.where = QString::fromLatin1(where);
        return i;
    };
    // Assigns the extras of the table appended last, so it must follow the invoices append; the
    // uniqueKey loop before the return appends afterwards, so such assignments must stay above it
    // or they would wipe that index.
    t.last().extraIndexes = {exact("byNumber", {3}),
                             byNumberWhere("byNumberUnpaid", "\"InvPaidYN\" IS NOT 1"),
                             byNumberWhere("byNumberUndelivered", "\"InvDeliveredYN\" IS NOT 1"),
                             byNumberWhere("byNumberLate", "\"InvLatePaidYN\" = 1"),
                             byNumberWhere("byNumberCredited", "\"InvCancelledYN\" = 1")};

    // The key starts with the autoincrement LocationResource, so no key constraint is added for
    // it.
    t.append(
        {"location",
         "location.DB",
         "DBWINUS0",
         {of("LocationResource", FT::AutoInc), of("CustomerUnique", FT::LongInt),
          alpha("LocationName", 75), alpha("LocationAddress1", 40), alpha("LocationAddress2", 40),
          alpha("LocationAddress3", 40), alpha("LocationCounty", 30), alpha("LocationPostCode", 8),
          alpha("LocationCaretaker", 75)},
         key({1, 2}),
         {index("idxLoc-CustUnique", {2}), index("idxLoc-Custnum-name", {2, 3})},
         {}});

    // The key's first field, LOCATIONKEY, is a plain LongInt, so this table gets both a PRIMARY
    // KEY constraint over fields 1 to 5 and a uniqueKey index; checks keep LOCATIONKEY at 0 or
    // more, and default GroupEventFlag and AMOUNTflag to false and CAPTION to true.
    t.append({"plandb",
              "plandb.DB",
              "ANSIINTL",
              {of("LOCATIONKEY", FT::LongInt),
               alpha("PLANNERKEY", 40),
               of("CUSTOMERunique", FT::LongInt),
               alpha("INVOICEnumber", 16),
               alpha("INVOICEbarcode", 8),
               of("GroupEventFlag", FT::Logical),
               of("STARTTIME", FT::Timestamp),
               of("ENDTIME", FT::Timestamp),
               memo("NOTES", 240),
               alpha("NOTESextra", 50),
               alpha("SUBJECT", 50),
               alpha("COLORNAME", 30),
               of("COLOR", FT::LongInt),
               of("IMAGE", FT::Number),
               of("CAPTION", FT::Logical),
               alpha("VENUE", 50),
               of("COSTperSESSION", FT::Money),
               of("AMOUNTflag", FT::Logical),
               of("EXPENSES", FT::Money),
               of("SESSIONLENGTH", FT::LongInt),
               of("INVOICERAISED", FT::Logical)},
              key({1, 2, 3, 4, 5}),
              {index("idxInvoiceNumber", {4}), index("idxInvoiceBarCode", {5}),
               index("idxCustomerUnique", {3}), index("ixdLocationKey", {1}),
               index("idxPlannerKey", {2})},
              {minDflt(1, i64(0), i64(0)), dflt(6, false), dflt(15, true), dflt(18, false)}});

    // The planner and the print-out read one location's days at a time; an
    // event group is looked up by its barcode. Events that end before they
    // start (old data) are few; their own index lets the print-out find those
    // starting after its period without reading every later event.
    IndexDef reversed = index("byLocationReversed", {1, 7});
    // Covers LOCATIONKEY and STARTTIME, fields 1 and 7, only for rows whose end is before their
    // start.
    reversed.where = QStringLiteral("\"ENDTIME\" < \"STARTTIME\"");
    // The events not invoiced yet, by start, with every column the invoices
    // page lists of them, so the list is read from the index alone.
    IndexDef notInvoiced = exact("byStartNotInvoiced", {7, 5, 8, 11, 6, 21});
    notInvoiced.where = QStringLiteral("\"INVOICERAISED\" = 0");
    // byLocationStart orders by LOCATIONKEY, STARTTIME and ENDTIME.
    t.last().extraIndexes = {index("byLocationStart", {1, 7, 8}), exact("byBarcode", {5}), reversed,
                             notInvoiced};

    // The key is led by the autoincrement ResourceUnique, so fields 2 and 3 in it add no
    // constraint.
    t.append(
        {"resource",
         "resource.db",
         "DBWINUS0",
         {of("ResourceUnique", FT::AutoInc), of("ResNumber", FT::LongInt), alpha("ResName", 30)},
         key({1, 2, 3}),
         {index("idxResNumber", {2}), index("idxResourceUnique", {1})},
         {}});

    // Built as a local so keyBlockSize can be set before the table is appended. The check on field
    // 21, StartTime, gives a default of 9 * 3600 * 1000 = 32400000; InvoiceTerms and
    // InvoiceTerms2, fields 26 and 27, default to 30 and 7 with a minimum of 0, and VATRate
    // defaults to the text '0'.
    TableDef settings{"settings",
                      "settings.DB",
                      "DBWINUS0",
                      {of("SettingsUnique", FT::AutoInc),
                       alpha("CompanyName", 50),
                       alpha("CompanyNumber", 30),
                       alpha("VATregNumber", 30),
                       alpha("VATRate", 5),
                       alpha("Address1", 30),
                       alpha("Address2", 30),
                       alpha("Address3", 30),
                       alpha("PostCode", 12),
                       alpha("County", 20),
                       alpha("PhoneNumber", 30),
                       alpha("FaxNumber", 30),
                       alpha("MobileNumber", 20),
                       alpha("Email", 75),
                       alpha("MSN", 75),
                       alpha("Skype", 75),
                       alpha("AOL", 75),
                       alpha("YAHOO", 75),
                       alpha("ICQ", 75),
                       alpha("ContactName", 50),
                       of("StartTime", FT::Time),
                       of("EndTime", FT::Time),
                       of("BasicCost", FT::Money),
                       of("PerHourYN", FT::Logical),
                       of("InvoiceNumberSaved", FT::LongInt),
                       of("InvoiceTerms", FT::LongInt),
                       of("InvoiceTerms2", FT::LongInt),
                       alpha("PayeeName", 30),
                       memo("TermsandConditions", 60),
                       memo("TermsandCondShort", 60),
                       of("Logo", FT::Graphic),
                       alpha("Host", 60),
                       alpha("UserID", 60),
                       of("PortNumber", FT::LongInt),
                       alpha("FromAddress", 100),
                       alpha("FromName", 100),
                       alpha("ReplyTo", 100),
                       alpha("Password", 100)},
                      key({1}),
                      {},
                      {dflt(5, QStringLiteral("0")), dflt(21, i64(9 * 3600 * 1000)),
                       dflt(23, i64(0)), dflt(24, true), minDflt(26, i64(0), i64(30)),
                       minDflt(27, i64(0), i64(7)), dflt(34, i64(0))}};
    settings.keyBlockSize = 16384;
    t.append(settings);

    // With no key and no indexes this table gets neither a PRIMARY KEY clause, a uniqueKey index
    // nor any CREATE INDEX statement.
    t.append({"tempdb",
              "tempdb.DB",
              "ANSIINTL",
              {of("EVENTdate", FT::Date),
               alpha("CUSTOMERname", 50),
               of("CUSTOMERunique", FT::LongInt),
               alpha("INVOICEnumber", 16),
               alpha("INVOICEbarcode", 8),
               of("GroupEventFlag", FT::Logical),
               of("STARTTIME", FT::Time),
               of("ENDTIME", FT::Time),
               memo("NOTES", 240),
               alpha("NOTESextra", 50),
               alpha("SUBJECT", 50),
               alpha("COLORNAME", 30),
               of("COLOR", FT::LongInt),
               of("CAPTION", FT::Logical),
               alpha("VENUE", 50),
               of("COSTperSESSION", FT::Money),
               of("AMOUNTflag", FT::Logical),
               of("EXPENSES", FT::Money),
               of("SESSIONLENGTH", FT::LongInt),
               of("INVOICERAISED", FT::Logical)},
              std::nullopt,
              {},
              // No minimum on COLOR: the palette's system colours are stored
              // as negative numbers, and the table is emptied at every start.
              {dflt(6, false), dflt(14, true), dflt(16, i64(0)), dflt(17, false), dflt(18, i64(0)),
               dflt(20, false)}});

    // A key led by an autoincrement field is unique through it. Any other key
    // is a primary key of the store, which lets two rows repeat a key as long
    // as a field of it is blank (no two NULLs are equal there); a unique index
    // that counts blanks as equal closes that gap.
    for (TableDef &table : t)
        if (table.key && table.fields[table.key->fields.first() - 1].type != FT::AutoInc)
            table.extraIndexes.append(
                {QStringLiteral("uniqueKey"), table.key->fields, false, true, true});
    // By now plandb, the only table here whose key is not led by an autoincrement field, carries
    // the added uniqueKey index.
    return t;
}

QString sqlLiteral(const QVariant &v)
{
    // Bools are tested before the number fallback so false becomes 0 rather than going through
    // toLongLong.
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    if (v.typeId() == QMetaType::QString) {
        QString s = v.toString();
        // Embedded single quotes are doubled, so it's becomes 'it''s'.
        s.replace(QLatin1Char('\''), QLatin1String("''"));
        return QLatin1Char('\'') + s + QLatin1Char('\'');
    }
    // Every other type, qint64 defaults included, is written through toLongLong.
    return QString::number(v.toLongLong());
}

QString quoted(const QString &identifier)
{
    // Double quotes let names such as location_idxLoc-CustUnique, with its hyphen, stand as
    // identifiers.
    return QLatin1Char('"') + identifier + QLatin1Char('"');
}

} // namespace

int TableDef::fieldIndex(const QString &fieldName) const
{
    // A linear scan ignoring case that returns the 0-based position, or -1 when no field has the
    // name.
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

const FieldDef *TableDef::field(const QString &fieldName) const
{
    const int i = fieldIndex(fieldName);
    // The pointer points into this definition's own field list; from Schema::tables it stays valid
    // for the whole run.
    return i < 0 ? nullptr : &fields[i];
}

const CheckDef *TableDef::checkFor(int fieldNumber) const
{
    // Takes a 1-based field number and returns the first check on it, or null when none.
    for (const CheckDef &c : checks)
        if (c.field == fieldNumber)
            return &c;
    return nullptr;
}

namespace Schema {

const QList<TableDef> &tables()
{
    // Built on the first call only; C++ runs this initialisation once even with concurrent first
    // calls.
    static const QList<TableDef> all = buildTables();
    return all;
}

const TableDef *find(const QString &nameOrFile)
{
    // Either form matches ignoring case, so "Customer.DB" and "CUSTOMER" both find customer, and
    // resource's "resource.db" is found as "resource.DB".
    for (const TableDef &t : tables())
        if (t.name.compare(nameOrFile, Qt::CaseInsensitive) == 0 ||
            t.fileName.compare(nameOrFile, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

// Declared types carry the field type and size, so the table check can
// read them back; each name also gives SQLite the storage affinity wanted.
QString declaredType(const FieldDef &field)
{
    // For example BusinessName of size 40 becomes VARCHAR(40) and InvPaidYN becomes BOOLINT.
    switch (field.type) {
    case FieldType::Alpha:
        return QStringLiteral("VARCHAR(%1)").arg(field.size);
    case FieldType::Memo:
        return QStringLiteral("MEMOTEXT(%1)").arg(field.size);
    case FieldType::Number:
        return QStringLiteral("REAL");
    case FieldType::Money:
        return QStringLiteral("MONEYINT");
    case FieldType::Date:
        return QStringLiteral("DATETEXT");
    case FieldType::Graphic:
        return QStringLiteral("BLOB");
    case FieldType::LongInt:
        return QStringLiteral("INTEGER");
    case FieldType::Time:
        return QStringLiteral("TIMEINT");
    case FieldType::Timestamp:
        return QStringLiteral("TIMESTAMPTEXT");
    case FieldType::Logical:
        return QStringLiteral("BOOLINT");
    case FieldType::AutoInc:
        return QStringLiteral("INTEGER");
    }
    // Reached only for a value outside the enum, giving an empty type.
    return QString();
}

QString createTableSql(const TableDef &table, const QString &sqlName)
{
    QStringList columns;
    for (int i = 0; i < table.fields.size(); ++i) {
        const FieldDef &f = table.fields[i];
        QString col = quoted(f.name) + QLatin1Char(' ') + declaredType(f);
        // AutoInc is declared INTEGER, which SQLite requires for PRIMARY KEY AUTOINCREMENT.
        if (f.type == FieldType::AutoInc)
            col += QStringLiteral(" PRIMARY KEY AUTOINCREMENT");
        // Checks are looked up by 1-based number, so StartTime becomes "StartTime" TIMEINT DEFAULT
        // 32400000 and InvoiceTerms becomes "InvoiceTerms" INTEGER DEFAULT 30 CHECK
        // ("InvoiceTerms" IS NULL OR "InvoiceTerms" >= 0).
        if (const CheckDef *c = table.checkFor(i + 1)) {
            if (c->defaultValue)
                col += QStringLiteral(" DEFAULT ") + sqlLiteral(*c->defaultValue);
            if (c->minimum)
                col += QStringLiteral(" CHECK (%1 IS NULL OR %1 >= %2)")
                           .arg(quoted(f.name), sqlLiteral(*c->minimum));
        }
        columns << col;
    }
    // A key that starts with an autoincrement field is unique through it; any
    // other key is a unique constraint of its own (text compared with case).
    if (table.key && table.fields[table.key->fields.first() - 1].type != FieldType::AutoInc) {
        QStringList keyCols;
        for (int n : table.key->fields)
            keyCols << quoted(table.fields[n - 1].name);
        // For plandb this writes PRIMARY KEY ("LOCATIONKEY", "PLANNERKEY", "CUSTOMERunique",
        // "INVOICEnumber", "INVOICEbarcode").
        columns << QStringLiteral("PRIMARY KEY (%1)").arg(keyCols.join(QStringLiteral(", ")));
    }
    // A non-empty sqlName creates the table under that name with the same columns; an empty one
    // uses the table's own name.
    return QStringLiteral("CREATE TABLE %1 (\n  %2\n)")
        .arg(quoted(sqlName.isEmpty() ? table.name : sqlName),
             columns.join(QStringLiteral(",\n  ")));
}

QString indexSqlName(const TableDef &table, const IndexDef &index)
{
    // The table prefix keeps indexes of the same name apart, as idxInvNumber in both invoices and
    // invoicecharges becomes invoices_idxInvNumber and invoicecharges_idxInvNumber.
    return table.name + QLatin1Char('_') + index.name;
}

// Blank fields are stored as NULL and read as an empty blob here, a value no
// key field ever holds, so two rows alike up to their blanks collide. Rows
// without a blank key field are left to the primary key.
static QString uniqueIndexSql(const TableDef &table, const IndexDef &index)
{
    QStringList cols, blanks;
    for (int n : index.fields) {
        const QString name = quoted(table.fields[n - 1].name);
        cols << QStringLiteral("ifnull(%1, x'')").arg(name);
        blanks << name + QStringLiteral(" IS NULL");
    }
    // For plandb's uniqueKey this gives a unique index over ifnull of each of the five key
    // columns, limited to rows where any of them IS NULL.
    return QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (%3) WHERE %4")
        .arg(quoted(indexSqlName(table, index)), quoted(table.name),
             cols.join(QStringLiteral(", ")), blanks.join(QStringLiteral(" OR ")));
}

QStringList createIndexSql(const TableDef &table)
{
    QStringList statements;
    // Declared indexes come first, then the extras; a unique one takes the branch above and uses
    // none of the case, order or condition settings below.
    for (const IndexDef &index : table.indexes + table.extraIndexes) {
        if (index.unique) {
            statements << uniqueIndexSql(table, index);
            continue;
        }
        QStringList cols;
        for (int n : index.fields) {
            const FieldDef &f = table.fields[n - 1];
            QString col = quoted(f.name);
            // Only text and memo columns get NOCASE, and not when the index asks for exact case;
            // number columns keep their own ordering.
            if ((f.type == FieldType::Alpha || f.type == FieldType::Memo) && !index.exactCase)
                col += QStringLiteral(" COLLATE NOCASE");
            if (index.descending)
                col += QStringLiteral(" DESC");
            cols << col;
        }
        QString statement = QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                                .arg(quoted(indexSqlName(table, index)), quoted(table.name),
                                     cols.join(QStringLiteral(", ")));
        // The condition is copied verbatim, making a partial index that a query can use only when
        // its own condition matches.
        if (!index.where.isEmpty())
            statement += QStringLiteral(" WHERE ") + index.where;
        statements << statement;
    }
    return statements;
}

} // namespace Schema

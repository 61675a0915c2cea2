/*
 * Checks the DEF record streams that describe each table. A registration's procedure sends its
 * table as DefRecords to the DefReceiver that a Scope has installed, and sentBy catches them in a
 * Recorder. Each record starts with its kind: 1 for the table, 2 for each field, 3 for the key and
 * each index, 4 for each check. The tests pin exact records for a few tables and feed every stream
 * back through DefStream::TableDecoder to rebuild the Schema definition. They also check how
 * default values become bytes and back, and that the decoder refuses malformed streams.
 */
#include "data/defstream.h"
#include "data/schema.h"
#include "data/tabledefinitions.h"

#include <QTest>

namespace {

// Records what is sent to DEF while it is active.
class Recorder : public DefReceiver
{
public:
    // Keeps every record in arrival order, which the tests index by position.
    void receive(const DefRecord &record) override { records << record; }
    QList<DefRecord> records;
};

// Runs the procedure of every registration with this file name while the recorder is installed.
// The scope ends on return, and an unknown name gives an empty list.
QList<DefRecord> sentBy(const QString &fileName)
{
    Recorder recorder;
    DefReceiver::Scope scope(&recorder);
    for (const auto &r : TableDefinitions::registrations())
        if (r.fileName == fileName)
            r.procedure();
    return recorder.records;
}

// Builds a record of plain qint32 values, used for index tails and for check records whose
// defaults are byte lists.
DefRecord ints(std::initializer_list<qint32> values)
{
    DefRecord r;
    for (qint32 v : values)
        r << v;
    return r;
}

// Compares two definitions part by part, with fields, indexes and checks in order, and puts the
// first difference into why.
bool sameDefinition(const TableDef &a, const TableDef &b, QString *why)
{
    auto fail = [why](const QString &s) {
        *why = s;
        return false;
    };
    if (a.name != b.name || a.fileName != b.fileName || a.languageDriver != b.languageDriver)
        return fail(QStringLiteral("names"));
    if (a.fields.size() != b.fields.size())
        return fail(QStringLiteral("field count"));
    for (int i = 0; i < a.fields.size(); ++i)
        if (a.fields[i].name != b.fields[i].name || a.fields[i].type != b.fields[i].type ||
            a.fields[i].size != b.fields[i].size)
            return fail(QStringLiteral("field ") + a.fields[i].name);
    // Keys match when both are absent or both list the same fields.
    if (a.key.has_value() != b.key.has_value() || (a.key && a.key->fields != b.key->fields))
        return fail(QStringLiteral("key"));
    if (a.keyBlockSize != b.keyBlockSize)
        return fail(QStringLiteral("key block size"));
    if (a.indexes.size() != b.indexes.size())
        return fail(QStringLiteral("index count"));
    for (int i = 0; i < a.indexes.size(); ++i)
        if (a.indexes[i].name != b.indexes[i].name || a.indexes[i].fields != b.indexes[i].fields ||
            a.indexes[i].descending != b.indexes[i].descending)
            return fail(QStringLiteral("index ") + a.indexes[i].name);
    if (a.checks.size() != b.checks.size())
        return fail(QStringLiteral("check count"));
    for (int i = 0; i < a.checks.size(); ++i)
        if (a.checks[i].field != b.checks[i].field || a.checks[i].minimum != b.checks[i].minimum ||
            a.checks[i].defaultValue != b.checks[i].defaultValue)
            return fail(QStringLiteral("check %1").arg(a.checks[i].field));
    // Same definition, same store layout.
    if (Schema::createTableSql(a) != Schema::createTableSql(b))
        return fail(QStringLiteral("SQL"));
    return true;
}

} // namespace

class TestDefStream : public QObject
{
    Q_OBJECT
private slots:
    void registrationsInTheirOrder()
    {
        QStringList files;
        for (const auto &r : TableDefinitions::registrations()) {
            QVERIFY(r.procedure);
            files << r.fileName;
        }
        // Registrations come in file-name order, custextras.DB through tempdb.DB, and each has a
        // procedure.
        QCOMPARE(files, QStringList({"custextras.DB", "customer.DB", "emailextras.DB",
                                     "invoicecharges.DB", "invoices.DB", "location.DB", "plandb.DB",
                                     "resource.db", "settings.DB", "tempdb.DB"}));
    }

    void settingsStream()
    {
        // Positions follow from the counts: 0 is the table, 1 to 38 the fields, 39 the key and 40
        // to 46 the checks.
        const QList<DefRecord> sent = sentBy(QStringLiteral("settings.DB"));
        // table, 38 fields, the key, 7 checks
        QCOMPARE(sent.size(), 1 + 38 + 1 + 7);
        // The counts after the language driver match the stream: 38 fields, one key record and 7
        // checks.
        QCOMPARE(sent[0], (DefRecord{qint32(1), QStringLiteral("settings.DB"), QString(),
                                     QStringLiteral("DBWINUS0"), qint32(38), qint32(1), qint32(7),
                                     qint32(0), qint32(0)}));
        QCOMPARE(sent[1], (DefRecord{qint32(2), QStringLiteral("SettingsUnique"), qint32(271),
                                     qint32(0), qint32(1), qint32(0)}));
        QCOMPARE(sent[5], (DefRecord{qint32(2), QStringLiteral("VATRate"), qint32(257), qint32(0),
                                     qint32(5), qint32(0)}));
        QCOMPARE(sent[29], (DefRecord{qint32(2), QStringLiteral("TermsandConditions"), qint32(262),
                                      qint32(0), qint32(60), qint32(0)}));
        QCOMPARE(sent[31], (DefRecord{qint32(2), QStringLiteral("Logo"), qint32(266), qint32(0),
                                      qint32(0), qint32(0)}));
        QCOMPARE(sent[39], (DefRecord{qint32(3), QString(), QString(), QString(), QString(),
                                      qint32(1), qint32(-1), qint32(0), qint32(1), qint32(0),
                                      qint32(16384), qint32(6)}));

        // Every check record ends with these three values. The second value of a check is the
        // field's 1-based position: 5 is VATRate, which sent[5] holds. The default bytes are those
        // valueBytes gives: 48 for the text "0", and 128 98 238 1 for 09:00:00.
        const DefRecord tail{QByteArray(1, '\0'), QString(), qint32(0)};
        // VATRate: default the text "0"
        QCOMPARE(sent[40], ints({4, 5, 16, 0, -1, 0, -1, 48, -1}) + tail);
        // StartTime: default 09:00:00
        QCOMPARE(sent[41], ints({4, 21, 16, 0, -1, 0, -1, 128, 98, 238, 1, -1}) + tail);
        // PerHourYN: default true
        QCOMPARE(sent[43], ints({4, 24, 16, 0, -1, 0, -1, 1, -1}) + tail);
        // InvoiceTerms: minimum 0 and default 30
        QCOMPARE(sent[44], ints({4, 26, 20, 0, -1, 0, -1, 30, -1}) + tail);
        QCOMPARE(sent[45], ints({4, 27, 20, 0, -1, 0, -1, 7, -1}) + tail);
    }

    void invoicesIndexes()
    {
        const QList<DefRecord> sent = sentBy(QStringLiteral("invoices.DB"));
        // 1 table record, 31 fields, 6 key and index records and 12 checks, so the key is at 32
        // and the first check at 38.
        QCOMPARE(sent.size(), 1 + 31 + 6 + 12);
        const DefRecord empty3{QString(), QString(), QString()};
        // the key first, then the secondary indexes numbered down to 256
        QCOMPARE(sent[32],
                 (DefRecord{qint32(3), QString()} + empty3 + ints({1, 2, -1, 0, 2, 0, 2048, 6})));
        QCOMPARE(sent[33], (DefRecord{qint32(3), QStringLiteral("idxDateBarcode")} + empty3 +
                            ints({2, 4, -1, 260, 2, 0, 2048, 64})));
        QCOMPARE(sent[36], (DefRecord{qint32(3), QStringLiteral("idxNumberDesc")} + empty3 +
                            ints({3, -1, 257, 1, 0, 2048, 72})));
        QCOMPARE(sent[37], (DefRecord{qint32(3), QStringLiteral("idxDateDesc")} + empty3 +
                            ints({2, -1, 256, 1, 0, 2048, 72})));
        // InvDiscountedYN: default false is one zero byte
        QCOMPARE(sent[40].mid(0, 9), ints({4, 10, 16, 0, -1, 0, -1, 0, -1}));
    }

    void tempdbHasNoKey()
    {
        const QList<DefRecord> sent = sentBy(QStringLiteral("tempdb.DB"));
        // No key record here: 20 fields and 6 checks follow the table record, whose counts read
        // 20, 0 and 6.
        QCOMPARE(sent.size(), 1 + 20 + 6);
        QCOMPARE(sent[0], (DefRecord{qint32(1), QStringLiteral("tempdb.DB"), QString(),
                                     QStringLiteral("ANSIINTL"), qint32(20), qint32(0), qint32(6),
                                     qint32(0), qint32(0)}));
        for (const DefRecord &r : sent) {
            QVERIFY(std::get<qint32>(r[0]) != 3);
            // COLOR has no check: system colours are negative numbers.
            if (std::get<qint32>(r[0]) == 4)
                QVERIFY(std::get<qint32>(r[1]) != 13);
        }
        // CAPTION: default true
        QCOMPARE(sent[22].mid(0, 9), ints({4, 14, 16, 0, -1, 0, -1, 1, -1}));
    }

    void everyTableDecodesBack_data()
    {
        QTest::addColumn<QString>("file");
        // One row per table in Schema, so a new table gets this test without being listed.
        for (const TableDef &t : Schema::tables())
            QTest::newRow(qPrintable(t.fileName)) << t.fileName;
    }
    void everyTableDecodesBack()
    {
        QFETCH(QString, file);
        // The decoder takes the records one by one and reports the first one it cannot take
        // through error. complete() then says whether a whole table arrived.
        DefStream::TableDecoder decoder;
        QString error;
        for (const DefRecord &r : sentBy(file))
            QVERIFY2(decoder.add(r, &error), qPrintable(error));
        QVERIFY(decoder.complete());
        QString why;
        // The rebuilt table must equal the Schema entry part by part, including its generated SQL.
        QVERIFY2(sameDefinition(decoder.table(), *Schema::find(file), &why), qPrintable(why));
    }

    void valueBytes_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QList<qint32>>("bytes");
        const auto i64 = [](qint64 v) {
            return QVariant::fromValue<qint64>(v);
        };
        // Integers go lowest byte first with high zero bytes dropped, so 256 is {0, 1} and 0 keeps
        // one byte. Negative values keep all their bytes: four for an integer, eight for money.
        QTest::newRow("integer 30") << int(FieldType::LongInt) << i64(30) << QList<qint32>{30};
        QTest::newRow("integer 0") << int(FieldType::LongInt) << i64(0) << QList<qint32>{0};
        QTest::newRow("integer -1")
            << int(FieldType::LongInt) << i64(-1) << QList<qint32>{255, 255, 255, 255};
        QTest::newRow("integer 256") << int(FieldType::LongInt) << i64(256) << QList<qint32>{0, 1};
        QTest::newRow("true") << int(FieldType::Logical) << QVariant(true) << QList<qint32>{1};
        QTest::newRow("false") << int(FieldType::Logical) << QVariant(false) << QList<qint32>{0};
        QTest::newRow("text 0") << int(FieldType::Alpha) << QVariant(QStringLiteral("0"))
                                << QList<qint32>{48};
        QTest::newRow("empty text")
            << int(FieldType::Alpha) << QVariant(QString()) << QList<qint32>{0};
        QTest::newRow("money 0") << int(FieldType::Money) << i64(0) << QList<qint32>{0};
        // Money is an integer count of ten-thousandths: 1.50 is 15000 = 58 × 256 + 152, sent as
        // 152 then 58.
        QTest::newRow("money 1.50")
            << int(FieldType::Money) << i64(15000) << QList<qint32>{152, 58};
        QTest::newRow("money -1") << int(FieldType::Money) << i64(-1)
                                  << QList<qint32>{255, 255, 255, 255, 255, 255, 255, 255};
        // Times are milliseconds: 9 × 3600000 = 32400000, sent as four bytes, low first.
        QTest::newRow("09:00:00") << int(FieldType::Time) << i64(32400000)
                                  << QList<qint32>{128, 98, 238, 1};
        // A Number is the eight bytes of an IEEE 754 double, low byte first.
        QTest::newRow("number 1.0")
            << int(FieldType::Number) << QVariant(1.0) << QList<qint32>{0, 0, 0, 0, 0, 0, 240, 63};
    }
    void valueBytes()
    {
        QFETCH(int, type);
        QFETCH(QVariant, value);
        QFETCH(QList<qint32>, bytes);
        QCOMPARE(DefStream::valueBytes(FieldType(type), value), bytes);
        const auto back = DefStream::valueFromBytes(FieldType(type), bytes);
        QVERIFY(back.has_value());
        // A null text is compared by its string form only.
        if (value.isNull())
            QCOMPARE(back->toString(), QString());
        else
            QCOMPARE(*back, value);
    }

    void decoderRefusesBrokenStreams_data()
    {
        QTest::addColumn<QList<DefRecord>>("records");
        // A table announcing one field, and a field record that fits it. Each row breaks the
        // stream in one way.
        const DefRecord table{qint32(1), QStringLiteral("x.DB"),
                              QString(), QStringLiteral("X"),
                              qint32(1), qint32(1),
                              qint32(0), qint32(0),
                              qint32(0)};
        const DefRecord field{qint32(2), QStringLiteral("A"), qint32(267),
                              qint32(0), qint32(1),           qint32(0)};
        const DefRecord e3{QString(), QString(), QString()};
        QTest::newRow("field before table") << QList<DefRecord>{field};
        QTest::newRow("unknown type")
            << QList<DefRecord>{table, DefRecord{qint32(2), QStringLiteral("A"), qint32(300),
                                                 qint32(0), qint32(1), qint32(0)}};
        QTest::newRow("index on a missing field") << QList<DefRecord>{
            table, field, DefRecord{qint32(3), QString()} + e3 + ints({2, -1, 0, 1, 0, 2048, 6})};
        QTest::newRow("index without end mark")
            << QList<DefRecord>{table, field, DefRecord{qint32(3), QString()} + e3 + ints({1})};
        // Only one field is announced, so the second field record is refused.
        QTest::newRow("more fields than announced") << QList<DefRecord>{table, field, field};
    }
    void decoderRefusesBrokenStreams()
    {
        QFETCH(QList<DefRecord>, records);
        DefStream::TableDecoder decoder;
        QString error;
        bool ok = true;
        // The && stops calling add after the first refusal, so error holds that refusal's message.
        for (const DefRecord &r : records)
            ok = ok && decoder.add(r, &error);
        QVERIFY(!ok);
        QVERIFY(!error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestDefStream)
#include "tst_defstream.moc"

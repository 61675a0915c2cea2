/*
 * Builds events listings from generated events, renders them to PDF with ReportRenderer and reads
 * the file back with PdfReadback to check the result. One test checks the page setup, the title,
 * where the heading and footer lines fall, and that every event appears once, in start order, with
 * its four values left to right. The other repeats one event forty times with long texts and
 * checks that each piece stays inside its column and each text is still there whole. The fixed
 * dates from, to and today are the range and report date passed to every build.
 */
#include "appointments/printout/eventslisting.h"
#include "pdfreadback.h"
#include "report/reportrenderer.h"

#include <QtTest>

namespace {

// Event i starts at 08:00 on 10 March plus i hours, so event 1 starts at 09:00 and event 16 at
// midnight on the 11th, each lasting an hour. Subjects are padded to three digits, so "SUBJECT
// 001" can never be found inside "SUBJECT 010" when lines are matched by subject.
QList<ListedEvent> events(int count)
{
    QList<ListedEvent> list;
    const QDateTime first(QDate(2024, 3, 10), QTime(8, 0));
    for (int i = 1; i <= count; ++i) {
        const QDateTime start = first.addSecs(i * 3600);
        list.append({start, start.addSecs(3600),
                     QStringLiteral("SUBJECT %1").arg(i, 3, 10, QLatin1Char('0')),
                     QStringLiteral("EXTRA %1").arg(i), QStringLiteral("VENUE %1").arg(i)});
    }
    return list;
}

} // namespace

class TestEventsListing : public QObject
{
    Q_OBJECT
private slots:
    void listingReadsBack_data();
    void listingReadsBack();
    void longTextsWrapWithoutLoss_data();
    void longTextsWrapWithoutLoss();

private:
    // One temporary folder for every row; each row writes the same file name, so a later row
    // replaces the earlier PDF.
    QTemporaryDir dir;
    const QDate from{2024, 3, 10};
    const QDate to{2024, 3, 16};
    const QDate today{2024, 3, 9};
};

void TestEventsListing::listingReadsBack_data()
{
    QTest::addColumn<int>("count");
    // The counts sit on both sides of 30: none, one short page, and 75, which must run to several
    // pages.
    QTest::newRow("no events") << 0;
    QTest::newRow("one page") << 5;
    QTest::newRow("several pages") << 75;
}

void TestEventsListing::listingReadsBack()
{
    QFETCH(int, count);
    const QList<ListedEvent> listed = events(count);
    const PreparedReport report = prepareReport(EventsListing::build(from, to, listed, today));
    const QString file = dir.filePath(QStringLiteral("listing.pdf"));
    QString error;
    QVERIFY2(ReportRenderer::writePdf(report, file, &error), qPrintable(error));

    // 842 by 595 points is A4 turned to landscape.
    QCOMPARE(PdfReadback::info(file, QStringLiteral("Page size")),
             QStringLiteral("842 x 595 pts (A4)"));
    QCOMPARE(PdfReadback::info(file, QStringLiteral("Title")),
             QStringLiteral("QUILLORY events listing"));
    const QStringList pages = PdfReadback::pagesText(file);
    QCOMPARE(pages.size(), report.pageCount());
    // The test expects a second page exactly when there are more than 30 events.
    QCOMPARE(pages.size() > 1, count > 30);

    const QStringList headings = {"Event Date and Time", "Event Details", "Event Extra Information",
                                  "Event Location"};
    // next runs across all pages, so events must continue from one page to the next in the order
    // they were built.
    int next = 0;
    for (int p = 0; p < pages.size(); ++p) {
        const QString &page = pages.at(p);
        const bool first = p == 0;
        const bool last = p == pages.size() - 1;
        // Title and range only on the first page, the four headings once on every page, and the
        // report date and page number only on the last; on page 1 of 3, "Page: 1" must not appear.
        QCOMPARE(page.contains(QStringLiteral("EVENTS LISTING")), first);
        QCOMPARE(page.contains(QStringLiteral("FROM: ") + EventsListing::dateText(from)), first);
        QCOMPARE(page.contains(QStringLiteral("TO: ") + EventsListing::dateText(to)), first);
        for (const QString &heading : headings)
            QCOMPARE(page.count(heading), 1);
        QCOMPARE(
            page.contains(QStringLiteral("Report produced: ") + EventsListing::dateText(today)),
            last);
        QCOMPARE(page.contains(QStringLiteral("Page: %1").arg(p + 1)), last);

        // Each event's line: its four values side by side, in start order.
        qsizetype at = page.indexOf(headings.first());
        for (const QString &line : page.split(QLatin1Char('\n'))) {
            // Lines without the next expected subject are skipped, including wrapped continuations
            // and the header and footer text.
            if (next >= listed.size() || !line.contains(listed.at(next).subject))
                continue;
            const QStringList values = EventsListing::detailTexts(listed.at(next));
            qsizetype column = -1;
            for (const QString &value : values) {
                const qsizetype found = line.indexOf(value);
                // Each value must be found further right than the one before; a missing value
                // gives -1 and fails, so all four columns share one extracted line.
                QVERIFY2(found > column, qPrintable(line));
                column = found;
            }
            QVERIFY(page.indexOf(line) > at);
            at = page.indexOf(line);
            ++next;
        }
    }
    QCOMPARE(next, count);
}

void TestEventsListing::longTextsWrapWithoutLoss_data()
{
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("notesExtra");
    QTest::addColumn<QString>("venue");
    QTest::newRow("words") << "ANNUAL GENERAL MEETING OF THE ALLOTMENT SOCIETY XY"
                           << "Session 1 of 12 BRING THE MINUTES AND THE ACCOUNTS"
                           << "THE LONG ROOM ABOVE THE OLD CORN EXCHANGE BUILDING";
    // Fields full to their 50 characters with no space: each breaks inside.
    QTest::newRow("words wider than their column")
        << "ANNUALGENERALMEETINGOFTHEALLOTMENTSOCIETYWXYZ12345"
        << "SESSION1OF12BRINGTHEMINUTESANDTHEACCOUNTSPLEASE99"
        << "THELONGROOMABOVETHEOLDCORNEXCHANGEBUILDINGMARKET7";
}

void TestEventsListing::longTextsWrapWithoutLoss()
{
    QFETCH(QString, subject);
    QFETCH(QString, notesExtra);
    QFETCH(QString, venue);
    ListedEvent event = events(1).first();
    event.subject = subject;
    event.notesExtra = notesExtra;
    event.venue = venue;
    // Forty copies of the same event spread the rows over at least two pages and give exact counts
    // to check against.
    QList<ListedEvent> listed(40, event);
    const PreparedReport report = prepareReport(EventsListing::build(from, to, listed, today));
    const QString file = dir.filePath(QStringLiteral("wrapped.pdf"));
    QVERIFY(ReportRenderer::writePdf(report, file));

    const QString all = PdfReadback::pagesText(file).join(QLatin1Char('\n'));
    // Words that fit their column stay whole on the page.
    for (const QString &text : {event.subject, event.notesExtra, event.venue})
        for (const QString &word : text.split(QLatin1Char(' ')))
            if (word.size() < 30)
                QVERIFY2(all.count(word) >= 40, qPrintable(word));

    // Each piece of the texts lies inside the column it starts in (the 10 mm
    // margin, then columns at 0, 46, 132 and 214 mm, 44, 84, 80 and 63 wide).
    const QString texts = event.subject + event.notesExtra + event.venue;
    // Adds the 10 mm margin and converts millimetres to points; for the column at 46 mm that is 56
    // mm, about 158.7 pt.
    const auto points = [](qreal mm) {
        return (10 + mm) * 72 / 25.4;
    };
    int pieces = 0;
    for (const PdfReadback::Word &word : PdfReadback::words(file)) {
        // Single characters and words not taken from the texts, such as headings and dates, are
        // left out.
        if (word.text.size() < 2 || !texts.contains(word.text))
            continue;
        ++pieces;
        // The loop keeps the last column whose left edge the word starts at or past, with 1 pt
        // slack; a word starting at 160 pt is past 46 mm but not 132 mm, so its right edge must be
        // within points(130), about 396.9 pt, plus 1.
        qreal right = points(277);
        for (const auto &[left, width] : {std::pair{0, 44}, {46, 84}, {132, 80}, {214, 63}})
            if (word.box.left() >= points(left) - 1)
                right = points(left + width);
        QVERIFY2(word.box.right() <= right + 1, qPrintable(word.text));
    }
    // At least one piece for each of the three texts in each of the forty rows.
    QVERIFY(pieces >= 3 * 40);

    // Read in drawing order with the line breaks taken out, every text is
    // there whole, once per event.
    static const QRegularExpression space(QStringLiteral("\\s+"));
    // Removing all whitespace joins the wrapped pieces again, so each text can be counted whole in
    // drawing order.
    const QString drawn = PdfReadback::streamText(file).remove(space);
    for (const QString &text : {event.subject, event.notesExtra, event.venue})
        QVERIFY2(drawn.count(QString(text).remove(space)) == 40, qPrintable(text));
}

QTEST_MAIN(TestEventsListing)
#include "tst_eventslisting.moc"

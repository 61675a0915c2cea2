/*
 * Test the report PDF writer end to end. Reports are laid out with ReportLayout, prepared and
 * written by ReportRenderer::writePdf, then checked with external tools through PdfTools and
 * PdfReadback. Several tests draw the same page again with QPdfWriter and compare words, boxes or
 * rendered pixels against that reference. Fonts go through the process-wide PdfFontCache and
 * pictures through PdfImageCache, so the tests also cover reuse across documents and threads.
 * Faces built by TestFaces cover CFF outlines, variable faces and files that cannot be embedded,
 * for which writing falls back to Qt's writer.
 */
#include "pdf/pdfdocument.h"
#include "pdf/pdffontcache.h"
#include "pdf/pdfimagecache.h"
#include "pdfreadback.h"
#include "pdftools.h"
#include "report/reportlayout.h"
#include "report/reportrenderer.h"
#include "testfaces.h"

#include <QDir>
#include <QFontDatabase>
#include <QPainter>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <QRawFont>
#include <QtTest>

#include <thread>

using PdfTools::complaints;
using PdfTools::fonts;
using PdfTools::rendered;
using PdfTools::run;
using Slot = ReportLayout::Slot;

namespace {

// Debian's fonts-urw-base35: OpenType faces with CFF outlines.
const QString urwFonts = QStringLiteral("/usr/share/fonts/opentype/urw-base35/");

QFont font(qreal points, bool bold = false, const QString &family = QStringLiteral("DejaVu Sans"))
{
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// Puts one label per line, 10 units apart and 8 high, in a title band tall enough for all of them.
ReportLayout textReport(const QStringList &lines, const QFont &f)
{
    ReportLayout layout;
    layout.setDocumentName(QStringLiteral("Text"));
    ReportBand title(10.0 * lines.size());
    for (int i = 0; i < lines.size(); ++i)
        title.add(ReportElement::label(QRectF(0, 10.0 * i, 190, 8), lines.at(i), f));
    layout.setBand(Slot::Title, title);
    return layout;
}

// Everything the documents draw, over several pages: texts in two faces,
// lines, frames, fills, bars, rich text in a clipped box and a picture.
ReportLayout everyKindReport(const QImage &picture)
{
    // The 120 detail bands after the title are meant to carry the report over several pages, which
    // the test checks with pageCount() >= 3.
    ReportLayout layout;
    layout.setDocumentName(QStringLiteral("Every kind"));
    ReportBand title(60);
    title
        .add(ReportElement::label(QRectF(0, 0, 120, 10), QStringLiteral("INVOICE 1043"),
                                  font(16, true)))
        .add(ReportElement::picture(QRectF(150, 0, 40, 40), picture))
        .add(ReportElement::frame(QRectF(0, 15, 100, 30)))
        .add(ReportElement::richText(QRectF(2, 17, 96, 26),
                                     QStringLiteral("<p>Payment within <b>30 days</b> "
                                                    "please.</p><p><i>Thank you.</i></p>"),
                                     font(8)))
        .add(ReportElement::barsIn(QRectF(110, 45, 40, 10),
                                   {QRectF(0, 0, 1, 4), QRectF(2, 0, 1, 4)}, QSizeF(3, 4)))
        .add(ReportElement::hline(58, 0, 190));
    layout.setBand(Slot::Title, title);
    for (int i = 1; i <= 120; ++i) {
        ReportBand line(6);
        line.add(ReportElement::label(QRectF(0, 0, 100, 6),
                                      QStringLiteral("Lesson %1 £25.00").arg(i), font(9)));
        line.add(ReportElement::fill(QRectF(120, 1, 20, 4), QColor(200, 220, 240)));
        layout.addDetail(line);
    }
    return layout;
}

QImage halfTransparent()
{
    // The left half is opaque red (200, 0, 0) and the right half stays fully transparent, so a
    // render shows whether alpha is kept.
    QImage image(40, 40, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.fillRect(0, 0, 20, 40, QColor(200, 0, 0));
    return image;
}

} // namespace

class TestPdfDocument : public QObject
{
    Q_OBJECT
private slots:
    void everyKindIsReadable();
    void latinTextReadsBack_data();
    void latinTextReadsBack();
    void cachedFontGrowsWithNewGlyphs();
    void documentsWrittenFromSeveralThreads();
    void wordsLandWhereQtPutsThem_data();
    void wordsLandWhereQtPutsThem();
    void pictureWithAlphaShowsThePageBehind();
    void pictureDecodedAgainIsCompressedOnce();
    void faceWithoutTrueTypeOutlinesStillWritten_data();
    void faceWithoutTrueTypeOutlinesStillWritten();
    void variableFaceIsLeftToQtsWriter_data();
    void variableFaceIsLeftToQtsWriter();
    void faceSubsetAndEmbedded_data();
    void faceSubsetAndEmbedded();
    void faceThatCannotBeEmbedded_data();
    void faceThatCannotBeEmbedded();

private:
    QString write(const ReportLayout &layout, const QString &name);
    // One temporary folder serves the whole test object, so file names must differ between tests;
    // rows of one test reuse a name because each reads its file straight after writing it.
    QTemporaryDir dir;
};

// A failed write is only logged, so the check that follows fails on the missing file.
QString TestPdfDocument::write(const ReportLayout &layout, const QString &name)
{
    const QString file = dir.filePath(name);
    QString error;
    if (!ReportRenderer::writePdf(prepareReport(layout), file, &error))
        qWarning("%s", qPrintable(error));
    return file;
}

void TestPdfDocument::everyKindIsReadable()
{
    const PreparedReport report = prepareReport(everyKindReport(halfTransparent()));
    QVERIFY(report.pageCount() >= 3);
    const QString file = dir.filePath(QStringLiteral("every.pdf"));
    QVERIFY(ReportRenderer::writePdf(report, file));

    // An empty string means qpdf (where installed), pdfinfo, pdftotext and pdftoppm all ran
    // without complaint; the second argument is where pdftoppm puts its pages.
    QCOMPARE(complaints(file, dir.filePath(QStringLiteral("every"))), QString());
    QCOMPARE(PdfReadback::info(file, QStringLiteral("Pages")).toInt(), report.pageCount());
    QCOMPARE(PdfReadback::info(file, QStringLiteral("Title")), QStringLiteral("Every kind"));
    const QStringList faces = fonts(file);
    // Bold comes from the title label and oblique from the italic rich text. The pattern needs a
    // six-letter subset tag, CID TrueType with Identity-H encoding, and yes for embedded, subset
    // and Unicode map.
    QCOMPARE(faces.size(), 3); // regular, bold, oblique
    for (const QString &face : faces) {
        QVERIFY2(face.contains(QRegularExpression(
                     QStringLiteral("^[A-Z]{6}\\+DejaVuSans\\S*\\s+CID TrueType\\s+"
                                    "Identity-H\\s+yes\\s+yes\\s+yes\\s"))),
                 qPrintable(face));
    }
    const QString text = PdfReadback::streamText(file);
    QVERIFY(text.contains(QStringLiteral("Payment within 30 days please.")));
    QVERIFY(text.contains(QStringLiteral("Thank you.")));
    QVERIFY(text.contains(QStringLiteral("Lesson 120 £25.00")));
    // The title band is printed once, so its text must appear exactly once.
    QCOMPARE(text.count(QStringLiteral("INVOICE 1043")), 1);
}

void TestPdfDocument::latinTextReadsBack_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("bold");
    QTest::newRow("pound") << QStringLiteral("Total £1,234.56") << false;
    QTest::newRow("accents") << QStringLiteral("Café crème brûlée") << false;
    QTest::newRow("umlauts, bold") << QStringLiteral("Müller über Größe") << true;
    QTest::newRow("signs") << QStringLiteral("½ × ¼ ± 3° © ®") << false;
}

void TestPdfDocument::latinTextReadsBack()
{
    QFETCH(QString, text);
    QFETCH(bool, bold);
    const QString file = write(textReport({text}, font(11, bold)),
                               QStringLiteral("%1.pdf").arg(QTest::currentDataTag()));
    // Both the text extracted from the drawn pages and the text read from the content streams must
    // equal the input, non-ASCII letters and signs included.
    QCOMPARE(PdfReadback::pagesText(file).join(QString()).trimmed(), text);
    QCOMPARE(PdfReadback::streamText(file).trimmed(), text);
}

void TestPdfDocument::cachedFontGrowsWithNewGlyphs()
{
    // The three files go through the same process-wide font cache in turn. The second needs Greek
    // and Polish glyphs the first did not, and the third needs none new.
    const QString plain = write(textReport({QStringLiteral("Plain Latin text")}, font(10)),
                                QStringLiteral("plain.pdf"));
    const QString greek = QStringLiteral("Αλφα Ωμέγα Łódź");
    const QString grown = write(textReport({QStringLiteral("Plain Latin text"), greek}, font(10)),
                                QStringLiteral("grown.pdf"));
    const QString again =
        write(textReport({QStringLiteral("Plain again")}, font(10)), QStringLiteral("again.pdf"));
    for (const QString &file : {plain, grown, again})
        QCOMPARE(complaints(file, file + QStringLiteral("-page")), QString());
    QVERIFY(PdfReadback::pagesText(grown).join(QString()).contains(greek));
    // The new glyphs are drawn, not only named: the second line has ink.
    const QImage page = rendered(grown, dir.filePath(QStringLiteral("grown")), 254);
    int ink = 0;
    for (int y = 200; y < 280; ++y)
        for (int x = 100; x < 1000; ++x)
            ink += qGray(page.pixel(x, y)) < 128;
    QVERIFY2(ink > 1000, qPrintable(QString::number(ink)));
    QVERIFY(PdfReadback::pagesText(again).join(QString()).contains(QStringLiteral("Plain again")));

    // The font program grew for the new glyphs (a new subset name) and the
    // next file reuses the grown one.
    const QString before = fonts(plain).value(0).section(QLatin1Char(' '), 0, 0);
    const QString after = fonts(grown).value(0).section(QLatin1Char(' '), 0, 0);
    QVERIFY(!before.isEmpty());
    QVERIFY(before != after);
    // The third file needs no new glyphs and keeps the grown subset's name.
    QCOMPARE(fonts(again).value(0).section(QLatin1Char(' '), 0, 0), after);
}

void TestPdfDocument::documentsWrittenFromSeveralThreads()
{
    // Each thread needs glyphs of its own, so the shared font grows while
    // other threads are writing with it.
    const QStringList texts = {QStringLiteral("Ζωή Θάλασσα"), QStringLiteral("Привет Мир"),
                               QStringLiteral("Ærø Ħal Čech"), QStringLiteral("Şık Ğüzel Ŵales")};
    // The list is sized before the threads start, and each thread appends only to its own entry. A
    // failed write leaves that entry short of three files, which the count check catches.
    QList<QStringList> files(texts.size());
    std::vector<std::thread> threads;
    for (qsizetype t = 0; t < texts.size(); ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 3; ++i) {
                const QString file = dir.filePath(QStringLiteral("thread%1-%2.pdf").arg(t).arg(i));
                const QString line = texts.at(t) + QStringLiteral(" %1").arg(i);
                if (ReportRenderer::writePdf(prepareReport(textReport({line}, font(10))), file))
                    files[t] << file;
            }
        });
    }
    // Every check runs on the main thread after all threads have joined.
    for (std::thread &thread : threads)
        thread.join();
    for (qsizetype t = 0; t < texts.size(); ++t) {
        QCOMPARE(files.at(t).size(), 3);
        for (int i = 0; i < 3; ++i) {
            const QString &file = files.at(t).at(i);
            QCOMPARE(complaints(file, file + QStringLiteral("-page")), QString());
            QCOMPARE(PdfReadback::streamText(file).trimmed(),
                     texts.at(t) + QStringLiteral(" %1").arg(i));
        }
    }
}

void TestPdfDocument::wordsLandWhereQtPutsThem_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qreal>("points");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<int>("alignment"); // 0: rich text
    QTest::newRow("small, left") << QStringLiteral("Lesson on 01/03/2024 at 09:30") << 8.5 << false
                                 << int(Qt::AlignLeft);
    QTest::newRow("heading, bold")
        << QStringLiteral("FINAL REMINDER AVAILABLE") << 18.0 << true << int(Qt::AlignLeft);
    QTest::newRow("kerned pairs, right")
        << QStringLiteral("AVAILABLE WAVY Tory Yacht") << 12.0 << false << int(Qt::AlignRight);
    QTest::newRow("money, centred")
        << QStringLiteral("Total £1,234.56 VAT £205.76") << 10.0 << false << int(Qt::AlignHCenter);
    QTest::newRow("rich text, justified")
        << QStringLiteral("<p align=\"justify\">Payment is due within <b>thirty days</b> of the "
                          "invoice date. Late payments are charged at the rate shown overleaf, "
                          "and a final reminder follows a second missed date.</p>")
        << 8.0 << false << 0;
}

void TestPdfDocument::wordsLandWhereQtPutsThem()
{
    QFETCH(QString, text);
    QFETCH(qreal, points);
    QFETCH(bool, bold);
    QFETCH(int, alignment);
    ReportLayout layout;
    ReportBand band(30);
    // Rich text goes in a 90-wide box, so the justified paragraph wraps over several lines.
    if (alignment == 0)
        band.add(ReportElement::richText(QRectF(12, 5, 90, 20), text, font(points, bold)));
    else
        band.add(ReportElement::label(QRectF(12, 5, 170, 12), text, font(points, bold),
                                      Qt::Alignment(alignment) | Qt::AlignVCenter));
    layout.setBand(Slot::Title, band);
    const PreparedReport report = prepareReport(layout);

    const QString ours = dir.filePath(QStringLiteral("ours.pdf"));
    QVERIFY(ReportRenderer::writePdf(report, ours));
    const QString qt = dir.filePath(QStringLiteral("qt.pdf"));
    {
        QPdfWriter writer(qt);
        writer.setResolution(1200);
        writer.setPageLayout(layout.pageLayout());
        QPainter painter(&writer);
        ReportRenderer::paintPage(painter, report, 0);
    }
    const QList<PdfReadback::Word> expected = PdfReadback::words(qt);
    const QList<PdfReadback::Word> found = PdfReadback::words(ours);
    QCOMPARE(found.size(), expected.size());
    QVERIFY(!found.isEmpty());
    for (qsizetype i = 0; i < found.size(); ++i) {
        // Qt's writer draws the "fi" ligature and reads back U+FB01; ours
        // draws both letters and reads back what was typed.
        QCOMPARE(found.at(i).text, expected.at(i).text.normalized(QString::NormalizationForm_KC));
        const QRectF a = found.at(i).box;
        const QRectF b = expected.at(i).box;
        // The largest of the four edge differences: every word box must lie within half a point of
        // Qt's.
        const qreal off =
            std::max({std::abs(a.left() - b.left()), std::abs(a.right() - b.right()),
                      std::abs(a.top() - b.top()), std::abs(a.bottom() - b.bottom())});
        QVERIFY2(off < 0.5,
                 qPrintable(QStringLiteral("%1 is %2 pt off").arg(found.at(i).text).arg(off)));
    }
}

void TestPdfDocument::pictureWithAlphaShowsThePageBehind()
{
    ReportLayout layout;
    ReportBand band(60);
    band.add(ReportElement::fill(QRectF(0, 0, 100, 50), QColor(0, 0, 200)))
        .add(ReportElement::picture(QRectF(10, 10, 40, 40), halfTransparent()));
    layout.setBand(Slot::Title, band);
    const QString file = write(layout, QStringLiteral("alpha.pdf"));
    // The picture's colour data and its soft mask each read back as an image, and pdfimages -list
    // must name the mask.
    QCOMPARE(PdfReadback::imageEncodings(file),
             QStringList({QStringLiteral("image"), QStringLiteral("image")}));
    const QString list = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), file}).out;
    QVERIFY(list.contains(QStringLiteral("smask")));

    // At 25.4 dpi a millimetre is a pixel; the page's margin is 10 mm.
    const QImage page = rendered(file, dir.filePath(QStringLiteral("alpha")), 254);
    // 210 mm at ten pixels a millimetre.
    QCOMPARE(page.width(), 2100);
    // Positions are in millimetres from the margin: at(20, 30) is pixel (300, 400).
    auto at = [&](int xMm, int yMm) {
        return page.pixelColor(100 + xMm * 10, 100 + yMm * 10);
    };
    QCOMPARE(at(20, 30), QColor(200, 0, 0)); // the picture's opaque half
    QCOMPARE(at(40, 30), QColor(0, 0, 200)); // its transparent half shows the fill
    QCOMPARE(at(80, 30), QColor(0, 0, 200));
}

void TestPdfDocument::pictureDecodedAgainIsCompressedOnce()
{
    // Each document decodes the logo afresh: the copy is a new image.
    const QImage logo = halfTransparent();
    QImage decoded = logo.copy();
    decoded.detach();
    // The copy has its own cacheKey, so an equal encoding below shows that the cache matches by
    // pixel content; a one-pixel change must give a different entry.
    QVERIFY(decoded.cacheKey() != logo.cacheKey());
    PdfImageCache &cache = PdfImageCache::instance();
    const auto first = cache.encoded(logo);
    QCOMPARE(cache.encoded(decoded), first);
    QImage changed = logo.copy();
    changed.setPixel(39, 39, qRgb(1, 2, 3));
    QVERIFY(cache.encoded(changed) != first);

    ReportLayout layout;
    ReportBand band(45);
    band.add(ReportElement::picture(QRectF(0, 0, 40, 40), decoded));
    layout.setBand(Slot::Title, band);
    const QString file = write(layout, QStringLiteral("logo.pdf"));
    QCOMPARE(complaints(file, dir.filePath(QStringLiteral("logo"))), QString());
    // The written picture does not use the jpeg encoding.
    QVERIFY(!PdfReadback::imageEncodings(file).contains(QStringLiteral("jpeg")));
}

void TestPdfDocument::faceWithoutTrueTypeOutlinesStillWritten_data()
{
    QTest::addColumn<QFont>("face");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shownBy");
    // Type 1 outlines go to Qt's writer, OpenType ones with CFF outlines are
    // embedded by ours, whichever the family resolves to here: the text reads
    // back and the face is named either way.
    QTest::newRow("PostScript outlines")
        << font(11, false, QStringLiteral("Nimbus Sans"))
        << QStringLiteral("Outlines of another kind") << QStringLiteral("Nimbus");
    // A character the face lacks, drawn by a face the painter falls back to.
    QTest::newRow("character from another face")
        << font(11) << QStringLiteral("Home \uF015 page") << QStringLiteral("FontAwesome");
}

void TestPdfDocument::faceWithoutTrueTypeOutlinesStillWritten()
{
    // What our writer cannot embed is written by Qt's writer: the file
    // reads back the same and the other face is in it.
    QFETCH(QFont, face);
    QFETCH(QString, text);
    QFETCH(QString, shownBy);
    // The page text must read back, and pdffonts must list a face whose name contains shownBy.
    const QString file = write(textReport({text}, face), QStringLiteral("other-face.pdf"));
    QCOMPARE(PdfReadback::pagesText(file).join(QString()).trimmed(), text);
    QVERIFY2(fonts(file).join(QLatin1Char('\n')).contains(shownBy),
             qPrintable(fonts(file).join(QLatin1Char('\n'))));
}

void TestPdfDocument::variableFaceIsLeftToQtsWriter_data()
{
    QTest::addColumn<bool>("bold");
    QTest::newRow("regular") << false;
    QTest::newRow("bold") << true;
}

// The tables of a variable face hold its default instance only: embedded as
// they are, bold would print as regular and with the regular's widths. Such a
// face goes to Qt's writer, as a face without TrueType outlines does.
void TestPdfDocument::variableFaceIsLeftToQtsWriter()
{
    QFETCH(bool, bold);
    const QString family = QStringLiteral("Quillory Variable");
    // Static, so the face is registered once and both data rows share it.
    static const int id =
        QFontDatabase::addApplicationFontFromData(TestFaces::variableDejaVuSans(family));
    QVERIFY(id >= 0);
    QCOMPARE(QFontDatabase::applicationFontFamilies(id), QStringList{family});
    const QFont face = font(11, bold, family);
    // The face Qt resolves must still carry its fvar table, so that the row really exercises a
    // variable face.
    QVERIFY(!QRawFont::fromFont(face).fontTable("fvar").isEmpty());

    const QString text = QStringLiteral("Discount: VAT Total:");
    const QString file =
        write(textReport({text}, face), QStringLiteral("variable-%1.pdf").arg(bold));
    QCOMPARE(PdfReadback::pagesText(file).join(QString()).trimmed(), text);
    QCOMPARE(PdfReadback::streamText(file).trimmed(), text);
    // Our writer sets its own producer string, which faceSubsetAndEmbedded checks; any other
    // non-empty producer means Qt's writer made the file.
    const QString producer = PdfReadback::info(file, QStringLiteral("Producer"));
    QVERIFY2(!producer.isEmpty() && producer != QStringLiteral("Quillory"), qPrintable(producer));
}

void TestPdfDocument::faceSubsetAndEmbedded_data()
{
    QTest::addColumn<QString>("file"); // registered under the names below; empty: installed
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QByteArray>("outlines"); // the face's table of outlines
    QTest::addColumn<QString>("postScript");
    QTest::addColumn<QString>("type"); // as pdffonts lists it
    const QString trueType = QStringLiteral("CID TrueType");
    const QString cff = QStringLiteral("CID Type 0C (OT)");
    QTest::newRow("TrueType") << QString() << QStringLiteral("DejaVu Sans") << false
                              << QByteArray("glyf") << QStringLiteral("DejaVuSans") << trueType;
    QTest::newRow("TrueType, bold")
        << QString() << QStringLiteral("DejaVu Sans") << true << QByteArray("glyf")
        << QStringLiteral("DejaVuSans-Bold") << trueType;
    // Installed, these families resolve to their Type 1 files: the OpenType
    // files are registered under names of their own.
    QTest::newRow("CFF") << urwFonts + QStringLiteral("NimbusSans-Regular.otf")
                         << QStringLiteral("Quillory CFF Sans") << false << QByteArray("CFF ")
                         << QStringLiteral("QuilloryCffSans-Regular") << cff;
    QTest::newRow("CFF, bold") << urwFonts + QStringLiteral("NimbusSans-Bold.otf")
                               << QStringLiteral("Quillory CFF Sans Bold") << false
                               << QByteArray("CFF ") << QStringLiteral("QuilloryCffSans-Bold")
                               << cff;
    QTest::newRow("CFF, italic serif")
        << urwFonts + QStringLiteral("NimbusRoman-Italic.otf")
        << QStringLiteral("Quillory CFF Serif Italic") << false << QByteArray("CFF ")
        << QStringLiteral("QuilloryCffSerif-Italic") << cff;
}

// A face is cut down to the glyphs the file needs, with their numbers in the
// whole face kept: the pages name glyphs by those numbers, so the text draws
// as Qt's own writer draws it and reads back as it was typed.
void TestPdfDocument::faceSubsetAndEmbedded()
{
    QFETCH(QString, file);
    QFETCH(QString, family);
    QFETCH(bool, bold);
    QFETCH(QByteArray, outlines);
    QFETCH(QString, postScript);
    QFETCH(QString, type);
    // An empty path uses the installed face; otherwise the file's tables are registered under the
    // row's family and PostScript name.
    if (!file.isEmpty()) {
        const QByteArray data = TestFaces::renamed(file, family, postScript);
        QVERIFY2(!data.isEmpty(), qPrintable(file));
        QVERIFY(QFontDatabase::addApplicationFontFromData(data) >= 0);
    }
    const QFont face = font(11, bold, family);
    const QRawFont raw = QRawFont::fromFont(face);
    // Confirms that Qt resolves the family to the intended face and that this face has the
    // expected outline table.
    QCOMPARE(raw.familyName(), family);
    QVERIFY(!raw.fontTable(outlines).isEmpty());

    const QString text = QStringLiteral("Invoice 1043: Café crème £25.00 – Müller & Søn");
    const ReportLayout layout = textReport({text}, face);
    // The data tag with each run of non-word characters turned into a dash: "CFF, italic serif"
    // becomes "CFF-italic-serif".
    const QString name =
        QString::fromLatin1(QTest::currentDataTag())
            .replace(QRegularExpression(QStringLiteral("\\W+")), QStringLiteral("-"));
    const QString ours = write(layout, name + QStringLiteral(".pdf"));
    QCOMPARE(complaints(ours, dir.filePath(name)), QString());
    // This producer shows that our writer made the file, not Qt's.
    QCOMPARE(PdfReadback::info(ours, QStringLiteral("Producer")), QStringLiteral("Quillory"));
    QCOMPARE(PdfReadback::pagesText(ours).join(QString()).trimmed(), text);
    QCOMPARE(PdfReadback::streamText(ours).trimmed(), text);
    const QStringList faces = fonts(ours);
    QCOMPARE(faces.size(), 1);
    QVERIFY2(faces.at(0).contains(
                 QRegularExpression(QStringLiteral("^[A-Z]{6}\\+") + postScript +
                                    QStringLiteral("\\s+") + QRegularExpression::escape(type) +
                                    QStringLiteral("\\s+Identity-H\\s+yes\\s+yes\\s+yes\\s"))),
             qPrintable(faces.at(0)));

    // The glyphs drawn are the ones Qt's writer draws for the same page.
    const QString qt = dir.filePath(name + QStringLiteral("-qt.pdf"));
    {
        QPdfWriter writer(qt);
        writer.setResolution(1200);
        writer.setPageLayout(layout.pageLayout());
        QPainter painter(&writer);
        ReportRenderer::paintPage(painter, prepareReport(layout), 0);
    }
    // Compared blurred: Qt's writer turns CFF outlines into TrueType ones and
    // spaces the glyphs a little differently, but a glyph named by another
    // number would be far off, or not drawn at all.
    auto band = [&](const QString &file, const QString &prefix) {
        const QImage page = rendered(file, dir.filePath(prefix), 150);
        return page.copy(0, 0, page.width(), page.height() / 8)
            .scaled(page.width() / 4, page.height() / 32, Qt::IgnoreAspectRatio,
                    Qt::SmoothTransformation);
    };
    const QImage a = band(ours, name + QStringLiteral("-ours"));
    const QImage b = band(qt, name + QStringLiteral("-qt"));
    QVERIFY(!a.isNull());
    QCOMPARE(a.size(), b.size());
    // ink sums the darkness of our band and differ the grey difference from Qt's; the test needs
    // enough ink and a difference under half of it.
    qint64 ink = 0;
    qint64 differ = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            ink += 255 - qGray(a.pixel(x, y));
            differ += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
        }
    }
    QVERIFY2(ink > 20000 && differ * 2 < ink,
             qPrintable(QStringLiteral("%1 of %2 differ").arg(differ).arg(ink)));
}

void TestPdfDocument::faceThatCannotBeEmbedded_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<bool>("folder");
    QTest::addColumn<bool>("loads"); // Qt takes the face all the same
    QTest::addColumn<QString>("reason");
    // The generator is seeded, so each run writes the same bytes; fillRange fills 1024 32-bit
    // words, which is all 4096 bytes.
    QByteArray garbage(4096, Qt::Uninitialized);
    QRandomGenerator random(1043);
    random.fillRange(reinterpret_cast<quint32 *>(garbage.data()), garbage.size() / 4);
    const QString unreadable =
        QStringLiteral("The face cannot be read: it is not a TrueType or OpenType face.");
    QTest::newRow("garbage") << garbage << false << false << unreadable;
    QTest::newRow("garbage behind a font's header")
        << QByteArray::fromHex("00010000000900800003001000") + garbage << false << false
        << unreadable;
    QTest::newRow("empty") << QByteArray() << false << false << unreadable;
    // A folder at the face's path instead of a file.
    QTest::newRow("folder") << QByteArray() << true << false << unreadable;
    // Qt loads this face, but the font cache refuses it with a reason that names the face.
    QTest::newRow("damaged CFF outlines")
        << TestFaces::damaged(TestFaces::renamed(
               urwFonts + QStringLiteral("NimbusSans-Regular.otf"),
               QStringLiteral("Quillory Damaged"), QStringLiteral("QuilloryDamaged-Regular")))
        << false << true
        << QStringLiteral("Quillory Damaged Regular cannot be subset: its tables are damaged.");
}

// A face file that is no face, or whose outlines cannot be subset, is refused
// with the reason; a document set in it is still written and reads back, by
// our writer with the face Qt takes instead, or by Qt's writer.
void TestPdfDocument::faceThatCannotBeEmbedded()
{
    QFETCH(QByteArray, contents);
    QFETCH(bool, folder);
    QFETCH(bool, loads);
    QFETCH(QString, reason);
    // The data tag with spaces turned into dashes, plus .otf: "damaged CFF outlines" becomes
    // damaged-CFF-outlines.otf.
    const QString path = dir.filePath(
        QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')) +
        QStringLiteral(".otf"));
    if (folder) {
        QVERIFY(QDir().mkpath(path));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(contents), contents.size());
    }

    const int id = QFontDatabase::addApplicationFont(path);
    QCOMPARE(id >= 0, loads);
    // A face Qt does not load is asked for under a family that is not registered, so the painter
    // uses whatever face Qt picks instead.
    const QString family = loads ? QFontDatabase::applicationFontFamilies(id).value(0)
                                 : QStringLiteral("Quillory Missing");
    const QString text = QStringLiteral("Total £1,234.56");

    // The face as read from the file.
    const QRawFont raw(path, 11);
    QString refused;
    QVERIFY(!PdfFontCache::instance().font(raw, raw.glyphIndexesForString(text), &refused));
    QCOMPARE(refused, reason);

    // Painted on our writer alone: no file, and the reason.
    const QString direct = path + QStringLiteral("-direct.pdf");
    {
        // Painting straight onto PdfDocument: the damaged face marks the document unsupported,
        // gives the reason and leaves no file, while a substituted face is written.
        PdfDocument document(direct);
        QPainter painter(&document);
        painter.setFont(font(11, false, family));
        painter.drawText(QPointF(200, 600), text);
        QVERIFY(painter.end());
        QCOMPARE(document.isUnsupported(), loads);
        QCOMPARE(document.unsupportedReason(), loads ? reason : QString());
        QCOMPARE(QFile::exists(direct), !loads);
    }

    const QString file = write(textReport({text}, font(11, false, family)),
                               QFileInfo(path).completeBaseName() + QStringLiteral(".pdf"));
    QCOMPARE(PdfReadback::pagesText(file).join(QString()).trimmed(), text);
    // Our writer made the file only when the face did not load; the damaged face sends the whole
    // document to Qt's writer.
    QCOMPARE(PdfReadback::info(file, QStringLiteral("Producer")) == QStringLiteral("Quillory"),
             !loads);
    // Unregistering stops the damaged family from resolving in later rows and tests.
    if (id >= 0)
        QFontDatabase::removeApplicationFont(id);
}

// QTEST_MAIN sets up a GUI application, which QFont, QFontDatabase and painting need.
QTEST_MAIN(TestPdfDocument)
#include "tst_pdfdocument.moc"

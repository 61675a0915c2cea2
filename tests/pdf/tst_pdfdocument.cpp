#include "pdf/pdfdocument.h"
#include "pdf/pdfimagecache.h"
#include "pdfreadback.h"
#include "report/reportlayout.h"
#include "report/reportrenderer.h"
#include "variableface.h"

#include <QFontDatabase>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRawFont>
#include <QStandardPaths>
#include <QtTest>

#include <thread>

using Slot = ReportLayout::Slot;

namespace {

QFont font(qreal points, bool bold = false, const QString &family = QStringLiteral("DejaVu Sans"))
{
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

Run run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    Run result;
    if (!process.waitForFinished(30000))
        return result;
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

// A reader's complaints about the file: the structure (qpdf when installed),
// the text and every page drawn, fonts included.
QString complaints(const QString &file, const QString &scratch)
{
    QStringList found;
    if (!QStandardPaths::findExecutable(QStringLiteral("qpdf")).isEmpty()) {
        const Run check = run(QStringLiteral("qpdf"), {QStringLiteral("--check"), file});
        if (check.exitCode != 0)
            found << check.out + check.err;
    }
    for (const auto &[program, arguments] :
         {std::pair{QStringLiteral("pdfinfo"), QStringList{file}},
          std::pair{QStringLiteral("pdftotext"), QStringList{file, QStringLiteral("-")}},
          std::pair{QStringLiteral("pdftoppm"),
                    QStringList{QStringLiteral("-r"), QStringLiteral("30"), file, scratch}}}) {
        const Run result = run(program, arguments);
        if (result.exitCode != 0 || !result.err.trimmed().isEmpty())
            found << program + QStringLiteral(": ") + result.err;
    }
    return found.join(QLatin1Char('\n'));
}

// The fonts of a file as pdffonts lists them, one line each.
QStringList fonts(const QString &file)
{
    QStringList lines =
        run(QStringLiteral("pdffonts"), {file}).out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return lines.mid(2);
}

QImage rendered(const QString &file, const QString &prefix, int dpi)
{
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-singlefile"),
         QStringLiteral("-png"), file, prefix});
    return QImage(prefix + QStringLiteral(".png"));
}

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

private:
    QString write(const ReportLayout &layout, const QString &name);
    QTemporaryDir dir;
};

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

    QCOMPARE(complaints(file, dir.filePath(QStringLiteral("every"))), QString());
    QCOMPARE(PdfReadback::info(file, QStringLiteral("Pages")).toInt(), report.pageCount());
    QCOMPARE(PdfReadback::info(file, QStringLiteral("Title")), QStringLiteral("Every kind"));
    const QStringList faces = fonts(file);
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
    QCOMPARE(PdfReadback::pagesText(file).join(QString()).trimmed(), text);
    QCOMPARE(PdfReadback::streamText(file).trimmed(), text);
}

void TestPdfDocument::cachedFontGrowsWithNewGlyphs()
{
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
    QCOMPARE(fonts(again).value(0).section(QLatin1Char(' '), 0, 0), after);
}

void TestPdfDocument::documentsWrittenFromSeveralThreads()
{
    // Each thread needs glyphs of its own, so the shared font grows while
    // other threads are writing with it.
    const QStringList texts = {QStringLiteral("Ζωή Θάλασσα"), QStringLiteral("Привет Мир"),
                               QStringLiteral("Ærø Ħal Čech"), QStringLiteral("Şık Ğüzel Ŵales")};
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
    QCOMPARE(PdfReadback::imageEncodings(file),
             QStringList({QStringLiteral("image"), QStringLiteral("image")}));
    const QString list = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), file}).out;
    QVERIFY(list.contains(QStringLiteral("smask")));

    // At 25.4 dpi a millimetre is a pixel; the page's margin is 10 mm.
    const QImage page = rendered(file, dir.filePath(QStringLiteral("alpha")), 254);
    QCOMPARE(page.width(), 2100);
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
    QVERIFY(!PdfReadback::imageEncodings(file).contains(QStringLiteral("jpeg")));
}

void TestPdfDocument::faceWithoutTrueTypeOutlinesStillWritten_data()
{
    QTest::addColumn<QFont>("face");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shownBy");
    // Type 1 or OpenType outlines, whichever the family resolves to here.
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
    static const int id =
        QFontDatabase::addApplicationFontFromData(VariableFace::fromDejaVuSans(family));
    QVERIFY(id >= 0);
    QCOMPARE(QFontDatabase::applicationFontFamilies(id), QStringList{family});
    const QFont face = font(11, bold, family);
    QVERIFY(!QRawFont::fromFont(face).fontTable("fvar").isEmpty());

    const QString text = QStringLiteral("Discount: VAT Total:");
    const QString file =
        write(textReport({text}, face), QStringLiteral("variable-%1.pdf").arg(bold));
    QCOMPARE(PdfReadback::pagesText(file).join(QString()).trimmed(), text);
    QCOMPARE(PdfReadback::streamText(file).trimmed(), text);
    const QString producer = PdfReadback::info(file, QStringLiteral("Producer"));
    QVERIFY2(!producer.isEmpty() && producer != QStringLiteral("Quillory"), qPrintable(producer));
}

QTEST_MAIN(TestPdfDocument)
#include "tst_pdfdocument.moc"

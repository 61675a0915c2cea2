/*
 * Reads a label layout from text. load reads the file through RegularFile with a byte cap and
 * turns each read outcome into a message, then hands the UTF-8 text to parse. parse needs the
 * "QUILLORY LABEL 1" header before any other line, then accepts size and text lines. It builds the
 * result in a local layout that reaches *out only when the whole text passes. Every parse error
 * names the line at fault, counted from 1, and object finds a parsed text object by its name.
 */
#include "documents/labels/labellayout.h"

#include "common/regularfile.h"

#include <QRegularExpression>
#include <QSet>

#include <cmath>

namespace {

// A length in millimetres or a font size: "nan" and "inf" read as numbers,
// and are refused with every other value outside 0-1000.
bool number(const QString &text, double *out)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    // The isfinite test is what stops "nan": NaN fails both range comparisons, so without it a NaN
    // would pass as a value. Zero is allowed here; callers refuse it where a length must be
    // positive.
    if (!ok || !std::isfinite(value) || value < 0 || value > 1000)
        return false;
    *out = value;
    return true;
}

} // namespace

QString LabelLayout::tooLarge()
{
    // With MaxFileBytes at 256 * 1024 this reads "the label file is larger than 256 KB".
    return QStringLiteral("the label file is larger than %1 KB").arg(MaxFileBytes / 1024);
}

const LabelLayout::TextObject *LabelLayout::object(const QString &name) const
{
    // A linear search that returns the first match. parse refuses duplicate names, so a parsed
    // layout has at most one match. The pointer stays valid only while objects is not changed.
    for (const TextObject &o : objects)
        if (o.name == name)
            return &o;
    return nullptr;
}

bool LabelLayout::load(const QString &path, LabelLayout *out, QString *error)
{
    // Writes the message only when the caller gave somewhere to put it, and always yields false,
    // so each case can simply return fail(...).
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    QByteArray bytes;
    QString why;
    // Anything over MaxFileBytes comes back as TooLarge, not as a cut-off read. For Failed, the
    // message comes from RegularFile itself.
    switch (RegularFile::readAtMost(path, MaxFileBytes, &bytes, &why)) {
    case RegularFile::Read::Ok:
        break;
    case RegularFile::Read::Missing:
        return fail(QStringLiteral("the label file does not exist"));
    case RegularFile::Read::NotRegular:
        return fail(QStringLiteral("the label file is not a regular file"));
    case RegularFile::Read::TooLarge:
        return fail(tooLarge());
    case RegularFile::Read::Failed:
        return fail(why);
    }
    // *out is left as it was unless parse succeeds.
    return parse(QString::fromUtf8(bytes), out, error);
}

bool LabelLayout::parse(const QString &text, LabelLayout *out, QString *error)
{
    // Everything is built here first, so a failing parse leaves the caller's layout untouched.
    LabelLayout layout;
    QSet<QString> names;
    bool headerSeen = false;
    // Splitting on '\n' alone is enough: the '\r' of a CRLF line is removed by trimmed() below.
    const QStringList lines = text.split(QLatin1Char('\n'));
    auto fail = [&](int line, const QString &why) {
        if (error)
            *error = QStringLiteral("line %1: %2").arg(line).arg(why);
        return false;
    };
    // Static, so the pattern is compiled once. The line is already trimmed and non-empty, so the
    // split never yields an empty first word and words.first() always exists.
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    for (int n = 0; n < lines.size(); ++n) {
        const QString line = lines.at(n).trimmed();
        // Blank lines and '#' comments are skipped everywhere, including before the header.
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList words = line.split(spaces);
        if (!headerSeen) {
            // The header is compared as a whole trimmed line, so its case and its single spaces
            // must match exactly.
            if (line != QLatin1String("QUILLORY LABEL 1"))
                return fail(n + 1, QStringLiteral("not a label layout"));
            headerSeen = true;
            continue;
        }
        // Keywords and options are case-insensitive, unlike the header.
        const QString keyword = words.first().toLower();
        if (keyword == QLatin1String("size")) {
            double w = 0, h = 0;
            // A size line needs exactly three words and a positive width and height. A later size
            // line replaces an earlier one.
            if (words.size() != 3 || !number(words.at(1), &w) || !number(words.at(2), &h) ||
                w <= 0 || h <= 0)
                return fail(n + 1, QStringLiteral("size needs a width and a height"));
            layout.size = QSizeF(w, h);
        } else if (keyword == QLatin1String("text")) {
            TextObject o;
            double x = 0, y = 0, w = 0, h = 0;
            // Example: "text titlebox 2 3 60 8 12 bold center" gives a box at (2, 3) that is 60 by
            // 8 mm, with a bold, centred 12 pt font. Only the font size is checked to be positive
            // here.
            if (words.size() < 7 || !number(words.at(2), &x) || !number(words.at(3), &y) ||
                !number(words.at(4), &w) || !number(words.at(5), &h) ||
                !number(words.at(6), &o.points) || o.points <= 0)
                return fail(n + 1, QStringLiteral("text needs a name, x, y, width, height and "
                                                  "a font size"));
            o.name = words.at(1);
            o.box = QRectF(x, y, w, h);
            // Options may come in any number. When several alignments are given, the last one
            // wins, so "left right" aligns right.
            for (int i = 7; i < words.size(); ++i) {
                const QString option = words.at(i).toLower();
                if (option == QLatin1String("bold"))
                    o.bold = true;
                else if (option == QLatin1String("left"))
                    o.alignment = Qt::AlignLeft;
                else if (option == QLatin1String("center"))
                    o.alignment = Qt::AlignHCenter;
                else if (option == QLatin1String("right"))
                    o.alignment = Qt::AlignRight;
                else
                    return fail(n + 1, QStringLiteral("unknown option %1").arg(words.at(i)));
            }
            // The duplicate test comes after the options, so a repeated name with a bad option
            // reports the option first.
            if (names.contains(o.name))
                return fail(n + 1, QStringLiteral("%1 is named twice").arg(o.name));
            // The 501st object is refused, so a layout never holds more than MaxObjects.
            if (layout.objects.size() >= MaxObjects)
                return fail(
                    n + 1, QStringLiteral("a label holds at most %1 text objects").arg(MaxObjects));
            names.insert(o.name);
            layout.objects << o;
        } else {
            return fail(n + 1, QStringLiteral("unknown keyword %1").arg(words.first()));
        }
    }
    if (!headerSeen)
        return fail(1, QStringLiteral("not a label layout"));
    // A default QSizeF is empty, so a file with no size line fails here. The error points at the
    // last split line, which is an empty line when the file ends with a newline.
    if (layout.size.isEmpty())
        return fail(lines.size(), QStringLiteral("no label size"));
    *out = layout;
    return true;
}

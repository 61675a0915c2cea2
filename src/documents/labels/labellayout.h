#pragma once

#include <QList>
#include <QRectF>
#include <QString>

// A label layout read from a "customerlbl.lwl" file: the label's size and its
// named text objects, each a box on the label with a font size, weight and
// alignment. Lengths are in millimetres from the label's top left corner. The
// file form is described at the top of the sample file that ships with the
// program.
struct LabelLayout
{
    struct TextObject
    {
        QString name;
        QRectF box; // millimetres
        double points = 9;
        bool bold = false;
        Qt::Alignment alignment = Qt::AlignLeft;
    };

    QSizeF size; // millimetres
    QList<TextObject> objects;

    const TextObject *object(const QString &name) const;

    // Limits of a layout file: far beyond any label, small enough to read at
    // once. A longer file or more objects are refused with a message.
    static constexpr qint64 MaxFileBytes = 256 * 1024;
    static constexpr int MaxObjects = 500;

    // Reads a layout; false with a message naming the line at fault. Only a
    // regular file is opened (never a folder or a pipe).
    static bool load(const QString &path, LabelLayout *out, QString *error);
    static bool parse(const QString &text, LabelLayout *out, QString *error);

private:
    static QString tooLarge();
};

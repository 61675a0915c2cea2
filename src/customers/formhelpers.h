#pragma once

#include <QColor>
#include <QString>

class QLabel;
class QWidget;

// Small helpers the customer windows share for captions, hints and names.
namespace FormHelpers {

// A label for a field: its buddy is the field, and the field's accessible name
// is the caption without its colon.
QLabel *fieldLabel(const QString &caption, QWidget *field, const QString &objectName,
                   QWidget *parent);

// Object name, hint (its tool tip and accessible description) and accessible
// name (the caption) of a control.
void name(QWidget *widget, const QString &objectName, const QString &hint = QString(),
          const QString &accessibleName = QString());

// A bold heading.
QLabel *heading(const QString &text, const QString &objectName, QWidget *parent);
// Makes an existing label a heading: bold, larger, centred.
void makeHeading(QLabel *label);

// Shows a colour on a label: as its text when that reads against the
// label's background (contrast 4.5:1 or more), otherwise as a mark filling
// the label behind black or white text, so the text always stays readable.
void setLabelColor(QLabel *label, const QColor &color);
// The colour a label shows: its mark when it has one, otherwise its text.
QColor labelColor(const QLabel *label);

} // namespace FormHelpers

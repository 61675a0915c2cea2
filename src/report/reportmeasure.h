#pragma once

#include "report/reportband.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QTextOption>

class QPaintDevice;
class QTextDocument;

// Measuring in millimetres before any page is painted. Text is measured on a
// fine reference resolution; painting lays it out again on the real device.
namespace ReportMeasure {
constexpr int referenceDpi = 1200;

QPaintDevice *referenceDevice();
qreal toMm(qreal deviceUnits, qreal dpi);
qreal toDevice(qreal mm, qreal dpi);

// Height in mm of text broken into lines at the given width.
qreal wrappedTextHeight(const QString &text, const QFont &font, qreal widthMm);
// How wrapped texts break: between words, and inside a word only when the
// word alone is wider than its box, so no part of it is lost.
QTextOption wrappedTextOption(Qt::Alignment alignment);
// The band's height once its wrapped texts have grown it (never below its own).
qreal bandHeight(const ReportBand &band, qreal contentWidthMm);

// A flowing text laid out on a device at a width in device units: the document
// is ready for painting and its lines are listed top to bottom.
struct FlowLines
{
    QList<QPair<qreal, qreal>> lines; // top and bottom of each line, device units
};
void setUpFlowDocument(QTextDocument &document, const ReportFlow &flow, QPaintDevice *device,
                       qreal widthDevice);
FlowLines flowLines(const QTextDocument &document);
// The flow's lines in mm, measured on the reference device.
FlowLines measureFlow(const ReportFlow &flow, qreal widthMm);
qreal flowWidth(const ReportFlow &flow, qreal contentWidthMm);
} // namespace ReportMeasure

#pragma once

#include "appointments/printout/printoutrules.h"
#include "report/reportlayout.h"

#include <QImage>

// The events listing of the print-out: A4 landscape, 10 mm margins; a title
// band once, the column headings on every page, one line per event and a
// closing band with the date the report was produced and the page number.
namespace EventsListing {

QString jobName(); // "QUILLORY events listing"

// The listed texts of one event, in column order.
QStringList detailTexts(const ListedEvent &event);
QString dateText(const QDate &date);
QString dateTimeText(const QDateTime &dateTime);

ReportLayout build(const QDate &from, const QDate &to, const QList<ListedEvent> &events,
                   const QDate &producedOn);

// The fixed picture of the title band: a small calendar sheet.
QImage decorativePicture();

} // namespace EventsListing

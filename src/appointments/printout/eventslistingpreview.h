#pragma once

#include "appointments/printout/printoutrules.h"
#include "report/reportpreview.h"

#include <QDate>

// The events listing in its print preview: created once, filled and shown
// each time the print-out prints.
class EventsListingPreview : public ReportPreviewDialog
{
    Q_OBJECT
public:
    explicit EventsListingPreview(QWidget *parent = nullptr);

    // The "FROM: " and "TO: " lines of the title band.
    void setRange(const QDate &from, const QDate &to);
    QDate from() const { return first; }
    QDate to() const { return last; }

    // Lays the listing out for the events and shows the preview until it is closed.
    int previewEvents(const QList<ListedEvent> &events);

private:
    QDate first;
    QDate last;
};

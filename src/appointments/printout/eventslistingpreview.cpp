/*
 * Preview window for the events listing. setRange stores the dates. previewEvents builds the
 * report from those dates, the given events and today's date as the production date, then returns
 * showModal's result.
 */
#include "appointments/printout/eventslistingpreview.h"

#include "appointments/printout/eventslisting.h"
#include "data/clock.h"

EventsListingPreview::EventsListingPreview(QWidget *parent) : ReportPreviewDialog(parent)
{
    setObjectName(QStringLiteral("TFormQRprinting"));
    setWindowTitle(EventsListing::jobName());
}

void EventsListingPreview::setRange(const QDate &from, const QDate &to)
{
    first = from;
    last = to;
}

int EventsListingPreview::previewEvents(const QList<ListedEvent> &events)
{
    // build reads first and last as they stand, so setRange must be called before this.
    setReport(prepareReport(EventsListing::build(first, last, events, Clock::today())));
    return showModal();
}

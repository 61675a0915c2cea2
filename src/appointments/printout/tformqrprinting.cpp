/*
 * Preview window for the events listing. previewEvents builds the report from the range given to
 * setRange and today's date, then returns showModal's result.
 */
#include "tformqrprinting.h"

#include "clock.h"
#include "eventslisting.h"

TFormQRprinting::TFormQRprinting(QWidget *parent) : ReportPreviewDialog(parent)
{
    setObjectName(QStringLiteral("TFormQRprinting"));
    setWindowTitle(EventsListing::jobName());
}

void TFormQRprinting::setRange(const QDate &from, const QDate &to)
{
    first = from;
    last = to;
}

int TFormQRprinting::previewEvents(const QList<ListedEvent> &events)
{
    setReport(prepareReport(EventsListing::build(first, last, events, Clock::today())));
    return showModal();
}

#pragma once

#include "report/reportelement.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>

#include <optional>

// Text that flows over as many pages as it needs, broken only between lines
// (the long terms and conditions).
struct ReportFlow
{
    QString text; // Qt rich text or plain text
    QFont font;
    QColor color = Qt::black;
    qreal left = 0;  // mm from the content area's left edge
    qreal width = 0; // mm; 0: the rest of the content width
};

// A horizontal strip of a page: its elements are placed in millimetres from
// the band's top-left corner, across the whole content width.
struct ReportBand
{
    qreal height = 0;     // mm
    bool stretch = false; // grows so that its wrapped texts fit
    QList<ReportElement> elements;
    std::optional<ReportFlow> flow; // a band of flowing text may break over pages

    ReportBand() = default;
    explicit ReportBand(qreal heightMm) : height(heightMm) {}

    ReportBand &add(const ReportElement &element)
    {
        elements.append(element);
        return *this;
    }
    ReportBand &stretching()
    {
        stretch = true;
        return *this;
    }
    static ReportBand flowing(const ReportFlow &text)
    {
        ReportBand band;
        band.flow = text;
        return band;
    }
};

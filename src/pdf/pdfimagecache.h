#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QMutex>

#include <memory>

// A picture compressed without loss for a PDF file: 8-bit RGB samples and,
// when the picture is not opaque, its alpha channel as a soft mask.
struct PdfEncodedImage
{
    int width = 0;
    int height = 0;
    QByteArray rgb;   // deflated
    QByteArray alpha; // deflated; empty when opaque
    QImage source;
};

// The last pictures compressed, found again by their pixels: the same logo
// decoded afresh for every document is compressed only once. Safe to use
// from several threads.
class PdfImageCache
{
public:
    static PdfImageCache &instance();

    std::shared_ptr<const PdfEncodedImage> encoded(const QImage &image);
    void clear();

private:
    static constexpr int capacity = 8;
    QMutex m_mutex;
    QList<std::shared_ptr<const PdfEncodedImage>> m_recent; // most recent first
};

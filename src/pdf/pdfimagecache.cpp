/*
 * Keeps a short most-recent-first list of compressed pictures and returns an existing entry when a
 * new QImage has the same size, format and pixel bytes. encoded() scans the list under the mutex
 * and moves a hit to the front. A miss is compressed by encode() outside the lock, then prepended,
 * and the oldest entry is dropped once the list passes capacity. Entries are shared pointers, so
 * an entry evicted here stays alive for any caller still holding it.
 */
#include "pdf/pdfimagecache.h"

#include "pdf/pdfoutput.h"

#include <cstring>

namespace {

bool samePixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size() || a.format() != b.format())
        return false;
    // Equal cache keys mean the two images share one pixel buffer, so the row scan is not needed.
    if (a.cacheKey() == b.cacheKey())
        return true;
    // Only each row's pixel bytes are compared and scan-line padding is ignored: a 3-pixel row at
    // 32 bits compares 12 bytes.
    const qsizetype row = (qsizetype(a.width()) * a.depth() + 7) / 8;
    for (int y = 0; y < a.height(); ++y)
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), size_t(row)) != 0)
            return false;
    return true;
}

std::shared_ptr<const PdfEncodedImage> encode(const QImage &image)
{
    auto encoded = std::make_shared<PdfEncodedImage>();
    encoded->width = image.width();
    encoded->height = image.height();
    encoded->source = image;
    // Converting to RGB888 gives 3 bytes per pixel whatever the source format. Rows are copied
    // without their padding, so the samples are exactly width × height × 3 bytes.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    QByteArray samples;
    samples.reserve(qsizetype(rgb.width()) * rgb.height() * 3);
    for (int y = 0; y < rgb.height(); ++y)
        samples.append(reinterpret_cast<const char *>(rgb.constScanLine(y)), rgb.width() * 3);
    encoded->rgb = PdfOutput::deflate(samples, 6);
    if (image.hasAlphaChannel()) {
        const QImage alpha = image.convertToFormat(QImage::Format_Alpha8);
        QByteArray mask;
        mask.reserve(qsizetype(alpha.width()) * alpha.height());
        bool opaque = true;
        for (int y = 0; y < alpha.height(); ++y) {
            const char *line = reinterpret_cast<const char *>(alpha.constScanLine(y));
            // Checking stops at the first value below 255, but every row is still appended so the
            // mask stays whole.
            for (int x = 0; x < alpha.width() && opaque; ++x)
                opaque = quint8(line[x]) == 255;
            mask.append(line, alpha.width());
        }
        // A picture whose alpha is 255 everywhere leaves alpha empty, so no soft mask is written
        // for it.
        if (!opaque)
            encoded->alpha = PdfOutput::deflate(mask, 6);
    }
    return encoded;
}

} // namespace

PdfImageCache &PdfImageCache::instance()
{
    static PdfImageCache cache;
    return cache;
}

std::shared_ptr<const PdfEncodedImage> PdfImageCache::encoded(const QImage &image)
{
    {
        QMutexLocker lock(&m_mutex);
        for (qsizetype i = 0; i < m_recent.size(); ++i) {
            if (samePixels(m_recent.at(i)->source, image)) {
                auto hit = m_recent.at(i);
                // Moving a hit to the front keeps the list in order of last use, so removeLast()
                // evicts the least recently used picture.
                m_recent.move(i, 0);
                return hit;
            }
        }
    }
    // Compressed outside the lock; two threads may both compress a new picture.
    auto made = encode(image);
    QMutexLocker lock(&m_mutex);
    m_recent.prepend(made);
    if (m_recent.size() > capacity)
        m_recent.removeLast();
    return made;
}

void PdfImageCache::clear()
{
    QMutexLocker lock(&m_mutex);
    m_recent.clear();
}

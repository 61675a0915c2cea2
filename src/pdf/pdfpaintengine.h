#pragma once

#include <QBrush>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPen>
#include <QRawFont>
#include <QTransform>

#include <memory>

#include "pdf/pdffile.h"

class PdfDocument;

// Records what a painter draws on a PdfDocument as PDF page content and writes
// the file when painting ends. It draws what documents use: text, lines,
// rectangles, paths and polygons with a solid pen and brush, pictures, the
// transform and the clip. Gradients, patterns, dashes and transparency are
// painted as their plain colour.
class PdfPaintEngine : public QPaintEngine
{
public:
    explicit PdfPaintEngine(PdfDocument *document);
    ~PdfPaintEngine() override;

    bool begin(QPaintDevice *device) override;
    bool end() override;
    void updateState(const QPaintEngineState &state) override;

    void drawRects(const QRectF *rects, int rectCount) override;
    void drawLines(const QLineF *lines, int lineCount) override;
    void drawPath(const QPainterPath &path) override;
    void drawPolygon(const QPointF *points, int pointCount, PolygonDrawMode mode) override;
    void drawPixmap(const QRectF &r, const QPixmap &pixmap, const QRectF &sr) override;
    void drawImage(const QRectF &r, const QImage &image, const QRectF &sr,
                   Qt::ImageConversionFlags flags) override;
    void drawTextItem(const QPointF &p, const QTextItem &textItem) override;
    Type type() const override { return QPaintEngine::User; }

    bool newPage();
    bool isUnsupported() const { return m_unsupported; }
    QString unsupportedReason() const { return m_unsupportedReason; }

private:
    struct SizedFont
    {
        QRawFont font;
        int face = -1;   // -1: not embeddable
        QString refusal; // why not
    };

    const SizedFont &sizedFont(const QFont &font);
    void unsupported(const QString &reason);
    void startPage();
    void finishPage();
    void applyClip();
    void beginShape();
    void endShape();
    void appendTransform(const QTransform &m);
    void appendColour(const QColor &colour, bool stroking);
    void appendPen();
    void appendPathOps(const QPainterPath &path);
    void paint(bool fill, bool stroke, bool oddEven);

    PdfDocument *m_document;
    QList<QByteArray> m_pages;
    QByteArray m_content;
    bool m_active = false;
    bool m_unsupported = false;
    QString m_unsupportedReason;

    QTransform m_transform;
    QPen m_pen;
    QBrush m_brush;
    bool m_clipEnabled = false;
    QList<QPainterPath> m_clips; // device coordinates
    bool m_clipDirty = true;

    QHash<QString, SizedFont> m_fonts; // by QFont::key()
    QFont m_lastFontKey;
    const SizedFont *m_lastFont = nullptr;
    QList<PdfFontUse> m_faces;
    QList<std::shared_ptr<const PdfEncodedImage>> m_images;
};

#pragma once

#include <QPageLayout>
#include <QPaintDevice>
#include <QString>

#include <memory>

class PdfPaintEngine;

// A PDF file painted with QPainter: vector shapes, text with embedded
// subsets of TrueType and CFF faces, pictures without loss. The painter's origin is the top-left
// corner of the page's paint area (inside the margins); one device unit is
// one dot at the chosen resolution. The file is written in one step when the
// painter ends; a failed write leaves no file.
//
// Fonts and pictures come from process-wide caches, so a font program or a
// logo is compressed once and reused by every later file.
class PdfDocument : public QPaintDevice
{
public:
    explicit PdfDocument(const QString &fileName);
    ~PdfDocument() override;

    void setPageLayout(const QPageLayout &layout);
    QPageLayout pageLayout() const { return m_layout; }
    void setResolution(int dotsPerInch);
    int resolution() const { return m_resolution; }
    void setTitle(const QString &title) { m_title = title; }
    QString title() const { return m_title; }
    void setCreator(const QString &creator) { m_creator = creator; }
    QString creator() const { return m_creator; }
    QString fileName() const { return m_fileName; }

    // Ends the current page and starts the next one.
    bool newPage();
    // True when the painting used something this writer cannot embed (a face
    // with neither TrueType nor CFF outlines, a variable face, a face whose
    // tables cannot be subset, or a character the face lacks): no file was
    // written. The reason says what, for the first such thing met.
    bool isUnsupported() const;
    QString unsupportedReason() const;

    QPaintEngine *paintEngine() const override;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QString m_fileName;
    QPageLayout m_layout;
    int m_resolution = 1200;
    QString m_title;
    QString m_creator;
    std::unique_ptr<PdfPaintEngine> m_engine;
};

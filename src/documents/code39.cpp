/*
 * Turns text into Code 39 bar rectangles with the zint library. The text is checked as Latin-1 and
 * zint encodes it into its vector output. Each of zint's rectangles is then copied into the
 * returned symbol, with the vector's overall size as its extent. Any failure returns an empty
 * symbol, so callers test isNull().
 */
#include "documents/code39.h"

#include <zint.h>

#include <memory>

namespace Code39 {

BarSymbol encode(const QString &text, QString *error)
{
    BarSymbol symbol;
    const QByteArray data = text.toLatin1();
    // Blank text fails here with this message; characters that zint itself rejects fail later with
    // zint's own error text.
    if (data.isEmpty() || text.size() != data.size()) {
        if (error)
            *error = QStringLiteral("Nothing to encode");
        return symbol;
    }
    // The unique_ptr frees the zint symbol on every return path below, the failures included.
    std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> zs(ZBarcode_Create(),
                                                                &ZBarcode_Delete);
    if (!zs)
        return symbol;
    zs->symbology = BARCODE_CODE39;
    zs->show_hrt = 0;
    zs->option_2 = 0; // no check character
    const int rc = ZBarcode_Encode_and_Buffer_Vector(
        zs.get(), reinterpret_cast<const unsigned char *>(data.constData()), int(data.size()), 0);
    if (rc >= ZINT_ERROR || !zs->vector) {
        if (error)
            *error = QString::fromLatin1(zs->errtxt);
        return symbol;
    }
    // zint's rectangles form a linked list that ends in null. Their coordinates are in zint's own
    // units, which the extent shares.
    for (const zint_vector_rect *r = zs->vector->rectangles; r; r = r->next)
        symbol.bars.append(QRectF(r->x, r->y, r->width, r->height));
    symbol.extent = QSizeF(zs->vector->width, zs->vector->height);
    return symbol;
}

} // namespace Code39

#include "Barcode.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <memory>
#include <zint.h>

using namespace Qt::StringLiterals;

namespace tarvo::report {

namespace {

int zintSymbology(Barcode::Symbology symbology)
{
    switch (symbology) {
    case Barcode::Symbology::Code39:
        return BARCODE_CODE39;
    case Barcode::Symbology::Ean13:
        return BARCODE_EANX;
    case Barcode::Symbology::Qr:
        return BARCODE_QRCODE;
    case Barcode::Symbology::Code128:
        break;
    }
    return BARCODE_CODE128;
}

QString zintFault(int result, const QString &symbology)
{
    switch (result) {
    case ZINT_ERROR_TOO_LONG:
        return u"内容太长，无法生成%1条码"_s.arg(symbology);
    case ZINT_ERROR_INVALID_DATA:
        return u"含有%1条码不能表示的字符"_s.arg(symbology);
    case ZINT_ERROR_INVALID_CHECK:
        return u"%1条码的校验位不对"_s.arg(symbology);
    default:
        return u"无法生成%1条码"_s.arg(symbology);
    }
}

bool isEan13Number(const QString &text)
{
    if (text.size() != 12 && text.size() != 13)
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

QString Barcode::name(Symbology symbology)
{
    switch (symbology) {
    case Symbology::Code39:
        return u"Code 39"_s;
    case Symbology::Ean13:
        return u"EAN-13"_s;
    case Symbology::Qr:
        return u"QR 码"_s;
    case Symbology::Code128:
        break;
    }
    return u"Code 128"_s;
}

QString Barcode::sampleText(Symbology symbology)
{
    return symbology == Symbology::Ean13 ? u"978711100001"_s : u"B0000001"_s;
}

std::optional<Barcode> Barcode::encode(Symbology symbology, const QString &text, QString *error)
{
    const auto refuse = [error](const QString &reason) -> std::optional<Barcode> {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    if (text.isEmpty())
        return refuse(u"没有要生成条码的内容"_s);
    // Zint would read fewer digits as EAN-8 or an add-on, which is not what was asked for.
    if (symbology == Symbology::Ean13 && !isEan13Number(text))
        return refuse(u"EAN-13 条码须为12或13位数字"_s);

    const std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> symbol(ZBarcode_Create(), &ZBarcode_Delete);
    if (!symbol)
        return refuse(zintFault(ZINT_ERROR_MEMORY, name(symbology)));
    symbol->symbology = zintSymbology(symbology);
    symbol->input_mode = UNICODE_MODE;
    if (symbology == Symbology::Qr)
        symbol->option_1 = 2; // error correction level M: labels get handled and rubbed
    const QByteArray utf8 = text.toUtf8();
    const int result =
        ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char *>(utf8.constData()), int(utf8.size()));
    if (result >= ZINT_ERROR)
        return refuse(zintFault(result, name(symbology)));

    Barcode barcode;
    barcode.m_symbology = symbology;
    barcode.m_rows = symbol->rows;
    barcode.m_columns = symbol->width;
    barcode.m_modules.reserve(qsizetype(symbol->rows) * symbol->width);
    for (int row = 0; row < symbol->rows; ++row)
        for (int column = 0; column < symbol->width; ++column)
            barcode.m_modules << (((symbol->encoded_data[row][column >> 3] >> (column & 7)) & 1) != 0);
    // Zint's own reading adds EAN-13's check digit and shows Code 39 in capitals between
    // its start and stop stars, which are not part of the number.
    barcode.m_text = text;
    if (symbology == Symbology::Ean13 || symbology == Symbology::Code39)
        barcode.m_text = QString::fromUtf8(reinterpret_cast<const char *>(symbol->text)).remove(u'*');
    return barcode;
}

Barcode::QuietZone Barcode::quietZone() const
{
    // The light margins the symbologies' standards ask for, in modules.
    switch (m_symbology) {
    case Symbology::Ean13:
        return {11, 7, 0};
    case Symbology::Qr:
        return {4, 4, 4};
    case Symbology::Code128:
    case Symbology::Code39:
        break;
    }
    return {10, 10, 0};
}

void Barcode::draw(QPainter &painter, const QRectF &area, Qt::Alignment align) const
{
    if (m_modules.isEmpty() || area.isEmpty())
        return;
    painter.save();
    // Upright on the device (a printer, a PDF, the designer's zoom): measured in its dots.
    // The combined transform, not the device transform: a widget is painted through its
    // window's backing store, whose offset the device transform counts and a reset keeps.
    const QTransform toDevice = painter.combinedTransform();
    const bool inDots = toDevice.type() <= QTransform::TxScale;
    QRectF room = area;
    if (inDots) {
        room = toDevice.mapRect(area);
        painter.resetTransform();
    }

    const QuietZone quiet = quietZone();
    const int across = m_columns + quiet.left + quiet.right;
    qreal module = room.width() / across;
    if (isMatrix())
        module = qMin(module, room.height() / (m_rows + 2 * quiet.top));
    // Below two dots a whole number of them would shrink the symbol too far.
    if (inDots && module >= 2)
        module = std::floor(module);
    const qreal width = module * m_columns;
    qreal height = isMatrix() ? module * m_rows : room.height();
    qreal left = room.center().x() - module * across / 2 + module * quiet.left;
    if (align & Qt::AlignLeft)
        left = room.left() + module * quiet.left;
    else if (align & Qt::AlignRight)
        left = room.right() - module * quiet.right - width;
    qreal top = isMatrix() ? room.center().y() - height / 2 : room.top();
    if (inDots) {
        left = std::round(left);
        top = isMatrix() ? std::round(top) : std::ceil(top);
        if (!isMatrix())
            height = std::floor(room.bottom()) - top;
    }

    // One path for all dark modules: neighbouring runs and rows leave no seams between them.
    QPainterPath dark;
    dark.setFillRule(Qt::WindingFill);
    const qreal rowHeight = height / m_rows;
    for (int row = 0; row < m_rows; ++row) {
        for (int start = 0; start < m_columns;) {
            int end = start;
            while (end < m_columns && isDark(row, end) == isDark(row, start))
                ++end;
            if (isDark(row, start))
                dark.addRect(QRectF(left + start * module, top + row * rowHeight, (end - start) * module, rowHeight));
            start = end;
        }
    }
    painter.fillPath(dark, Qt::black);
    painter.restore();
}

} // namespace tarvo::report

#pragma once

#include <QList>
#include <QRectF>
#include <QString>
#include <optional>

class QPainter;

namespace tarvo::report {

// A barcode as Zint encodes it: a row of dark and light modules (Code 128, Code 39,
// EAN-13), or a square matrix of them (QR Code).
class Barcode
{
public:
    enum class Symbology { Code128, Code39, Ean13, Qr };

    // Nothing, with the reason in error, when the text cannot be encoded: EAN-13 takes
    // 12 digits (Zint adds the check digit) or 13 (Zint checks the last one).
    static std::optional<Barcode> encode(Symbology symbology, const QString &text, QString *error = nullptr);
    // Code 128, the symbology of book and reader numbers.
    static std::optional<Barcode> code128(const QString &text) { return encode(Symbology::Code128, text); }

    // The symbology as the operator knows it: "Code 128", "Code 39", "EAN-13", "QR 码".
    static QString name(Symbology symbology);
    // A text every symbology encodes, to show a symbology where no data is at hand.
    static QString sampleText(Symbology symbology);

    Symbology symbology() const { return m_symbology; }
    bool isMatrix() const { return m_symbology == Symbology::Qr; }
    int rows() const { return m_rows; }
    int columns() const { return m_columns; }
    // Every module, row after row: dark or light.
    const QList<bool> &modules() const { return m_modules; }
    bool isDark(int row, int column) const { return m_modules.at(qsizetype(row) * m_columns + column); }
    // What a scanner reads: the text, with EAN-13's check digit and Code 39's capitals.
    const QString &text() const { return m_text; }

    // Draws the symbol with its quiet zone inside the area: a row of bars as high as the
    // area, a matrix square and in the middle of it; placed left, centred or right as
    // the alignment says. Where the device has dots of its own every module is a whole
    // number of them, so that no bar comes out thinner than its neighbours.
    void draw(QPainter &painter, const QRectF &area, Qt::Alignment align = Qt::AlignHCenter) const;

private:
    struct QuietZone
    {
        int left, right, top; // modules; a matrix has the top's below it as well
    };
    QuietZone quietZone() const;

    Symbology m_symbology = Symbology::Code128;
    int m_rows = 0;
    int m_columns = 0;
    QList<bool> m_modules;
    QString m_text;
};

} // namespace tarvo::report

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace tarvo {

class MarcDecoder;
class MarcField;
class MarcRecord;

// What one MARC record gives a pre-catalogue (BookInfoPre) row: the texts of the
// subfields read, by column, and the price. UNIMARC/CNMARC records are read here;
// MARC 21 records by Marc21Book onto the same columns.
class MarcBook
{
public:
    enum Column {
        BookIsbn,
        Grade,
        Language,
        Name,
        YName,
        Writer,
        Translator,
        Publisher,
        PubDate,
        BookPage,
        Size,
        Attach,
        Remarks1,
        SortCode,
        PubNum,
        Remarks,
        kTextCount
    };

    // A subfield of UNIMARC/CNMARC and the column it fills; the export writes the
    // same subfields back.
    struct UnimarcSubfield
    {
        const char *tag;
        char code;
        Column column;
    };
    static const QList<UnimarcSubfield> &unimarcSubfields();

    // The text columns, in the order of Column, and their names for the operator.
    static const QStringList &textColumns();
    static const QStringList &textCaptions();

    // Reads the mapped subfields of a record in its format.
    static MarcBook read(const MarcRecord &record, MarcDecoder &decoder);
    // A UNIMARC/CNMARC record: a tag that occurs again replaces the values of the
    // subfields it has; other tags are passed over.
    static MarcBook readUnimarc(const QList<MarcField> &fields);

    // The price in a text such as 010 $d or 020 $c: the first number in it, its digits
    // and first point ("CNY25.00" 25, "12.5.3" 12.5, "CNY1,280.00(全2册)" 1280), rounded
    // to 4 decimals; nothing when the text holds no digit, or a number of hundreds of digits.
    static std::optional<double> price(QStringView text);

    // A series (UNIMARC 225, MARC 21 490) is kept in Remarks as "丛书：" + title, and
    // " ; " + number when it has one; seriesOf() takes such a text apart again.
    static QString seriesText(const QString &title, const QString &number);
    static std::optional<std::pair<QString, QString>> seriesOf(const QString &remarks);

    const std::array<QString, kTextCount> &texts() const { return m_texts; }
    const QString &text(Column column) const { return m_texts[column]; }
    void setText(Column column, const QString &text) { m_texts[column] = text; }
    std::optional<double> bookPrice() const { return m_price; }
    void setBookPrice(std::optional<double> price) { m_price = price; }

private:
    std::array<QString, kTextCount> m_texts;
    std::optional<double> m_price;
};

} // namespace tarvo

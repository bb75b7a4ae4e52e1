/*
 * Turns a decoded MARC record into a book's text columns and price. read learns the record's
 * format, prepares the decoder for that record, splits it into fields and hands them either to
 * Marc21Book or to readUnimarc, which fills columns from the unimarcSubfields table. textColumns
 * and textCaptions each hold 16 entries. seriesText writes the series remark and seriesOf reads
 * one back, both from the same prefix and separator, and price pulls a number out of free price
 * text for both formats.
 */
#include "MarcBook.h"

#include "Marc21Book.h"
#include "MarcDecoder.h"
#include "MarcField.h"
#include "MarcFormat.h"
#include "MarcRecord.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace tarvo {

namespace {

// Shared by seriesText and seriesOf, so a remark written by one is split back by the other.
const QString kSeriesPrefix = u"丛书："_s;
const QString kSeriesNumber = u" ; "_s;

} // namespace

const QList<MarcBook::UnimarcSubfield> &MarcBook::unimarcSubfields()
{
    // Each entry maps a UNIMARC tag and subfield code to a column; built once on first use.
    static const QList<UnimarcSubfield> m{
        {"010", 'a', BookIsbn}, {"010", 'b', Grade},    {"101", 'a', Language},   {"200", 'a', Name},
        {"200", 'e', YName},    {"200", 'f', Writer},   {"200", 'g', Translator}, {"210", 'c', Publisher},
        {"210", 'd', PubDate},  {"215", 'a', BookPage}, {"215", 'd', Size},       {"215", 'e', Attach},
        {"330", 'a', Remarks1}, {"690", 'a', SortCode}, {"690", 'v', PubNum},
    };
    return m;
}

const QStringList &MarcBook::textColumns()
{
    static const QStringList columns{u"BookIsbn"_s, u"Grade"_s,    u"language"_s,   u"Name"_s,
                                     u"YName"_s,    u"Writer"_s,   u"Translator"_s, u"Publisher"_s,
                                     u"PubDate"_s,  u"BookPage"_s, u"Size"_s,       u"Attach"_s,
                                     u"Remarks1"_s, u"SortCode"_s, u"PubNum"_s,     u"Remarks"_s};
    return columns;
}

const QStringList &MarcBook::textCaptions()
{
    static const QStringList captions{u"ISBN号"_s, u"等级"_s,   u"语言"_s,     u"中文名称"_s, u"原文名称"_s, u"作者"_s,
                                      u"译者"_s,   u"出版社"_s, u"出版日期"_s, u"书籍页码"_s, u"尺寸"_s,     u"附件"_s,
                                      u"摘要"_s,   u"分类号"_s, u"版次"_s,     u"内容简介"_s};
    return captions;
}

MarcBook MarcBook::read(const MarcRecord &record, MarcDecoder &decoder)
{
    const MarcFormat format = marcFormatOf(record);
    // The decoder must know the record and its format before fieldsOf decodes the fields through
    // it.
    decoder.setRecord(record, format);
    const QList<MarcField> fields = MarcField::fieldsOf(record, decoder);
    return format == MarcFormat::Marc21 ? Marc21Book::read(fields) : readUnimarc(fields);
}

MarcBook MarcBook::readUnimarc(const QList<MarcField> &fields)
{
    MarcBook book;
    // Unlike the MARC 21 path, a later field with a value overwrites an earlier one for the same
    // column; an empty subfield changes nothing.
    for (const MarcField &field : fields) {
        for (const UnimarcSubfield &m : unimarcSubfields()) {
            if (field.tag() != QLatin1StringView(m.tag))
                continue;
            const QString text = field.value(QLatin1Char(m.code));
            if (!text.isEmpty())
                book.m_texts[m.column] = text;
        }
        if (field.tag() == u"010") {
            // The price of the last 010 with a readable $d is kept.
            if (const std::optional<double> value = price(field.value(u'd')))
                book.m_price = value;
        } else if (field.tag() == u"225") {
            if (const QString title = field.value(u'a'); !title.isEmpty())
                book.m_texts[Remarks] = seriesText(title, field.value(u'v'));
        }
    }
    return book;
}

QString MarcBook::seriesText(const QString &title, const QString &number)
{
    if (number.isEmpty())
        return kSeriesPrefix + title;
    return kSeriesPrefix + title + kSeriesNumber + number;
}

std::optional<std::pair<QString, QString>> MarcBook::seriesOf(const QString &remarks)
{
    // A remark that is only the prefix, or lacks it, has no series.
    if (!remarks.startsWith(kSeriesPrefix) || remarks.size() == kSeriesPrefix.size())
        return std::nullopt;
    const QString series = remarks.sliced(kSeriesPrefix.size());
    const qsizetype at = series.lastIndexOf(kSeriesNumber);
    // lastIndexOf splits at the last separator: "丛书：X ; Y ; 3" gives title "X ; Y" and number "3";
    // a separator at position 0 leaves the whole text as the title.
    if (at <= 0)
        return std::pair{series, QString()};
    return std::pair{series.first(at), series.sliced(at + kSeriesNumber.size())};
}

std::optional<double> MarcBook::price(QStringView text)
{
    // Whatever stands before the number (a currency) is passed over; the number ends
    // at a second point or at any other character, so a volume count after it
    // ("(全2册)") is not run into the price. Thousands commas inside it are dropped.
    QString number;
    bool point = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isDigit())
            number += QChar(u'0' + c.digitValue());
        else if (c == u'.' && !point && (!number.isEmpty() || (i + 1 < text.size() && text[i + 1].isDigit()))) {
            point = true;
            number += c;
        } else if (!number.isEmpty() && (c != u',' || point))
            break;
    }
    bool ok = false;
    const double value = std::round(number.toDouble(&ok) * 10000.0) / 10000.0;
    // Hundreds of digits (a damaged record) would make the price infinite.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace tarvo

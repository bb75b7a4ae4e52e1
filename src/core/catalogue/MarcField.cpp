/*
 * Turns the raw fields of a record into text fields. fieldsOf decodes each field whole with the
 * decoder, whose encoding for that record must already be chosen, and parse splits data fields at
 * the subfield delimiter. value and values read subfields back without control characters or outer
 * blanks.
 */
#include "MarcField.h"

#include "MarcDecoder.h"
#include "MarcRecord.h"

using namespace Qt::StringLiterals;

namespace tarvo {

namespace {

bool isControlTag(const QString &tag)
{
    return tag.startsWith(u"00"_s);
}

} // namespace

QList<MarcField> MarcField::fieldsOf(const MarcRecord &record, MarcDecoder &decoder)
{
    QList<MarcField> fields;
    fields.reserve(record.fields().size());
    for (const MarcRecord::Field &field : record.fields())
        fields.append(parse(QString::fromLatin1(field.tag), decoder.decode(field.data)));
    return fields;
}

MarcField MarcField::parse(const QString &tag, const QString &text)
{
    MarcField field;
    field.m_tag = tag;
    if (isControlTag(tag)) {
        field.m_data = text;
        return field;
    }
    // The text before the first delimiter is the indicators, and each later piece is a code and
    // its value: "1 ", then a delimiter and "aTitle", gives indicators "1 " and subfield a
    // "Title". An empty piece from two delimiters in a row is dropped.
    const QList<QStringView> pieces = QStringView(text).split(QLatin1Char(MarcRecord::kSubfieldDelimiter));
    field.m_indicators = pieces.first().toString();
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        if (!pieces[i].isEmpty())
            field.m_subfields.append({pieces[i].front(), pieces[i].sliced(1).toString()});
    }
    return field;
}

QString MarcField::cleaned(QString text)
{
    text.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
    return text.trimmed();
}

QString MarcField::value(QChar code) const
{
    for (const Subfield &s : m_subfields) {
        if (s.code == code)
            return cleaned(s.value);
    }
    return {};
}

QStringList MarcField::values(QChar code) const
{
    QStringList list;
    for (const Subfield &s : m_subfields) {
        if (s.code == code)
            list << cleaned(s.value);
    }
    return list;
}

MarcField MarcField::retagged(const QString &tag, const QList<Subfield> &first) const
{
    MarcField field = *this;
    field.m_tag = tag;
    // The given subfields come first, so value() finds them before the field's own subfields with
    // the same code.
    field.m_subfields = first + m_subfields;
    return field;
}

} // namespace tarvo

#pragma once

#include <QList>
#include <QString>

namespace tarvo {

class MarcDecoder;
class MarcRecord;

// One field of a record as text: a control field (001-009) keeps its data whole, a
// data field is taken apart into its indicators and subfields.
class MarcField
{
public:
    struct Subfield
    {
        QChar code;
        QString value;
    };

    // The fields of a record, each decoded whole as the decoder chose for the record.
    static QList<MarcField> fieldsOf(const MarcRecord &record, MarcDecoder &decoder);
    static MarcField parse(const QString &tag, const QString &text);

    const QString &tag() const { return m_tag; }
    // A control field's data.
    const QString &data() const { return m_data; }
    const QString &indicators() const { return m_indicators; }
    const QList<Subfield> &subfields() const { return m_subfields; }

    // The first subfield with the code, without control characters (such as the
    // non-sorting marks around an article) and blanks at either end; empty when none.
    QString value(QChar code) const;
    // As value(), every subfield with the code.
    QStringList values(QChar code) const;

    // The field under another tag (an 880 field standing for the field it links to),
    // with subfields put before its own.
    MarcField retagged(const QString &tag, const QList<Subfield> &first) const;

    static QString cleaned(QString text);

private:
    QString m_tag;
    QString m_data;
    QString m_indicators;
    QList<Subfield> m_subfields;
};

} // namespace tarvo

#pragma once

#include "core/framework/GridData.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tarvo {

class Database;
struct Collection;

// The rows the label templates print, held in memory: barcode stickers (one field,
// Barcode) or spine labels (Scode1 the class number, Scode2 the number within the
// class, Scode3 the volume, BarCode the copy's number when reprinted).
class LabelList : public GridRows
{
public:
    enum class Kind { Stickers, SpineLabels };

    explicit LabelList(Kind kind)
        : m_kind(kind)
    {}

    Kind kind() const { return m_kind; }
    const QStringList &fields() const;
    qsizetype count() const override { return m_rows.size(); }
    QVariant value(qsizetype row, int column) const override;
    // A row's values in the order of fields().
    const QStringList &row(qsizetype index) const { return m_rows.at(index); }

    void clear() { m_rows.clear(); }
    void append(QStringList row);

private:
    Kind m_kind;
    QList<QStringList> m_rows;
};

namespace Labels {

// No more labels than this are made at once (about 3,300 sheets of 30).
constexpr qsizetype kMostLabels = 100'000;

// The message that refuses a range of numbers, or nothing: both given, digits only,
// the start not above the end, both of one length. Blanks around them do not count.
QString rangeRefusal(const QString &from, const QString &to);

// Fills the list with stickers for every number from..to, each repeat times, as the
// prefix (trimmed) followed by the number with the start's leading zeros. Returns the
// message that refuses it, and leaves the list empty then.
QString makeStickers(LabelList &list, const QString &prefix, const QString &from, const QString &to, int repeat);

// Fills the list with the spine labels of the collection's copies whose numbers lie
// between prefix + from and prefix + to as text ("00015" lies between "0001" and
// "0010"), in the numbers' order; the prefix (trimmed) lets copies numbered from
// stickers with a prefix be labelled by range. Returns the message that refuses it,
// or that nothing was found.
QString makeSpineLabels(Database &db, const Collection &collection, LabelList &list, const QString &prefix,
                        const QString &from, const QString &to);

// A reprint: one sticker of the prefix (as typed) and the number; nothing for no number.
void addStickerReprint(LabelList &list, const QString &prefix, const QString &number);
// A reprint: the spine label of the copy numbered so; false, adding nothing, when
// there is no such copy.
bool addSpineReprint(Database &db, const Collection &collection, LabelList &list, const QString &number);

} // namespace Labels

} // namespace tarvo

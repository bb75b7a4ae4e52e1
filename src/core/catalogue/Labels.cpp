/*
 * Builds label lists for printing: barcode stickers numbered over a typed range, and spine labels
 * read from a collection's copies table. Both check the range with rangeRefusal first and return a
 * message, empty on success, rather than throwing. LabelList keeps each row padded to its kind's
 * field count. A sticker range is counted without the database and checked against kMostLabels,
 * while a spine query fetches one row past the cap so that a range that is too long shows.
 */
#include "Labels.h"

#include "Collection.h"
#include "core/db/Database.h"

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace tarvo {

namespace {

const QStringList kStickerFields{u"Barcode"_s};
const QStringList kSpineFields{u"Scode1"_s, u"Scode2"_s, u"Scode3"_s, u"BarCode"_s};

// The cap is written into the message once, when the string is first built.
const QString kTooMany = u"一次最多生成%1个标签,请缩小号码范围！"_s.arg(Labels::kMostLabels);

bool digitsOnly(const QString &text)
{
    // Only ASCII digits count, so full-width digits are refused.
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Compares two numbers written in digits, however many: negative, zero or positive.
int compareNumbers(QStringView a, QStringView b)
{
    const auto significant = [](QStringView digits) {
        // Leading zeros go but one digit stays: "0007" becomes "7", "000" becomes "0". Then the
        // longer number is the larger, and equal lengths compare as text, which for ASCII digits
        // is numeric order.
        while (digits.size() > 1 && digits.front() == u'0')
            digits = digits.mid(1);
        return digits;
    };
    a = significant(a);
    b = significant(b);
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

// How many numbers there are from..to, two numbers of one length with from <= to;
// the largest count there is when they differ beyond what a 64-bit number holds.
qint64 rangeSize(QStringView from, QStringView to)
{
    constexpr qsizetype kDigitsHeld = 18;
    // head is every digit before the last 18, which a qint64 holds. For two 20-digit numbers it is
    // the first two; if these differ, the maximum comes back and the caller's cap check refuses.
    const qsizetype head = std::max<qsizetype>(0, from.size() - kDigitsHeld);
    if (from.left(head) != to.left(head))
        return std::numeric_limits<qint64>::max();
    // Example: "0098" to "0102" gives 102 − 98 + 1 = 5.
    return to.mid(head).toLongLong() - from.mid(head).toLongLong() + 1;
}

// The next number, written with as many digits (the caller never passes all nines).
void increment(QString &digits)
{
    // Nines turn to 0 and carry left: "0199" becomes "0200".
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] != u'9') {
            digits[i] = QChar(digits[i].unicode() + 1);
            return;
        }
        digits[i] = u'0';
    }
}

// The columns a spine label is read from: the class, the number within it, and the
// volume (a book's 卷册号; a magazine's year and issue).
QString spineColumns(const Collection &collection)
{
    // Column positions are fixed: 0 Code, 1 SortCode, 2 SortNum, then 3 and 4 for the volume,
    // which volumeOf and appendSpineLabels read by index.
    return u"Code, SortCode, SortNum, "_s +
           (collection.issueColumns.isEmpty() ? u"CodeSet"_s : collection.issueColumns.join(u", "_s));
}

QString volumeOf(const Collection &collection, const ResultSet &copies, qsizetype row)
{
    if (collection.issueColumns.isEmpty())
        return copies.at(row, 3).toString();
    const QString year = copies.at(row, 3).toString().trimmed();
    const QString issue = copies.at(row, 4).toString().trimmed();
    // With both parts present, "2023" and "5" become "2023年5期"; with either missing they are just
    // joined.
    if (year.isEmpty() || issue.isEmpty())
        return year + issue;
    return year + u"年"_s + issue + u"期"_s;
}

void appendSpineLabels(const Collection &collection, const ResultSet &copies, LabelList &list, bool withNumber)
{
    for (qsizetype row = 0; row < copies.count(); ++row) {
        // The order matches kSpineFields: class, number within it, volume, and the barcode only
        // when asked for.
        list.append({copies.at(row, 1).toString(), copies.at(row, 2).toString(), volumeOf(collection, copies, row),
                     withNumber ? copies.at(row, 0).toString() : QString()});
    }
}

} // namespace

const QStringList &LabelList::fields() const
{
    return m_kind == Kind::Stickers ? kStickerFields : kSpineFields;
}

QVariant LabelList::value(qsizetype row, int column) const
{
    // QList::value gives an empty value for a column past the row's end.
    return m_rows.at(row).value(column);
}

void LabelList::append(QStringList row)
{
    // Short rows are padded with empty strings and long ones cut, so every row has fields().size()
    // columns.
    row.resize(fields().size());
    m_rows.append(std::move(row));
}

namespace Labels {

QString rangeRefusal(const QString &from, const QString &to)
{
    const QString start = from.trimmed();
    const QString end = to.trimmed();
    if (start.isEmpty() || end.isEmpty())
        return u"请输入起始或终止号码！"_s;
    if (!digitsOnly(start) || !digitsOnly(end))
        return u"号码必须是数字！"_s;
    // The order check runs before the length check, so "10" to "009" is refused as start greater
    // than end.
    if (compareNumbers(start, end) > 0)
        return u"起始号码不能大于终止号码！"_s;
    if (start.size() != end.size())
        return u"起始号码和终止号码长度必须相等！"_s;
    return {};
}

QString makeStickers(LabelList &list, const QString &prefix, const QString &from, const QString &to, int repeat)
{
    list.clear();
    if (const QString refusal = rangeRefusal(from, to); !refusal.isEmpty())
        return refusal;
    if (repeat <= 0)
        return u"重复个数为0,没有生成条形码！"_s;
    QString number = from.trimmed();
    // Integer division keeps numbers times repeat within the cap: with repeat 3, at most
    // kMostLabels / 3 numbers. The maximum from rangeSize always fails this check.
    const qint64 numbers = rangeSize(number, to.trimmed());
    if (numbers > kMostLabels / repeat)
        return kTooMany;
    const QString head = prefix.trimmed();
    for (qint64 i = 0; i < numbers; ++i) {
        for (int copy = 0; copy < repeat; ++copy)
            list.append({head + number});
        // The last number is never incremented, so an end of all nines, as in "98" to "99", never
        // needs a carry past the first digit.
        if (i + 1 < numbers)
            increment(number);
    }
    return {};
}

QString makeSpineLabels(Database &db, const Collection &collection, LabelList &list, const QString &prefix,
                        const QString &from, const QString &to)
{
    list.clear();
    if (const QString refusal = rangeRefusal(from, to); !refusal.isEmpty())
        return refusal;
    const QString head = prefix.trimmed();
    // The bounds are prefix plus number compared as text in Code; with one prefix and one length
    // that is numeric order. Fetching kMostLabels + 1 rows is enough to tell a range past the cap.
    const ResultSet copies =
        db.query(u"select "_s + spineColumns(collection) + u" from "_s + collection.items +
                     u" where Code >= ? and Code <= ? order by Code"_s + db.dialect().limitClause(kMostLabels + 1),
                 {QString(head + from.trimmed()), QString(head + to.trimmed())});
    if (copies.count() > kMostLabels)
        return kTooMany;
    if (copies.isEmpty())
        return u"号码范围内没有"_s + collection.itemWord + u"！"_s;
    appendSpineLabels(collection, copies, list, false);
    return {};
}

void addStickerReprint(LabelList &list, const QString &prefix, const QString &number)
{
    // The number is trimmed but the prefix is used as given.
    if (!number.trimmed().isEmpty())
        list.append({prefix + number.trimmed()});
}

bool addSpineReprint(Database &db, const Collection &collection, LabelList &list, const QString &number)
{
    const ResultSet copy =
        db.query(u"select "_s + spineColumns(collection) + u" from "_s + collection.items + u" where Code = ?"_s,
                 {number.trimmed()});
    // A reprint spine label also carries the copy's barcode; with no copy found nothing is
    // appended and false is returned.
    appendSpineLabels(collection, copy, list, true);
    return !copy.isEmpty();
}

} // namespace Labels

} // namespace tarvo

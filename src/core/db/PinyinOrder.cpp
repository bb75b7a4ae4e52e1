#include "PinyinOrder.h"

#include "Database.h"
#include "DbError.h"

#include <sqlite3.h>
#include <unicode/ucol.h>

#include <cstring>
#include <memory>

using namespace Qt::StringLiterals;

namespace tarvo::PinyinOrder {

namespace {

// Chinese by pinyin; Latin reordered before Han (zh alone puts Han first); numeric
// ordering of digit runs; secondary strength, so case does not count.
constexpr char kLocale[] = "zh-u-kr-latn-hani-kn-ks-level2";

struct CollatorDeleter
{
    void operator()(UCollator *collator) const { ucol_close(collator); }
};
using Collator = std::unique_ptr<UCollator, CollatorDeleter>;

Collator openCollator()
{
    UErrorCode status = U_ZERO_ERROR;
    Collator collator(ucol_open(kLocale, &status));
    if (U_FAILURE(status))
        throw DbError(u"无法建立拼音排序: "_s + QString::fromLatin1(u_errorName(status)));
    return collator;
}

int compareUtf8(const UCollator *collator, const char *a, int aLength, const char *b, int bLength)
{
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult result = ucol_strcollUTF8(collator, a, aLength, b, bLength, &status);
    if (U_FAILURE(status)) {
        // Not text ICU can read: by its bytes, so the order stays a total one.
        const int common = std::memcmp(a, b, size_t(std::min(aLength, bLength)));
        return common != 0 ? common : aLength - bLength;
    }
    return result == UCOL_LESS ? -1 : (result == UCOL_GREATER ? 1 : 0);
}

int sqliteCompare(void *collator, int aLength, const void *a, int bLength, const void *b)
{
    return compareUtf8(static_cast<const UCollator *>(collator), static_cast<const char *>(a), aLength,
                       static_cast<const char *>(b), bLength);
}

void sqliteDestroy(void *collator)
{
    ucol_close(static_cast<UCollator *>(collator));
}

} // namespace

QString collated(const QString &expression)
{
    return expression + u" COLLATE pinyin"_s;
}

int compare(QStringView a, QStringView b)
{
    // One collator for the process: comparing does not change it, so threads may share it.
    static const Collator collator = openCollator();
    const UCollationResult result =
        ucol_strcoll(collator.get(), reinterpret_cast<const UChar *>(a.utf16()), int32_t(a.size()),
                     reinterpret_cast<const UChar *>(b.utf16()), int32_t(b.size()));
    return result == UCOL_LESS ? -1 : (result == UCOL_GREATER ? 1 : 0);
}

void registerOn(const QSqlDatabase &db)
{
    auto *handle = static_cast<sqlite3 *>(Database::sqliteHandleOf(db));
    if (!handle)
        throw DbError(u"无法建立拼音排序: 不是 SQLite 连接"_s);
    Collator collator = openCollator();
    // SQLite owns the collator from here and closes it with the connection.
    const int rc = sqlite3_create_collation_v2(handle, "pinyin", SQLITE_UTF8, collator.get(), &sqliteCompare,
                                               &sqliteDestroy);
    if (rc != SQLITE_OK)
        throw DbError(u"无法建立拼音排序: "_s + QString::fromUtf8(sqlite3_errstr(rc)));
    collator.release();
}

QString createPostgresCollation()
{
    return u"CREATE COLLATION IF NOT EXISTS pinyin (provider = icu, locale = '"_s + QLatin1StringView(kLocale) +
           u"')"_s;
}

} // namespace tarvo::PinyinOrder

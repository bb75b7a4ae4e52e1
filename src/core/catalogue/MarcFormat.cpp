/*
 * Tells UNIMARC/CNMARC from MARC 21 by the tags a record carries, and falls back on its leader
 * when the tags do not decide.
 */
#include "MarcFormat.h"

#include "MarcRecord.h"

#include <algorithm>
#include <array>

namespace tarvo {

namespace {

// Tags that exist in one family only, the title field first.
constexpr std::array<const char *, 6> kMarc21Tags{"245", "260", "264", "300", "008", "880"};
constexpr std::array<const char *, 6> kUnimarcTags{"200", "210", "215", "225", "101", "690"};

template <std::size_t N> qsizetype countOf(const MarcRecord &record, const std::array<const char *, N> &tags)
{
    // Every field counts, so a repeated tag such as two 880 fields adds two.
    return std::count_if(record.fields().cbegin(), record.fields().cend(), [&tags](const MarcRecord::Field &f) {
        return std::any_of(tags.cbegin(), tags.cend(), [&f](const char *tag) { return f.tag == tag; });
    });
}

bool hasTag(const MarcRecord &record, const char *tag)
{
    return std::any_of(record.fields().cbegin(), record.fields().cend(),
                       [tag](const MarcRecord::Field &f) { return f.tag == tag; });
}

} // namespace

MarcFormat marcFormatOf(const MarcRecord &record)
{
    const bool marc21Title = hasTag(record, "245");
    const bool unimarcTitle = hasTag(record, "200");
    // The title field of exactly one family settles it. With both or neither, the counts decide:
    // 245, 260 and 300 against 200 and 210 gives MARC 21.
    if (marc21Title != unimarcTitle)
        return marc21Title ? MarcFormat::Marc21 : MarcFormat::Unimarc;
    const qsizetype marc21 = countOf(record, kMarc21Tags);
    const qsizetype unimarc = countOf(record, kUnimarcTags);
    if (marc21 != unimarc)
        return marc21 > unimarc ? MarcFormat::Marc21 : MarcFormat::Unimarc;
    // A tie, such as a record with none of these tags, falls to leader positions 20-23.
    return record.leader().sliced(20, 4) == "4500" ? MarcFormat::Marc21 : MarcFormat::Unimarc;
}

} // namespace tarvo

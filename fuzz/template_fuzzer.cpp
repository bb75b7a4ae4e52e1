// A report template file's bytes, read as a list, a card and a notice template.
// A template that reads is written back as the designers save it, and what they save
// must read again to the same template.

#include "FuzzCheck.h"
#include "report/CardTemplate.h"
#include "report/ListTemplate.h"
#include "report/NoticeTemplate.h"

#include <cstdint>
#include <utility>

using namespace tarvo::report;

namespace {

// The template read from the bytes and the one read from what saving it wrote.
template <class T> std::optional<std::pair<T, T>> readAndSaveAgain(const QByteArray &bytes)
{
    QString error;
    std::optional<T> read = T::fromJson(bytes, &error);
    FUZZ_CHECK(read.has_value() == error.isEmpty());
    if (!read)
        return std::nullopt;
    const QByteArray saved = read->toJson();
    std::optional<T> again = T::fromJson(saved, &error);
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(again->toJson() == saved);
    FUZZ_CHECK(again->pageLayout().isValid());
    return std::pair(std::move(*read), std::move(*again));
}

bool sameColour(const QColor &a, const QColor &b)
{
    return a.isValid() == b.isValid() && a.rgba() == b.rgba();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    readAndSaveAgain<ListTemplate>(bytes);
    if (const auto notice = readAndSaveAgain<NoticeTemplate>(bytes)) {
        // The lines come back as they were read.
        FUZZ_CHECK(notice->first.header == notice->second.header);
        FUZZ_CHECK(notice->first.footer == notice->second.footer);
    }
    if (const auto card = readAndSaveAgain<CardTemplate>(bytes)) {
        // Saved, the colours keep what was read, their transparency included.
        const auto &[read, again] = *card;
        FUZZ_CHECK(read.items.size() == again.items.size());
        for (qsizetype i = 0; i < read.items.size(); ++i) {
            FUZZ_CHECK(sameColour(read.items[i].color, again.items[i].color));
            FUZZ_CHECK(sameColour(read.items[i].background, again.items[i].background));
        }
    }
    return 0;
}

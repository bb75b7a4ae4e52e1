/*
 * Reads a MARC 21 record onto the book columns a UNIMARC record fills. withVernacular first folds
 * each 880 vernacular field into the field its $6 links it to, and the merged list is kept in a
 * Fields object whose lookups return the first field, by the order of the tags asked for, that
 * carries a subfield. read then fills each column from those lookups or from small helpers that
 * pick the title, ISBN, language, publication field and class. Values go through clean, which
 * strips ISBD punctuation and the blanks between Han characters.
 */
#include "Marc21Book.h"

#include "IsbdText.h"
#include "MarcBook.h"
#include "MarcField.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace tarvo {

namespace {

// $6 of a field linked to an 880: "880-01"; of an 880: "245-01/$1" (tag, occurrence,
// script). Occurrence 00 links to nothing.
struct Linkage
{
    // The three digits before the hyphen in $6.
    QString tag;
    // The two digits after the hyphen; a field and its 880 pair up when their occurrences are
    // equal.
    QString occurrence;
};

std::optional<Linkage> linkageOf(const MarcField &field)
{
    // Anchored at the start: "880-01" gives {880, 01} and "245-01/$1" gives {245, 01}, while a $6
    // that does not begin with three digits, a hyphen and two digits gives nothing.
    static const QRegularExpression pattern(u"^(\\d{3})-(\\d{2})"_s);
    const QRegularExpressionMatch m = pattern.match(field.value(u'6'));
    if (!m.hasMatch())
        return std::nullopt;
    return Linkage{m.captured(1), m.captured(2)};
}

QString clean(const QString &value, bool keepPoint = false)
{
    // keepPoint is handed on to IsbdText::stripped.
    return IsbdText::withoutHanSpaces(IsbdText::stripped(value, keepPoint));
}

// Pointers from first point into m_fields, so they stay valid only while this Fields object lives.
class Fields
{
public:
    explicit Fields(const QList<MarcField> &fields)
        : m_fields(fields)
    {}

    // The first field of one of the tags that has the subfield, by the order of the tags.
    const MarcField *first(QStringList tags, QChar code) const
    {
        // Tags form the outer loop, so tag order wins over field order: asked for 490 then 440, a
        // 490 is returned even when a 440 comes earlier in the record.
        for (const QString &tag : tags) {
            for (const MarcField &f : m_fields) {
                if (f.tag() == tag && !f.value(code).isEmpty())
                    return &f;
            }
        }
        return nullptr;
    }
    QString value(const QStringList &tags, QChar code, bool keepPoint = false) const
    {
        const MarcField *f = first(tags, code);
        return f ? clean(f->value(code), keepPoint) : QString();
    }
    const QList<MarcField> &all() const { return m_fields; }

private:
    QList<MarcField> m_fields;
};

// 245 $a, and $b joined by the mark that ended $a (" = " before a parallel title).
QString titleOf(const MarcField &title)
{
    const QString a = clean(title.value(u'a'));
    const QString b = clean(title.value(u'b'));
    if (b.isEmpty())
        return a;
    if (a.isEmpty())
        return b;
    // The raw $a is tested for the mark: $a ending in "=" gives a + " = " + b, any other ending
    // gives a + " : " + b.
    return a + (title.value(u'a').endsWith(u'=') ? u" = "_s : u" : "_s) + b;
}

// 020 $a "7-5366-0081-7 (pbk.) :": the number, and the qualifier in brackets after it.
std::pair<QString, QString> isbnOf(const MarcField &field)
{
    const QString a = field.value(u'a');
    // Only the first blank-separated word of $a is the number: "7-5366-0081-7 (pbk.) :" gives
    // "7-5366-0081-7".
    const QString number = clean(a.section(u' ', 0, 0, QString::SectionSkipEmpty));
    QString qualifier = field.value(u'q');
    if (qualifier.isEmpty()) {
        static const QRegularExpression bracketed(u"\\(([^)]*)\\)"_s);
        // Without $q the first bracketed text of $a is used: "pbk." in the example above.
        qualifier = bracketed.match(a).captured(1);
    }
    qualifier = clean(qualifier, true);
    // A $q given as "(pbk.)" keeps its brackets through clean, so they are cut off here.
    if (qualifier.startsWith(u'(') && qualifier.endsWith(u')'))
        qualifier = qualifier.sliced(1, qualifier.size() - 2);
    return {number, qualifier};
}

QString languageOf(const Fields &fields)
{
    if (const QString code = fields.value({u"041"_s}, u'a'); !code.isEmpty())
        return code.left(3);
    for (const MarcField &f : fields.all()) {
        // Positions 35 to 37 of the 008 need at least 38 characters; the code is used only when
        // all three are letters, so blanks or fill characters give nothing.
        if (f.tag() == u"008" && f.data().size() >= 38) {
            const QString code = f.data().sliced(35, 3);
            if (std::all_of(code.cbegin(), code.cend(), [](QChar c) { return c.isLetter(); }))
                return code;
        }
    }
    return {};
}

// The publication field: 260, or the 264 of the publication (second indicator 1),
// or any 264.
bool isPublication(const MarcField &field)
{
    return field.indicators().size() >= 2 && field.indicators().at(1) == u'1';
}

const MarcField *publicationOf(const Fields &fields)
{
    const MarcField *found = nullptr;
    for (const MarcField &f : fields.all()) {
        if (f.tag() == u"260")
            return &f;
        // A 260 returns at once wherever it stands; among 264s the first is kept unless a later
        // one has second indicator 1 and the kept one has not: 264 _0 then 264 _1 gives the
        // second, two 264 _1 give the first.
        if (f.tag() == u"264" && (!found || (isPublication(f) && !isPublication(*found))))
            found = &f;
    }
    return found;
}

QString classOf(const Fields &fields)
{
    for (const MarcField &f : fields.all()) {
        // Only an 084 whose $2 begins "clc", in any case, supplies the class number.
        if (f.tag() == u"084" && f.value(u'2').startsWith(u"clc"_s, Qt::CaseInsensitive))
            return clean(f.value(u'a'));
    }
    return {};
}

} // namespace

QList<MarcField> Marc21Book::withVernacular(const QList<MarcField> &fields)
{
    // Each 880 is merged at most once: a used one is erased from this list.
    QList<const MarcField *> vernacular;
    for (const MarcField &f : fields) {
        if (f.tag() == u"880")
            vernacular << &f;
    }
    QList<MarcField> merged;
    merged.reserve(fields.size());
    for (const MarcField &f : fields) {
        if (f.tag() == u"880")
            continue;
        const std::optional<Linkage> link = linkageOf(f);
        // A partner is looked for only when the field's $6 names 880; it is the first unused 880
        // whose own $6 names this field's tag and the same occurrence, so 245 "880-01" pairs with
        // 880 "245-01".
        const auto partner =
            link && link->tag == u"880"
                ? std::find_if(vernacular.begin(), vernacular.end(),
                               [&](const MarcField *v) {
                                   const std::optional<Linkage> back = linkageOf(*v);
                                   return back && back->tag == f.tag() && back->occurrence == link->occurrence;
                               })
                : vernacular.end();
        if (partner == vernacular.end()) {
            merged << f;
            continue;
        }
        // The field keeps its tag and place in the list and is given the partner's subfields
        // through retagged.
        merged << f.retagged(f.tag(), (*partner)->subfields());
        vernacular.erase(partner);
    }
    // An 880 left over goes at the end under the tag its $6 names; one without a readable $6 is
    // dropped.
    for (const MarcField *v : std::as_const(vernacular)) {
        if (const std::optional<Linkage> link = linkageOf(*v))
            merged << v->retagged(link->tag, {});
    }
    return merged;
}

MarcBook Marc21Book::read(const QList<MarcField> &recordFields)
{
    const Fields fields(withVernacular(recordFields));
    MarcBook book;
    // The qualifier is stored as the Grade column.
    if (const MarcField *isbn = fields.first({u"020"_s}, u'a')) {
        const auto [number, qualifier] = isbnOf(*isbn);
        book.setText(MarcBook::BookIsbn, number);
        book.setText(MarcBook::Grade, qualifier);
    }
    for (const MarcField &f : fields.all()) {
        // The first 020 whose $c yields a price sets it; later 020s are passed over once a price
        // is held.
        if (f.tag() == u"020" && !book.bookPrice())
            book.setBookPrice(MarcBook::price(f.value(u'c')));
    }
    book.setText(MarcBook::Language, languageOf(fields));
    if (const MarcField *title = fields.first({u"245"_s}, u'a'))
        book.setText(MarcBook::Name, titleOf(*title));
    else if (const MarcField *remainder = fields.first({u"245"_s}, u'b'))
        book.setText(MarcBook::Name, titleOf(*remainder));

    // The statement of responsibility: the first statement names the author when no
    // heading does; the later ones (translators, editors) follow.
    const QStringList statements = fields.value({u"245"_s}, u'c').split(u" ; "_s, Qt::SkipEmptyParts);
    // The first heading with $a, in the order 100, 110, 111, 700, 710, 711, names the author; "A ;
    // B ; C" in 245 $c gives author A only when no heading has one, and translators "B ; C" in
    // either case.
    QString writer = fields.value({u"100"_s, u"110"_s, u"111"_s, u"700"_s, u"710"_s, u"711"_s}, u'a');
    if (writer.isEmpty() && !statements.isEmpty())
        writer = clean(statements.first());
    book.setText(MarcBook::Writer, writer);
    QStringList others;
    for (const QString &s : statements.mid(1))
        others << clean(s);
    book.setText(MarcBook::Translator, others.join(u" ; "_s));

    book.setText(MarcBook::YName, fields.value({u"240"_s, u"246"_s}, u'a'));
    book.setText(MarcBook::PubNum, fields.value({u"250"_s}, u'a'));
    if (const MarcField *publication = publicationOf(fields)) {
        book.setText(MarcBook::Publisher, clean(publication->value(u'b')));
        book.setText(MarcBook::PubDate, clean(publication->value(u'c')));
    }
    // The extent, size and notes keep their full stops, as keepPoint is true for them.
    book.setText(MarcBook::BookPage, fields.value({u"300"_s}, u'a', true));
    book.setText(MarcBook::Size, fields.value({u"300"_s}, u'c', true));
    book.setText(MarcBook::Attach, fields.value({u"300"_s}, u'e', true));
    if (const MarcField *series = fields.first({u"490"_s, u"440"_s}, u'a'))
        book.setText(MarcBook::Remarks, MarcBook::seriesText(clean(series->value(u'a')), clean(series->value(u'v'))));
    book.setText(MarcBook::SortCode, classOf(fields));
    book.setText(MarcBook::Remarks1, fields.value({u"520"_s}, u'a', true));
    return book;
}

} // namespace tarvo

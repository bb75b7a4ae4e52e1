/*
 * Runs the circulation queries, rankings and notices from the command line. readInput turns the
 * options after the query name into a QueryInput, the way the window's boxes would.
 * runCirculationQuery then passes the notice names to writeNotices. For any other name it builds
 * the query's grid and either prints it tab-separated or writes it to .xlsx, .csv or .pdf, chosen
 * by the --out suffix. A wrong option or name exits with 2 through fail, a failure while writing
 * exits with 1, and success exits with 0. notices() holds the book and magazine notice entries
 * that both the listing and the name lookup read.
 */
#include "QueryCommand.h"

#include "core/app/Parameters.h"
#include "core/catalogue/Collection.h"
#include "core/framework/CellText.h"
#include "core/framework/CsvExport.h"
#include "core/framework/XlsxExport.h"
#include "core/queries/QueryDefinition.h"
#include "core/queries/QueryRows.h"
#include "report/ListReport.h"
#include "report/OverdueNoticesPdf.h"

#include <QBuffer>
#include <QDate>
#include <QHash>
#include <QPdfWriter>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace tarvo::cli {

namespace {

// These options take the next argument as their value. One given last, with nothing after it, is
// reported as missing its value.
const QStringList kValueOptions{u"--from"_s,      u"--to"_s,          u"--date"_s,     u"--reader"_s,
                                u"--item"_s,      u"--department"_s,  u"--operator"_s, u"--state"_s,
                                u"--min-loans"_s, u"--min-overdue"_s, u"--out"_s};
// Flags take no value; readInput only checks whether they are present.
const QStringList kFlags{u"--reserved"_s, u"--unpaid"_s, u"--due"_s};

// 催还通知单 of the overdue list, by collection.
struct Notices
{
    QString name;
    // Held by reference to the object that Collection::books() or Collection::magazines() returns.
    const Collection &collection;
};
// Built once, on the first call. The pointers that noticesNamed returns point into this static
// list.
const QList<Notices> &notices()
{
    static const QList<Notices> list{{u"notices"_s, Collection::books()},
                                     {u"magazine-notices"_s, Collection::magazines()}};
    return list;
}
// Returns nullptr when no entry has the name. Names are compared exactly, case included.
const Notices *noticesNamed(const QString &name)
{
    for (const Notices &n : notices()) {
        if (n.name == name)
            return &n;
    }
    return nullptr;
}

// Exit status 2 marks a wrong command line; failures while writing return 1 instead.
int fail(const QString &message)
{
    std::fprintf(stderr, "tarvodb: %s\n", qPrintable(message));
    return 2;
}

// The options as the window's boxes would hold them; an error text when one is wrong.
QString readInput(const QStringList &args, QueryInput &input, QString &out, QString &templateFile)
{
    // QHash::insert replaces an earlier value, so an option given twice keeps its last value.
    QHash<QString, QString> options;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (kFlags.contains(args.at(i))) {
            options.insert(args.at(i), {});
            continue;
        }
        // Any argument that is neither a flag nor a value option stops the parse, a stray word
        // included.
        if (!kValueOptions.contains(args.at(i)) || i + 1 >= args.size())
            return u"unknown option or missing value: "_s + args.at(i);
        options.insert(args.at(i), args.at(i + 1));
        ++i;
    }
    for (const QString &option : {u"--from"_s, u"--to"_s, u"--date"_s}) {
        if (!options.contains(option))
            continue;
        // Qt::ISODate takes yyyy-MM-dd, so a text such as 2024-13-01 gives an invalid date and is
        // refused.
        const QDate date = QDate::fromString(options.value(option), Qt::ISODate);
        if (!date.isValid())
            return option + u": dates are written yyyy-MM-dd"_s;
        (option == u"--from" ? input.from : option == u"--to" ? input.to : input.date) = date;
    }
    for (const QString &option : {u"--min-loans"_s, u"--min-overdue"_s}) {
        if (!options.contains(option))
            continue;
        bool whole = false;
        // toInt sets whole to false for text such as 3x. A text such as -1 is whole, but the check
        // below still rejects it.
        const int number = options.value(option).toInt(&whole);
        if (!whole || number < 0)
            return option + u": a whole number, 0 or more"_s;
        (option == u"--min-loans" ? input.minLoans : input.minOverdue) = number;
    }
    // Without --state the query covers all loans.
    const QString state = options.value(u"--state"_s, u"all"_s);
    if (state == u"out")
        input.state = QueryInput::LoanState::Out;
    else if (state == u"returned")
        input.state = QueryInput::LoanState::Returned;
    else if (state != u"all")
        return u"--state: all, out or returned"_s;
    input.reader = options.value(u"--reader"_s);
    input.item = options.value(u"--item"_s);
    input.department = options.value(u"--department"_s);
    input.operatorName = options.value(u"--operator"_s);
    // Either --reserved or --unpaid narrows the query; which of the two was given is not kept.
    input.narrowed = options.contains(u"--reserved"_s) || options.contains(u"--unpaid"_s);
    input.dueOnDate = options.contains(u"--due"_s);
    out = options.value(u"--out"_s);
    templateFile = options.value(u"--template"_s);
    return {};
}

// The list is tried on a portrait page first. When its columns are too wide together, the same
// grid, title and condition are written on a landscape page instead.
bool writePdf(Database &db, const QueryDefinition &definition, const QueryInput &input, const GridData &grid,
              const QString &path, QString *error)
{
    report::ListTemplate layout;
    layout.title = definition.caption;
    QString condition = definition.conditionCaption(input);
    if (const QString thresholds = definition.thresholdCaption(input); !thresholds.isEmpty())
        condition += u"  "_s + thresholds;
    report::ListReport portrait(layout, grid, {Parameters::corpName(db), {}, condition, QDate::currentDate()});
    // Columns wider together than a portrait page go across a landscape one.
    QBuffer probe;
    probe.open(QIODevice::WriteOnly);
    QPdfWriter device(&probe);
    device.setPageLayout(layout.pageLayout());
    if (portrait.fitsAcross(&device))
        return portrait.writePdf(path, error);
    layout.orientation = QPageLayout::Landscape;
    // A new ListReport is built from the layout after its orientation has changed.
    return report::ListReport(layout, grid, {Parameters::corpName(db), {}, condition, QDate::currentDate()})
        .writePdf(path, error);
}

// Prints a header line of column titles, then one line per row, with the cells joined by tabs and
// each cell rendered by cellText for its column's kind.
void printRows(const GridData &grid)
{
    QStringList cells;
    for (const GridColumn &c : grid.columns)
        cells << c.title;
    std::printf("%s\n", qPrintable(cells.join(u'\t')));
    for (qsizetype r = 0; r < grid.rows->count(); ++r) {
        cells.clear();
        for (int c = 0; c < grid.columns.size(); ++c)
            cells << cellText(grid.rows->value(r, c), grid.columns.at(c).kind);
        std::printf("%s\n", qPrintable(cells.join(u'\t')));
    }
}

// The notices go only to a file whose name ends in .pdf, in any case. readers receives how many
// notices were written. When it is zero, a message says nothing was written, and the exit status
// is still 0.
int writeNotices(Database &db, const Collection &collection, const QueryInput &input, const QString &templateFile,
                 const QString &out)
{
    if (!out.endsWith(u".pdf"_s, Qt::CaseInsensitive))
        return fail(u"--out: the notices go to a .pdf file"_s);
    QString error;
    int readers = 0;
    if (!report::writeOverdueNoticesPdf(db, collection, input.date, input.department, templateFile, out, &error,
                                        &readers)) {
        std::fprintf(stderr, "tarvodb: %s\n", qPrintable(error));
        return 1;
    }
    if (readers == 0)
        std::printf("no reader has an overdue loan on %s; nothing written\n",
                    qPrintable(input.date.toString(Qt::ISODate)));
    else
        std::printf("%d notices written to %s\n", readers, qPrintable(out));
    return 0;
}

} // namespace

// True for the name of a query definition and for each notice entry's name.
bool isCirculationQuery(const QString &name)
{
    return QueryDefinition::find(name) != nullptr || noticesNamed(name) != nullptr;
}

// Query definitions are listed first, then the notice entries, with names padded to 24 columns.
int listCirculationQueries()
{
    for (const QueryDefinition &d : QueryDefinition::all())
        std::printf("%-24s %s\n", qPrintable(d.name), qPrintable(d.description()));
    for (const Notices &n : notices())
        std::printf("%-24s 催还通知单 (%s)  --date --department --template --out FILE.pdf\n", qPrintable(n.name),
                    qPrintable(n.collection.itemWord));
    return 0;
}

// The options are read before the name is looked up, so a wrong option is reported even for an
// unknown name. A notice name is tried before the query definitions.
int runCirculationQuery(Database &db, const QString &name, const QStringList &args)
{
    // Unless told otherwise: this month up to today, or today.
    QueryInput input = QueryInput::forBusinessDate(QDate::currentDate());
    QString out;
    QString templateFile;
    if (const QString wrong = readInput(args, input, out, templateFile); !wrong.isEmpty())
        return fail(wrong);
    if (const Notices *n = noticesNamed(name))
        return writeNotices(db, n->collection, input, templateFile, out);
    const QueryDefinition *definition = QueryDefinition::find(name);
    if (!definition)
        return fail(u"no query named "_s + name);

    const QueryRows rows(db, *definition, input);
    const GridData grid = rows.grid();
    // Without --out, the rows go to standard output and no file is written.
    if (out.isEmpty()) {
        printRows(grid);
        return 0;
    }
    QString error;
    bool written = false;
    if (out.endsWith(u".xlsx"_s, Qt::CaseInsensitive))
        written = XlsxExport::write(out, grid, &error);
    else if (out.endsWith(u".csv"_s, Qt::CaseInsensitive))
        written = CsvExport::write(out, grid, &error);
    else if (out.endsWith(u".pdf"_s, Qt::CaseInsensitive))
        written = writePdf(db, *definition, input, grid, out, &error);
    else
        return fail(u"--out: a .xlsx, .csv or .pdf file"_s);
    if (!written) {
        std::fprintf(stderr, "tarvodb: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("%lld rows written to %s\n", static_cast<long long>(rows.count()), qPrintable(out));
    return 0;
}

} // namespace tarvo::cli

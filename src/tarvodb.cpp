// tarvodb: the library database from the command line.

#include "cli/QueryCommand.h"
#include "core/app/DemoLibrary.h"
#include "core/app/Maintenance.h"
#include "core/app/Parameters.h"
#include "core/app/ProgramFolder.h"
#include "core/app/Prompt.h"
#include "core/catalogue/ClassImport.h"
#include "core/catalogue/Collection.h"
#include "core/catalogue/Labels.h"
#include "core/catalogue/MarcExport.h"
#include "core/catalogue/MarcImport.h"
#include "core/db/ConnectionTarget.h"
#include "core/db/Database.h"
#include "core/db/DbError.h"
#include "core/db/DeliveredDatabase.h"
#include "core/framework/ColumnLayout.h"
#include "core/framework/FieldKinds.h"
#include "core/framework/RowViews.h"
#include "core/framework/XlsxExport.h"
#include "core/import/ImportSource.h"
#include "core/import/ImportTemplate.h"
#include "core/import/SourceFile.h"
#include "core/import/TableImport.h"
#include "core/statistics/ClassStatistics.h"
#include "report/CardReport.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

const char kUsage[] = "usage: tarvodb init PATH\n"
                      "       tarvodb marc-import PATH FILE [--encoding gbk|utf-8|marc-8]\n"
                      "       tarvodb marc-export PATH FILE [--format iso2709|marcxml] [--encoding utf-8|gbk]\n"
                      "                      [--table BookInfo|BookInfoPre] [--code-from A] [--code-to B]\n"
                      "                      [--class C]\n"
                      "       tarvodb import PATH TABLE FILE [--map FIELD=COLUMN]... [--template FILE]\n"
                      "                      [--overwrite] [--sheet N] [--start-row R] [--encoding gbk|utf-8]\n"
                      "       tarvodb demo PATH\n"
                      "       tarvodb class-import PATH FILE\n"
                      "       tarvodb backup PATH FILE\n"
                      "       tarvodb query PATH NAME [--class C] [--state S] [--from DATE] [--to DATE]\n"
                      "                     [--date DATE] [--reader R] [--item B] [--department D]\n"
                      "                     [--operator O] [--min-loans N] [--min-overdue M]\n"
                      "                     [--reserved] [--unpaid] [--due] [--template FILE]\n"
                      "                     [--out FILE.xlsx|.csv|.pdf]\n"
                      "       tarvodb query --list\n"
                      "       tarvodb labels PATH [--prefix P] --from A --to B [--repeat N]\n"
                      "                      [--spine [--kind book|magazine]] [--template FILE] --out FILE.pdf\n"
                      "\n"
                      "  init PATH   create a new library database with its tables, views and starting\n"
                      "              rows; PATH is a file (SQLite) or a postgresql://user:password@host/db\n"
                      "              URI. An existing file, or a database that already has tables, is\n"
                      "              left alone and reported as an error.\n"
                      "  marc-import PATH FILE\n"
                      "              add each record of the MARC (ISO 2709) file FILE, CNMARC, UNIMARC or\n"
                      "              MARC 21, to the pre-catalogue of the library database PATH. Text is\n"
                      "              read as GBK, or as UTF-8 where a record says so or its bytes show it,\n"
                      "              or as MARC-8 in a MARC 21 record that does not say UTF-8, unless\n"
                      "              --encoding names one. Records that are cut off or corrupt, or have no\n"
                      "              title, are listed and skipped.\n"
                      "  marc-export PATH FILE\n"
                      "              write the book descriptions of the catalogue (BookInfo, the default)\n"
                      "              or of the pre-catalogue (BookInfoPre) as CNMARC records to FILE, in\n"
                      "              ISO 2709 (UTF-8 or GBK) or MARCXML (UTF-8), with the fields\n"
                      "              marc-import reads. All rows, or those whose barcode number lies\n"
                      "              between A and B (catalogue only) and whose class number begins\n"
                      "              with C. The file is written whole or not at all.\n"
                      "  import PATH TABLE FILE\n"
                      "              write the rows of FILE (.xlsx, .xls, .csv or .dbf) into TABLE, one of\n"
                      "              BookInfo, BookInfoPre, MagzInfo or ReaderInfo, as the 数据导入 wizard\n"
                      "              does. Row R (1) of the sheet (N, from 1) holds the column names; a\n"
                      "              DBF names its own. Without --map or --template each field takes the\n"
                      "              column whose name is the field's name or its title in the list\n"
                      "              window; --template reads a mapping the wizard saved (保存模板), and\n"
                      "              --map maps one field to the column of that name, over the template.\n"
                      "              An unknown field or column stops before any row is written.\n"
                      "              --encoding sets the text encoding of a CSV or DBF file. Rows are\n"
                      "              matched by Code (Name in BookInfoPre): a row already there is left\n"
                      "              alone, or with --overwrite has its mapped fields replaced. A value of\n"
                      "              the wrong kind stops the import at its row; the rows before it stay.\n"
                      "              The exit status is 0 only when the import ran to its end.\n"
                      "  demo PATH   create a new library database as init does and fill it with a demo\n"
                      "              library: 2,000 books, a year of 30 magazines, 300 readers and a year\n"
                      "              of circulation at both desks up to today, with overdue loans,\n"
                      "              reservations and unpaid fines.\n"
                      "  class-import PATH FILE\n"
                      "              read a classification table (one class a line: its number, then its\n"
                      "              name; UTF-8 or GBK text) into the library database PATH; each class\n"
                      "              goes under the class whose number begins it, classes already there\n"
                      "              are kept.\n"
                      "  backup PATH FILE\n"
                      "              copy the library database file PATH to FILE (replaced when it exists)\n"
                      "              as the 数据备份 command does, while other desks may go on working.\n"
                      "              A database that fails its integrity check is still copied, and the\n"
                      "              command fails.\n"
                      "  query PATH NAME\n"
                      "              print a statistics table of the library database PATH, tab-separated,\n"
                      "              or write it to an .xlsx workbook with --out. NAME is one of\n"
                      "              图书分类统计, 期刊分类统计 (copies and value by class; --state 在馆,\n"
                      "              外借 or 报废) and 图书借还分类统计, 期刊借还分类统计 (loans lent,\n"
                      "              returned, not returned by class; the period --from/--to, yyyy-MM-dd,\n"
                      "              defaults to this month up to today). The top classes are counted,\n"
                      "              or with --class the direct subclasses of that class.\n"
                      "              NAME may also be one of the circulation queries, rankings and daily\n"
                      "              reports that --list names (loans, overdue, reader-ranking, daily-loans,\n"
                      "              magazine-loans, ...): the rows its window shows for the same\n"
                      "              condition, under the window's column titles, printed or written to an\n"
                      "              .xlsx, .csv (UTF-8) or .pdf file. The period defaults to this month\n"
                      "              up to today, the day to today; --reserved (有预约), --unpaid\n"
                      "              (未交罚款) and --due (今日到期) are the windows' check boxes.\n"
                      "              NAME notices (magazine-notices) writes the 催还通知单 of the readers\n"
                      "              with loans overdue on --date (today), of --department or all, one\n"
                      "              reader a page, to --out FILE.pdf, laid out by --template or by\n"
                      "              report/OverdueNotice.rmf (OverdueNotice1.rmf).\n"
                      "  labels PATH --from A --to B --out FILE.pdf\n"
                      "              write barcode stickers for the numbers A to B (digits of one length,\n"
                      "              leading zeros kept), each --repeat times (1), after the prefix P, to a\n"
                      "              PDF file; or with --spine the spine labels of the books (or --kind\n"
                      "              magazine) whose numbers lie between PA and PB. The labels are laid out\n"
                      "              by report/PrintBar.rmf or report/PrintLab.rmf, or by --template.\n";

int usage()
{
    std::fputs(kUsage, stderr);
    return 2;
}

tarvo::ConnectionTarget targetOf(const QString &path)
{
    if (tarvo::isPostgresUri(path))
        return {tarvo::Engine::PostgreSQL, path, true};
    return {tarvo::Engine::SQLite, QDir::current().absoluteFilePath(path), false};
}

int init(const QString &path)
{
    const tarvo::ConnectionTarget target = targetOf(path);
    tarvo::DeliveredDatabase::create(target);
    std::printf("created %s\n", qPrintable(target.displayLocation()));
    return 0;
}

int demo(const QString &path)
{
    const tarvo::ConnectionTarget target = targetOf(path);
    tarvo::DemoLibrary::Summary s;
    tarvo::DeliveredDatabase::create(
        target, [&s](tarvo::Database &db) { s = tarvo::DemoLibrary::fill(db, QDate::currentDate()); });
    std::printf("created %s: %d readers\n", qPrintable(target.displayLocation()), s.readers);
    const auto print = [](const char *what, const tarvo::DemoLibrary::Circulation &c) {
        std::printf("  %d %s, %d loans (%d out, %d overdue), %d reservations, %d unpaid fines\n", c.items, what,
                    c.loans, c.openLoans, c.overdueLoans, c.reservations, c.unpaidFines);
    };
    print("books", s.books);
    print("magazine copies", s.magazines);
    return 0;
}

int marcImport(const QStringList &args)
{
    const QHash<QString, tarvo::MarcEncoding> encodings{{u"gbk"_s, tarvo::MarcEncoding::Gbk},
                                                        {u"utf-8"_s, tarvo::MarcEncoding::Utf8},
                                                        {u"marc-8"_s, tarvo::MarcEncoding::Marc8}};
    tarvo::MarcEncoding encoding = tarvo::MarcEncoding::Auto;
    if (args.size() == 5 && args.at(3) == u"--encoding" && encodings.contains(args.at(4)))
        encoding = encodings.value(args.at(4));
    else if (args.size() != 3)
        return usage();
    tarvo::Database db;
    db.open(targetOf(args.at(1)));
    const tarvo::MarcImport::Result result = tarvo::MarcImport(db, encoding).importFile(args.at(2));
    for (const tarvo::MarcImport::Skipped &skipped : result.skipped)
        std::fprintf(stderr, "record %lld skipped: %s\n", skipped.record, qPrintable(skipped.reason));
    for (const QString &warning : result.warnings)
        std::fprintf(stderr, "warning: %s\n", qPrintable(warning));
    std::printf("%lld records imported\n", result.imported);
    if (!result.error.isEmpty()) {
        std::fprintf(stderr, "tarvodb: %s\n", qPrintable(result.error));
        return 1;
    }
    return 0;
}

struct ImportOptions
{
    QList<tarvo::FieldMapping> maps;
    QString templateFile;
    std::optional<tarvo::SourceEncoding> encoding;
    bool overwrite = false;
    int sheet = 0;
    int startRow = 1;
};

// The options after TABLE FILE; false for a usage error.
bool importOptions(const QStringList &args, ImportOptions &o)
{
    for (qsizetype i = 4; i < args.size(); ++i) {
        const QString &option = args.at(i);
        if (option == u"--overwrite") {
            o.overwrite = true;
            continue;
        }
        if (i + 1 >= args.size())
            return false;
        const QString value = args.at(++i);
        bool ok = true;
        if (option == u"--map" && value.contains(u'='))
            o.maps.append({value.section(u'=', 0, 0), value.section(u'=', 1), {}, {}});
        else if (option == u"--template")
            o.templateFile = value;
        else if (option == u"--encoding" && (value == u"gbk" || value == u"utf-8"))
            o.encoding = value == u"gbk" ? tarvo::SourceEncoding::Gbk : tarvo::SourceEncoding::Utf8;
        else if (option == u"--sheet")
            o.sheet = value.toInt(&ok);
        else if (option == u"--start-row")
            o.startRow = value.toInt(&ok);
        else
            return false;
        if (!ok || (option == u"--sheet" && o.sheet < 1) || o.startRow < 1)
            return false;
    }
    return true;
}

// The template's rows, each replaced by a --map of the same field.
QList<tarvo::FieldMapping> mappingOf(const ImportOptions &o, QString *error)
{
    QList<tarvo::FieldMapping> mapping;
    if (!o.templateFile.isEmpty())
        mapping = tarvo::ImportTemplate::load(o.templateFile, error);
    for (const tarvo::FieldMapping &map : o.maps) {
        mapping.removeIf(
            [&map](const tarvo::FieldMapping &m) { return m.field.compare(map.field, Qt::CaseInsensitive) == 0; });
        mapping.append(map);
    }
    return mapping;
}

int failed(const QString &message)
{
    std::fprintf(stderr, "tarvodb: %s\n", qPrintable(message));
    return 1;
}

int tableImport(const QStringList &args)
{
    ImportOptions o;
    if (args.size() < 4 || !importOptions(args, o))
        return usage();
    const QString table = args.at(2);
    const QString file = args.at(3);
    const tarvo::SourceKind kind = tarvo::SourceFile::kindOf(file);
    if (o.encoding && kind != tarvo::SourceKind::Csv && kind != tarvo::SourceKind::Dbf)
        return failed(u"--encoding只用于CSV和DBF文件：%1的编码由文件自身决定"_s.arg(file));
    QString error;
    const QList<tarvo::FieldMapping> chosen = mappingOf(o, &error);
    if (!error.isEmpty())
        return failed(error);
    QString sheetName;
    if (o.sheet > 0) {
        const QStringList sheets = tarvo::SourceFile::sheetNames(file, &error);
        if (o.sheet > sheets.size())
            return failed(error.isEmpty() ? u"%1没有第%2个工作表"_s.arg(file).arg(o.sheet) : error);
        sheetName = sheets.at(o.sheet - 1);
    }
    const std::unique_ptr<tarvo::SourceTable> source = tarvo::SourceFile::open(file, sheetName, &error, o.encoding);
    if (!source)
        return failed(error);
    tarvo::ImportSource rows(*source, o.startRow);
    if (!rows.error().isEmpty())
        return failed(rows.error());
    tarvo::Database db;
    db.open(targetOf(args.at(1)));
    const QList<tarvo::FieldMapping> mapping =
        chosen.isEmpty() ? tarvo::TableImport::mappingByHeaders(db, table, rows.columns()) : chosen;
    if (const QString refusal = tarvo::TableImport::check(table, mapping, rows.columns()); !refusal.isEmpty())
        return failed(refusal);
    for (const QString &notice : source->notices())
        std::fprintf(stderr, "notice: %s\n", qPrintable(notice));
    const tarvo::TableImport::Result result = tarvo::TableImport(db, table, mapping, o.overwrite).run(rows);
    std::printf("%s\n", qPrintable(tarvo::TableImport::summary(result)));
    return result.finished() ? 0 : 1;
}

int marcExport(const QStringList &args)
{
    if (args.size() < 3 || args.size() % 2 == 0)
        return usage();
    const QStringList names{u"--format"_s,    u"--encoding"_s, u"--table"_s,
                            u"--code-from"_s, u"--code-to"_s,  u"--class"_s};
    QHash<QString, QString> options;
    for (qsizetype i = 3; i + 1 < args.size(); i += 2) {
        if (!names.contains(args.at(i)))
            return usage();
        options.insert(args.at(i), args.at(i + 1));
    }
    const QString format = options.value(u"--format"_s, u"iso2709"_s);
    const QString encoding = options.value(u"--encoding"_s, u"utf-8"_s);
    const QString table = options.value(u"--table"_s, u"BookInfo"_s);
    const bool catalogue = table.compare(u"BookInfo", Qt::CaseInsensitive) == 0;
    if ((format != u"iso2709" && format != u"marcxml") || (encoding != u"utf-8" && encoding != u"gbk") ||
        (!catalogue && table.compare(u"BookInfoPre", Qt::CaseInsensitive) != 0))
        return usage();
    tarvo::MarcExport::Options how;
    how.format = format == u"marcxml" ? tarvo::MarcExport::Format::MarcXml : tarvo::MarcExport::Format::Iso2709;
    how.encoding = encoding == u"gbk" ? tarvo::MarcEncoding::Gbk : tarvo::MarcEncoding::Utf8;
    how.table = catalogue ? tarvo::BookTable::Catalogue : tarvo::BookTable::PreCatalogue;
    const QString codeFrom = options.value(u"--code-from"_s);
    const QString codeTo = options.value(u"--code-to"_s);
    if (!catalogue && !(codeFrom.isEmpty() && codeTo.isEmpty())) {
        std::fputs("tarvodb: BookInfoPre has no barcode numbers: --code-from and --code-to are for BookInfo\n", stderr);
        return 2;
    }

    tarvo::Database db;
    db.open(targetOf(args.at(1)));
    const tarvo::MarcExport::Result result = tarvo::MarcExport(db, how).writeFile(
        args.at(2), tarvo::MarcExport::range(codeFrom, codeTo, options.value(u"--class"_s)));
    if (!result.error.isEmpty()) {
        std::fprintf(stderr, "tarvodb: %s\n", qPrintable(result.error));
        return 1;
    }
    for (const QString &warning : result.warnings)
        std::fprintf(stderr, "warning: %s\n", qPrintable(warning));
    std::printf("%lld records written to %s\n", result.written, qPrintable(args.at(2)));
    return 0;
}

int classImport(const QString &path, const QString &file)
{
    tarvo::Database db;
    db.open(targetOf(path));
    const tarvo::ClassImport::Result result = tarvo::ClassImport::importFile(db, file);
    for (const QString &line : result.refused)
        std::fprintf(stderr, "not read: %s\n", qPrintable(line));
    std::printf("%d classes added, %d already there\n", result.added, result.kept);
    return 0;
}

// Says on the console what the windows would show; the command line itself is the
// operator's yes to every question.
class ConsolePrompt : public tarvo::Prompt
{
protected:
    void showInfo(const QString &text) override { std::printf("%s\n", qPrintable(text)); }
    Button ask(const QString &, const QString &, Buttons buttons, Button) override
    {
        return buttons.testFlag(Button::Yes) ? Button::Yes : Button::Ok;
    }
    void showError(const QString &text) override { std::fprintf(stderr, "tarvodb: %s\n", qPrintable(text)); }
    void showMessage(const QString &text) override { std::printf("%s\n", qPrintable(text)); }
};

int backup(const QString &path, const QString &file)
{
    tarvo::Database db;
    db.open(targetOf(path));
    ConsolePrompt prompt;
    tarvo::Maintenance maintenance(db, prompt, QCoreApplication::applicationDirPath());
    const QString copy = QDir::current().absoluteFilePath(file);
    const bool written =
        maintenance.backup([&copy](const QString &, const QString &) { return copy; }, QDate::currentDate());
    return written ? 0 : 1;
}

// The statistics tarvodb query can print, by the names of their menu commands.
struct NamedStatistics
{
    QString name;
    const tarvo::Collection &collection;
    bool circulation;
};

int query(const QStringList &args)
{
    if (args.size() == 2 && args.at(1) == u"--list")
        return tarvo::cli::listCirculationQueries();
    if (args.size() >= 3 && tarvo::cli::isCirculationQuery(args.at(2))) {
        tarvo::Database db;
        db.open(targetOf(args.at(1)));
        return tarvo::cli::runCirculationQuery(db, args.at(2), args.mid(3));
    }
    if (args.size() < 3 || args.size() % 2 == 0)
        return usage();
    const QList<NamedStatistics> named{{u"图书分类统计"_s, tarvo::Collection::books(), false},
                                       {u"期刊分类统计"_s, tarvo::Collection::magazines(), false},
                                       {u"图书借还分类统计"_s, tarvo::Collection::books(), true},
                                       {u"期刊借还分类统计"_s, tarvo::Collection::magazines(), true}};
    const auto which =
        std::find_if(named.cbegin(), named.cend(), [&](const NamedStatistics &n) { return n.name == args.at(2); });
    if (which == named.cend())
        return usage();
    QHash<QString, QString> options;
    for (qsizetype i = 3; i + 1 < args.size(); i += 2) {
        if (!QStringList{u"--class"_s, u"--state"_s, u"--from"_s, u"--to"_s, u"--out"_s}.contains(args.at(i)))
            return usage();
        options.insert(args.at(i), args.at(i + 1));
    }
    const QDate today = QDate::currentDate();
    const QDate from = options.contains(u"--from"_s) ? QDate::fromString(options.value(u"--from"_s), Qt::ISODate)
                                                     : QDate(today.year(), today.month(), 1);
    const QDate to = options.contains(u"--to"_s) ? QDate::fromString(options.value(u"--to"_s), Qt::ISODate) : today;
    if (!from.isValid() || !to.isValid()) {
        std::fputs("tarvodb: dates are written yyyy-MM-dd\n", stderr);
        return 2;
    }

    tarvo::Database db;
    db.open(targetOf(args.at(1)));
    tarvo::ClassStatistics::Level level;
    if (const QString sortCode = options.value(u"--class"_s); !sortCode.isEmpty()) {
        level.parentKey = tarvo::ClassStatistics::keyOf(db, sortCode);
        if (level.parentKey.isEmpty()) {
            std::fprintf(stderr, "tarvodb: no class has the number %s\n", qPrintable(sortCode));
            return 1;
        }
    }
    const tarvo::ListQuery statement =
        which->circulation ? tarvo::ClassStatistics::circulation(which->collection, level, from, to)
                           : tarvo::ClassStatistics::holdings(which->collection, level, options.value(u"--state"_s));
    const tarvo::ResultSetRows rows(db.query(statement.select + u" order by "_s + statement.order, statement.params));

    // The columns the window shows, under its titles.
    tarvo::GridData grid{{}, &rows};
    QList<int> shown;
    for (const tarvo::LayoutColumn &c :
         tarvo::ColumnLayout(db).visibleColumns(which->circulation ? u"QryBorrowS"_s : u"QryDataS"_s)) {
        shown << rows.result().fieldIndex(c.field);
        grid.columns.append({c.field, c.title, c.width, tarvo::kindOfField(c.field)});
    }
    const tarvo::MappedRows mapped(&rows, shown);
    grid.rows = &mapped;
    if (const QString out = options.value(u"--out"_s); !out.isEmpty()) {
        QString error;
        if (!tarvo::XlsxExport::write(out, grid, &error)) {
            std::fprintf(stderr, "tarvodb: %s\n", qPrintable(error));
            return 1;
        }
        std::printf("%lld classes written to %s\n", rows.count(), qPrintable(out));
        return 0;
    }
    QStringList titles;
    for (const tarvo::GridColumn &c : std::as_const(grid.columns))
        titles << c.title;
    std::printf("%s\n", qPrintable(titles.join(u'\t')));
    for (qsizetype r = 0; r < mapped.count(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid.columns.size(); ++c) {
            const QVariant value = mapped.value(r, c);
            cells << (grid.columns.at(c).kind == tarvo::ValueKind::Float ? QString::number(value.toDouble(), 'f', 2)
                                                                         : value.toString());
        }
        std::printf("%s\n", qPrintable(cells.join(u'\t')));
    }
    return 0;
}

int labels(const QStringList &args)
{
    if (args.size() < 2)
        return usage();
    QHash<QString, QString> options;
    bool spine = false;
    for (qsizetype i = 2; i < args.size(); ++i) {
        if (args.at(i) == u"--spine") {
            spine = true;
            continue;
        }
        if (i + 1 >= args.size() ||
            !QStringList{u"--prefix"_s, u"--from"_s, u"--to"_s, u"--repeat"_s, u"--kind"_s, u"--template"_s, u"--out"_s}
                 .contains(args.at(i)))
            return usage();
        options.insert(args.at(i), args.at(i + 1));
        ++i;
    }
    const QString kind = options.value(u"--kind"_s, u"book"_s);
    bool repeatRead = true;
    const int repeat = options.contains(u"--repeat"_s) ? options.value(u"--repeat"_s).toInt(&repeatRead) : 1;
    if (options.value(u"--out"_s).isEmpty() || (kind != u"book" && kind != u"magazine") || !repeatRead)
        return usage();

    tarvo::Database db;
    db.open(targetOf(args.at(1)));
    tarvo::LabelList list(spine ? tarvo::LabelList::Kind::SpineLabels : tarvo::LabelList::Kind::Stickers);
    const QString refusal =
        spine ? tarvo::Labels::makeSpineLabels(
                    db, kind == u"book" ? tarvo::Collection::books() : tarvo::Collection::magazines(), list,
                    options.value(u"--prefix"_s), options.value(u"--from"_s), options.value(u"--to"_s))
              : tarvo::Labels::makeStickers(list, options.value(u"--prefix"_s), options.value(u"--from"_s),
                                            options.value(u"--to"_s), repeat);
    if (!refusal.isEmpty()) {
        std::fprintf(stderr, "tarvodb: %s\n", qPrintable(refusal));
        return 1;
    }
    const QString templateFile = options.value(
        u"--template"_s,
        QDir(tarvo::programFolder()).filePath(spine ? u"report/PrintLab.rmf"_s : u"report/PrintBar.rmf"_s));
    QString error;
    std::optional<tarvo::report::CardTemplate> layout = tarvo::report::CardTemplate::load(templateFile, &error);
    if (!layout) {
        std::fprintf(stderr, "tarvodb: %s\n", qPrintable(error));
        return 1;
    }
    const QString corpName = tarvo::Parameters::corpName(db);
    const tarvo::report::CardReport report(std::move(*layout),
                                           tarvo::report::CardData(&list, list.fields(), {{u"CorpName"_s, corpName}}));
    if (!report.writePdf(options.value(u"--out"_s), &error)) {
        std::fprintf(stderr, "tarvodb: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("%lld %s written to %s\n", list.count(), spine ? "spine labels" : "stickers",
                qPrintable(options.value(u"--out"_s)));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    // Labels and printed queries are drawn with the system's fonts, which a GUI application provides; it
    // needs no screen.
    const bool drawing = argc > 1 && (qstrcmp(argv[1], "labels") == 0 || qstrcmp(argv[1], "query") == 0);
    if (drawing && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::unique_ptr<QCoreApplication> app =
        drawing ? std::make_unique<QGuiApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    try {
        if (args.size() == 2 && args.at(0) == u"init")
            return init(args.at(1));
        if (args.size() == 2 && args.at(0) == u"demo")
            return demo(args.at(1));
        if (!args.isEmpty() && args.at(0) == u"marc-import")
            return marcImport(args);
        if (!args.isEmpty() && args.at(0) == u"import")
            return tableImport(args);
        if (!args.isEmpty() && args.at(0) == u"marc-export")
            return marcExport(args);
        if (args.size() == 3 && args.at(0) == u"class-import")
            return classImport(args.at(1), args.at(2));
        if (args.size() == 3 && args.at(0) == u"backup")
            return backup(args.at(1), args.at(2));
        if (!args.isEmpty() && args.at(0) == u"query")
            return query(args);
        if (!args.isEmpty() && args.at(0) == u"labels")
            return labels(args);
    } catch (const tarvo::DbError &e) {
        std::fprintf(stderr, "tarvodb: %s\n", qPrintable(e.message()));
        return 1;
    }
    return usage();
}

/*
 * Opens an .xlsx archive and reads, once and up front, the parts every sheet needs: the workbook's
 * relationships, its sheet list and date system, the shared strings and the number format of each
 * cell style. open() builds the object and runs load(), which stops at the first part that fails
 * and reports it by name, or as encrypted when the archive says so. Each reader records its
 * failing part in m_failedPart. After loading, the sheet list maps names to archive paths, which
 * sheetPart() hands out for streaming a sheet.
 */
#include "XlsxWorkbook.h"

#include "WorkbookMessage.h"
#include "XlsxPart.h"

#include <QFileInfo>
#include <QHash>

namespace tarvo {

using namespace Qt::StringLiterals;

namespace {

// Fixed path of the workbook part; whether the archive holds it is what tells an .xlsx apart from
// any other zip file.
const QString kWorkbookPart = u"xl/workbook.xml"_s;

// A relationship target is relative to the workbook's folder unless it starts
// at the archive's root.
QString partOfTarget(const QString &target)
{
    // For example "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml", while
    // "/xl/worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml".
    return target.startsWith(u'/') ? target.mid(1) : u"xl/"_s + target;
}

} // namespace

XlsxWorkbook::XlsxWorkbook(const QString &path)
    : m_path(path)
    , m_archive(path)
{}

std::unique_ptr<XlsxWorkbook> XlsxWorkbook::open(const QString &path, QString *error)
{
    // The constructor is private, so std::make_unique cannot reach it. A failed load drops the
    // object and returns null with *error set.
    std::unique_ptr<XlsxWorkbook> workbook(new XlsxWorkbook(path));
    if (!workbook->load(error))
        return nullptr;
    return workbook;
}

QString XlsxWorkbook::damagedMessage(const QString &part) const
{
    return WorkbookMessage::damaged(m_path, part);
}

bool XlsxWorkbook::load(QString *error)
{
    // Writes *error only when the caller passed one, and always yields false so each failure can
    // return through it.
    const auto failed = [error](const QString &message) {
        if (error)
            *error = message;
        return false;
    };
    if (!m_archive.isOpen())
        return failed(WorkbookMessage::invalid(m_path));
    if (!m_archive.contains(kWorkbookPart))
        return failed(u"文件“%1”是一个zip压缩文件，不是Excel工作簿（.xlsx）。"_s.arg(QFileInfo(m_path).fileName()));
    // This is read before the checks below because the shared strings and styles are found through
    // it. A failure here shows up in the m_failedPart test on the next line.
    const QHash<QString, QString> relationships = readRelationships();
    // The && stops at the first failure, so m_failedPart names that part. When the relationships
    // name no shared strings or styles part, the usual path is tried.
    const bool read = m_failedPart.isEmpty() && readSheets() &&
                      readSharedStrings(relationships.value(u"sharedStrings"_s, u"xl/sharedStrings.xml"_s)) &&
                      readStyles(relationships.value(u"styles"_s, u"xl/styles.xml"_s));
    if (!read)
        return failed(m_archive.fault() == ZipArchive::Fault::Encrypted ? WorkbookMessage::encrypted(m_path)
                                                                        : damagedMessage(m_failedPart));
    // A workbook without any sheet entry is refused here, not later when a sheet is opened. The
    // id-to-path swap below gives an empty path for an id with no relationship, which sheetPart()
    // then returns.
    if (m_sheets.isEmpty())
        return failed(WorkbookMessage::noSheets(m_path));
    // Sheets are named by relationship id until now.
    for (auto &[name, part] : m_sheets)
        part = relationships.value(part);
    return true;
}

// Relationship ids to parts, and the shared strings' and styles' parts by their type.
QHash<QString, QString> XlsxWorkbook::readRelationships()
{
    const QString partName = u"xl/_rels/workbook.xml.rels"_s;
    QHash<QString, QString> parts;
    XlsxPart part(m_archive, partName);
    // Each Relationship is stored under its Id. A Type ending in /sharedStrings or /styles is also
    // stored under that bare word. For example, a Type ending "/styles" with Target "styles.xml"
    // adds "styles" → "xl/styles.xml".
    while (!part.findStart({u"Relationship"_s}).isEmpty()) {
        const QString target = partOfTarget(part.attribute(u"Target"_s).toString());
        parts.insert(part.attribute(u"Id"_s).toString(), target);
        const QStringView type = part.attribute(u"Type"_s);
        for (const QString &kind : {u"sharedStrings"_s, u"styles"_s})
            if (type.endsWith(QString(u'/' + kind)))
                parts.insert(kind, target);
    }
    if (part.failed())
        m_failedPart = partName;
    return parts;
}

bool XlsxWorkbook::readSheets()
{
    XlsxPart part(m_archive, kWorkbookPart);
    // workbookPr and sheet elements are taken in document order, and sheets are appended as they
    // are met, so the list keeps the workbook's sheet order.
    for (QString name; !(name = part.findStart({u"workbookPr"_s, u"sheet"_s})).isEmpty();) {
        if (name == u"workbookPr"_s) {
            const QStringView date1904 = part.attribute(u"date1904"_s);
            m_date1904 = date1904 == u"1"_s || date1904 == u"true"_s;
        } else {
            // The relationship id attribute is matched by its local name, whatever namespace
            // prefix it carries.
            const QXmlStreamAttributes attributes = part.xml().attributes();
            QString id;
            for (const QXmlStreamAttribute &a : attributes)
                if (a.name() == u"id"_s)
                    id = a.value().toString();
            // The sheet is stored with its relationship id for now; load() replaces it with the
            // part path.
            m_sheets.append({part.attribute(u"name"_s).toString(), id});
        }
    }
    if (part.failed())
        m_failedPart = kWorkbookPart;
    return !part.failed();
}

bool XlsxWorkbook::readSharedStrings(const QString &partName)
{
    // A workbook of numbers only may have no shared strings.
    if (!m_archive.contains(partName))
        return true;
    XlsxPart part(m_archive, partName);
    // There is one entry per si, in order, so a cell's shared-string index is its position in this
    // list.
    while (!part.findStart({u"si"_s}).isEmpty())
        m_sharedStrings << part.stringItemText();
    if (part.failed())
        m_failedPart = partName;
    return !part.failed();
}

bool XlsxWorkbook::readStyles(const QString &partName)
{
    if (!m_archive.contains(partName))
        return true;
    XlsxPart part(m_archive, partName);
    QHash<int, XlsxNumber::Format> customFormats;
    // Custom numFmt codes are collected as they are met. Reading stops after cellXfs: its xf
    // entries, in order, are the styles a cell's style index counts, and numberFormat() gives a
    // default Format for an index past the end.
    for (QString name; !(name = part.findStart({u"numFmt"_s, u"cellXfs"_s})).isEmpty();) {
        if (name == u"numFmt"_s) {
            customFormats.insert(part.attribute(u"numFmtId"_s).toInt(),
                                 XlsxNumber::ofCode(part.attribute(u"formatCode"_s).toString()));
            continue;
        }
        while (part.nextStart(u"xf"_s)) {
            const int id = part.attribute(u"numFmtId"_s).toInt();
            // An id with no custom code falls back to the built-in format of that number.
            m_styles << customFormats.value(id, XlsxNumber::builtIn(id));
            part.elementText();
        }
        break;
    }
    if (part.failed())
        m_failedPart = partName;
    return !part.failed();
}

QStringList XlsxWorkbook::sheetNames() const
{
    QStringList names;
    for (const auto &[name, part] : m_sheets)
        names << name;
    return names;
}

QString XlsxWorkbook::sheetPart(const QString &name) const
{
    for (const auto &[sheetName, part] : m_sheets)
        if (name.isEmpty() || sheetName == name)
            return part;
    return QString();
}

const QString *XlsxWorkbook::sharedString(qsizetype index) const
{
    // Gives null for a negative index or one at or past the list's size, and otherwise a pointer
    // into the list.
    return index >= 0 && index < m_sharedStrings.size() ? &m_sharedStrings[index] : nullptr;
}

} // namespace tarvo

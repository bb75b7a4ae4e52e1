/*
 * The book list window over one of the two book tables. It lists rows through Books::list and
 * builds the quick search condition from the typed code or name. It runs the book search dialog
 * for a fuller condition and adds a 导出Marc button. The export takes the list's condition, or only
 * the chosen row's Id, and writes the file with MarcExport in the format and encoding chosen from
 * the save dialog's filter or the file name.
 */
#include "BookListBase.h"

#include "BookCond.h"

#include "gui/controls/FileDialogs.h"
#include "gui/controls/ToolButtons.h"

#include "core/app/Prompt.h"
#include "core/catalogue/Books.h"
#include "core/catalogue/MarcExport.h"
#include "core/db/Database.h"

#include <QApplication>
#include <QDir>
#include <QToolBar>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace tarvo::gui {

// The table picks the search caption, and m_table is kept so every list, quick search, search
// dialog and export reads the same table.
TFrmBookListBase::TFrmBookListBase(WindowContext &context, BookTable table, QWidget *parent)
    // The pre-catalogue has no barcode numbers to search.
    : TFrmCatalogueListBase(context, tableName(table),
                            table == BookTable::Catalogue ? u"条形码/名称/索书号:"_s : u"名称/索书号:"_s,
                            u"支持简拼/五笔码查询,输入后回车"_s, parent)
    , BtMarcOut(addToolButton(ToolBar1, u"BtMarcOut"_s, u"导出Marc"_s, u"把列表中的记录导出为Marc文件"_s, BtExcel))
    , m_table(table)
{
    connect(BtMarcOut, &QToolButton::clicked, this, &TFrmBookListBase::MarcExportClick);
}

void TFrmBookListBase::MarcExportClick()
{
    // With no data or an empty list there is nothing to export, and the save dialog never opens.
    if (!data() || data()->count() == 0) {
        prompt().info(u"列表中没有记录可导出！"_s);
        return;
    }
    const QString utf8 = u"CNMARC UTF-8 (*.iso *.mrc)"_s;
    const QString gbk = u"CNMARC GBK (*.iso *.mrc)"_s;
    const QString xml = u"MARCXML (*.xml)"_s;
    QString type;
    const QString proposed = QDir::home().filePath(windowTitle() + u".iso"_s);
    // The whole list, or only the record chosen in it.
    SqlCondition rows = ListCondition();
    // The question is asked only with more than one row, since with one row the list and the
    // chosen row are the same record. Yes keeps the list condition, No narrows it to the current
    // row's Id, and Cancel stops before any file is chosen.
    if (const qsizetype listed = data()->count(); listed > 1) {
        const Prompt::Button answer =
            prompt().question(u"导出列表中的全部%1条记录？\n选“否”只导出当前选中的记录。"_s.arg(listed), u"导出Marc"_s,
                              Prompt::Button::Yes | Prompt::Button::No | Prompt::Button::Cancel, Prompt::Button::Yes);
        if (answer == Prompt::Button::Cancel)
            return;
        if (answer == Prompt::Button::No)
            rows = SqlCondition(u"Id = ?"_s, {CurrentValue(u"Id"_s)});
    }
    const QString path =
        chooseFileToSave(this, u"导出Marc"_s, proposed, QStringList{utf8, gbk, xml}.join(u";;"_s), &type);
    if (path.isEmpty())
        return;
    MarcExport::Options options;
    options.table = m_table;
    // MARCXML is chosen by its filter or by a name ending in .xml in any case. For example, the
    // GBK filter with a path ending .XML gives MARCXML, and the encoding then falls to UTF-8
    // because GBK is taken only for ISO 2709.
    options.format = type == xml || path.endsWith(u".xml"_s, Qt::CaseInsensitive) ? MarcExport::Format::MarcXml
                                                                                  : MarcExport::Format::Iso2709;
    options.encoding =
        type == gbk && options.format == MarcExport::Format::Iso2709 ? MarcEncoding::Gbk : MarcEncoding::Utf8;
    // The cursor shows busy only while the file is written.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    const MarcExport::Result result = MarcExport(db(), options).writeFile(path, rows);
    QApplication::restoreOverrideCursor();
    // A non-empty error is shown on its own; otherwise the result's summary is shown with the path
    // in native form.
    if (!result.error.isEmpty())
        prompt().error(result.error);
    else
        prompt().info(MarcExport::summary(result) + u"\n已保存到：\n"_s + QDir::toNativeSeparators(path));
}

ListQuery TFrmBookListBase::Rows(const SqlCondition &condition) const
{
    return Books::list(m_table, condition);
}

SqlCondition TFrmBookListBase::QuickCondition(const QString &codeOrName, const QString &sortCode) const
{
    return Books::quickSearch(db().engine(), m_table, codeOrName, sortCode);
}

// The caller's condition is replaced only when the dialog is accepted; on cancel it is left
// untouched and false is returned.
bool TFrmBookListBase::RunSearchDialog(SqlCondition &condition)
{
    TFrmBookCond dialog(context(), m_table, this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    condition = dialog.Condition;
    return true;
}

} // namespace tarvo::gui

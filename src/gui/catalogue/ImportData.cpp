/*
 * Runs a three-page import into one table. Page 0 picks the file, its kind, sheet and the region
 * to read; page 1 previews up to kPreviewRows rows; page 2 pairs each target field with a source
 * column, prefix and default, taken from a template kept per table and grid or matched by column
 * titles. BtNextClick moves through the pages in that order and runs RunImport on the last.
 * ReadSource fills m_columns, which FillMapping offers in the drop-downs and TableImport::check
 * validates against. m_running and m_stop let reject stop a run between batches, and Imported
 * tells the caller rows may have been written.
 */
#include "ImportData.h"

#include "core/app/ProgramFolder.h"
#include "core/app/Prompt.h"
#include "core/import/ImportSource.h"
#include "core/import/ImportTemplate.h"
#include "core/import/SourceFile.h"
#include "core/import/TableImport.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarvo::gui {

namespace {

// Only this many rows are read for the preview; the import itself reads the file afresh.
constexpr int kPreviewRows = 100;
// FieldGrid's column order: the hidden field name, its title, the prefix, the source column
// drop-down and the default.
enum MappingColumn { FieldName, CFieldName, PreValue, SFieldName, DefaultValue };

QLineEdit *numberEdit(QWidget *parent, const QString &name, int value)
{
    auto *edit = new QLineEdit(QString::number(value), parent);
    edit->setObjectName(name);
    // The validator still lets the box be emptied, which numberIn reads as 1.
    edit->setValidator(new QIntValidator(1, 99999999, edit));
    edit->setMaximumWidth(100);
    return edit;
}

int numberIn(const QLineEdit *edit)
{
    // toInt gives 0 for empty or non-numeric text, so for example an empty box counts as 1.
    return qMax(edit->text().toInt(), 1);
}

QString kindName(SourceKind kind)
{
    // All three workbook kinds read as Excel; ReadSource relies on that name to pick its message,
    // and an unknown kind shows nothing.
    switch (kind) {
    case SourceKind::Csv:
        return u"CSV"_s;
    case SourceKind::Dbf:
        return u"DBF"_s;
    case SourceKind::Xlsx:
    case SourceKind::Xls:
    case SourceKind::EncryptedWorkbook:
        return u"Excel"_s;
    case SourceKind::Unknown:
        break;
    }
    return QString();
}

} // namespace

TFrmImportData::TFrmImportData(WindowContext &context, const QString &table, const QString &grid, QWidget *parent)
    : TFrmDlgBase(parent)
    , m_context(context)
    , m_table(table)
    , m_templatePath(ImportTemplate::path(programFolder(), table, grid))
    , Pages(new QStackedWidget(Body))
    , EditFile(new QLineEdit(Body))
    , RbExcel(new QRadioButton(u"Excel"_s, Body))
    , RbDbf(new QRadioButton(u"DBF"_s, Body))
    , RbOwn(new QRadioButton(u"本系统格式"_s, Body))
    , LblKind(new QLabel(Body))
    , CbSheet(new QComboBox(Body))
    , EditStartRow(numberEdit(Body, u"EditStartRow"_s, 1))
    , EditStartCol(numberEdit(Body, u"EditStartCol"_s, 1))
    , EditRows(numberEdit(Body, u"EditRows"_s, 30))
    , EditCols(numberEdit(Body, u"EditCols"_s, 20))
    , PreGrid(new QTableWidget(Body))
    , FieldGrid(new QTableWidget(0, 5, Body))
    , CbOverwrite(new QCheckBox(u"覆盖"_s, Body))
    , ProgressBar1(new QProgressBar(Body))
    , BtPrior(new QPushButton(u"<<上一步"_s, Body))
    , BtNext(new QPushButton(u"下一步>>"_s, Body))
    , BtCancel(new QPushButton(u"取消"_s, Body))
{
    setObjectName(u"FrmImportData"_s);
    setWindowTitle(u"数据导入"_s);
    resize(720, 480);
    EditFile->setObjectName(u"EditFile"_s);
    LblKind->setObjectName(u"LblKind"_s);
    CbSheet->setObjectName(u"CbSheet"_s);
    PreGrid->setObjectName(u"PreGrid"_s);
    PreGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FieldGrid->setObjectName(u"FieldGrid"_s);
    FieldGrid->setHorizontalHeaderLabels({u"字段名称"_s, u"字段描述"_s, u"前导码"_s, u"导入字段"_s, u"默认值"_s});
    // The field name stays hidden but is what Mapping reads for each row.
    FieldGrid->setColumnHidden(FieldName, true);
    FieldGrid->horizontalHeader()->setStretchLastSection(true);
    CbOverwrite->setObjectName(u"CbOverwrite"_s);
    ProgressBar1->setObjectName(u"ProgressBar1"_s);
    BtPrior->setObjectName(u"BtPrior"_s);
    BtNext->setObjectName(u"BtNext"_s);
    BtCancel->setObjectName(u"BtCancel"_s);
    for (QPushButton *button : {BtPrior, BtNext, BtCancel})
        button->setAutoDefault(false);

    auto *typePage = new QWidget(Pages);
    typePage->setObjectName(u"ImportType"_s);
    auto *browse = new QPushButton(u"…"_s, typePage);
    browse->setObjectName(u"BtBrowse"_s);
    browse->setAutoDefault(false);
    auto *file = new QHBoxLayout;
    file->addWidget(EditFile, 1);
    file->addWidget(browse);
    auto *form = new QFormLayout(typePage);
    form->addRow(u"选择源文件:"_s, file);
    auto *types = new QHBoxLayout;
    auto *typeGroup = new QButtonGroup(typePage);
    RbExcel->setObjectName(u"RbExcel"_s);
    RbDbf->setObjectName(u"RbDbf"_s);
    RbOwn->setObjectName(u"RbOwn"_s);
    // Excel is the starting type; FileChosen may switch it once a file is read.
    RbExcel->setChecked(true);
    for (QRadioButton *type : {RbExcel, RbDbf, RbOwn}) {
        typeGroup->addButton(type);
        types->addWidget(type);
    }
    // Kinds the system names but does not read.
    for (const QString &name : {u"Word"_s, u"HTML"_s, u"Txt"_s}) {
        auto *type = new QRadioButton(name, typePage);
        type->setEnabled(false);
        typeGroup->addButton(type);
        types->addWidget(type);
    }
    types->addStretch(1);
    form->addRow(u"源文件类型:"_s, types);
    form->addRow(u"文件类型:"_s, LblKind);
    form->addRow(u"工作表:"_s, CbSheet);
    form->addRow(u"开始行："_s, EditStartRow);
    form->addRow(u"开始列："_s, EditStartCol);
    form->addRow(u"估计行数:"_s, EditRows);
    form->addRow(u"估计列数："_s, EditCols);
    // Page indices follow the order of addWidget (0 type, 1 preview, 2 fields), as ShowPage and
    // BtNextClick expect.
    Pages->addWidget(typePage);

    auto *preview = new QWidget(Pages);
    preview->setObjectName(u"PreData"_s);
    (new QVBoxLayout(preview))->addWidget(PreGrid);
    Pages->addWidget(preview);

    auto *fields = new QWidget(Pages);
    fields->setObjectName(u"SetField"_s);
    auto *fieldLayout = new QVBoxLayout(fields);
    fieldLayout->addWidget(FieldGrid, 1);
    auto *saveModel = new QPushButton(u"保存模板"_s, fields);
    saveModel->setObjectName(u"BtSaveModel"_s);
    saveModel->setAutoDefault(false);
    auto *delModel = new QPushButton(u"删除模板"_s, fields);
    delModel->setObjectName(u"BtDelModel"_s);
    delModel->setAutoDefault(false);
    auto *fieldButtons = new QHBoxLayout;
    fieldButtons->addWidget(saveModel);
    fieldButtons->addWidget(delModel);
    fieldButtons->addStretch(1);
    fieldButtons->addWidget(CbOverwrite);
    fieldLayout->addLayout(fieldButtons);
    Pages->addWidget(fields);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ProgressBar1, 1);
    buttons->addWidget(BtPrior);
    buttons->addWidget(BtNext);
    buttons->addWidget(BtCancel);
    auto *layout = new QVBoxLayout(Body);
    layout->addWidget(Pages, 1);
    layout->addLayout(buttons);

    connect(browse, &QPushButton::clicked, this, &TFrmImportData::BtBrowseClick);
    // toggled fires on both checking and unchecking, so leaving 本系统格式 enables the region boxes
    // again.
    connect(RbOwn, &QRadioButton::toggled, this, &TFrmImportData::SourceTypeChanged);
    connect(EditFile, &QLineEdit::editingFinished, this, &TFrmImportData::FileChosen);
    // Picking a sheet re-reads it like a new file, updating the row and column estimates.
    connect(CbSheet, &QComboBox::activated, this, &TFrmImportData::FileChosen);
    connect(BtNext, &QPushButton::clicked, this, &TFrmImportData::BtNextClick);
    connect(BtPrior, &QPushButton::clicked, this, &TFrmImportData::BtPriorClick);
    connect(BtCancel, &QPushButton::clicked, this, &TFrmImportData::reject);
    connect(saveModel, &QPushButton::clicked, this, &TFrmImportData::BtSaveModelClick);
    connect(delModel, &QPushButton::clicked, this, &TFrmImportData::BtDelModelClick);
    ShowPage(0);
}

bool TFrmImportData::OwnFormat() const
{
    return RbOwn->isChecked();
}

void TFrmImportData::SourceTypeChanged()
{
    for (QLineEdit *edit : {EditStartRow, EditStartCol, EditRows, EditCols})
        edit->setEnabled(!OwnFormat());
}

void TFrmImportData::BtBrowseClick()
{
    const QString filter = RbDbf->isChecked() ? u"DBF文件 (*.dbf)"_s
                           : OwnFormat()      ? u"本系统导出的Excel工作簿 (*.xlsx *.xls)"_s
                                              : u"Excel工作簿或CSV文件 (*.xlsx *.xls *.csv)"_s;
    const QString path =
        QFileDialog::getOpenFileName(this, u"选择源文件"_s, EditFile->text(), filter + u";;所有文件 (*)"_s);
    if (path.isEmpty())
        return;
    // setText raises no editingFinished, so FileChosen is called directly.
    EditFile->setText(path);
    FileChosen();
}

void TFrmImportData::FileChosen()
{
    const QString path = EditFile->text();
    const SourceKind kind = SourceFile::kindOf(path);
    LblKind->setText(kindName(kind));
    // The file's content tells its type; 本系统格式 stays chosen for a workbook.
    if (kind == SourceKind::Dbf)
        RbDbf->setChecked(true);
    else if (kind != SourceKind::Unknown && !(OwnFormat() && kind != SourceKind::Csv))
        RbExcel->setChecked(true);
    QString error;
    const QStringList sheets = SourceFile::sheetNames(path, &error);
    QStringList listed;
    for (int i = 0; i < CbSheet->count(); ++i)
        listed << CbSheet->itemText(i);
    // The list is replaced only when the sheets differ, since refilling would reset the chosen
    // sheet to the first each time a sheet is picked.
    if (sheets != listed) {
        CbSheet->clear();
        CbSheet->addItems(sheets);
    }
    CbSheet->setEnabled(!sheets.isEmpty());
    const std::unique_ptr<SourceTable> table = SourceFile::open(path, CbSheet->currentText(), &error);
    // A file that fails to open leaves the previous estimates.
    if (!table)
        return;
    // A file that names its columns has every row as data; a sheet has its header row above them.
    const qint64 header = table->columnNames().isEmpty() ? numberIn(EditStartRow) : 0;
    // Example: a sheet of 50 rows with no column names and start row 3 gives 47 rows, and 20
    // columns from start column 3 give 18; each is at least 1.
    EditRows->setText(QString::number(qMax<qint64>(table->rowCount() - header, 1)));
    EditCols->setText(QString::number(qMax(table->columnCount() - numberIn(EditStartCol) + 1, 1)));
}

void TFrmImportData::ShowPage(int page)
{
    Pages->setCurrentIndex(page);
    BtPrior->setEnabled(page > 0);
    // On the last page Next becomes the import button.
    BtNext->setText(page == 2 ? u"导入"_s : u"下一步>>"_s);
}

void TFrmImportData::BtPriorClick()
{
    ShowPage(qMax(Pages->currentIndex() - 1, 0));
}

void TFrmImportData::BtNextClick()
{
    switch (Pages->currentIndex()) {
    case 0:
        // Page 0 needs an existing file that ReadSource accepts; the mapping is rebuilt each time
        // page 0 is left, so grid edits not saved as a template are lost by going back to page 0
        // and on again.
        if (EditFile->text().isEmpty() || !QFileInfo(EditFile->text()).isFile() || !ReadSource())
            return;
        FillMapping();
        ShowPage(1);
        break;
    case 1:
        ShowPage(2);
        break;
    default:
        RunImport();
        break;
    }
}

std::unique_ptr<SourceTable> TFrmImportData::OpenFile(QString *error) const
{
    // A fresh reader each call: ReadSource and RunImport each open the file themselves.
    return SourceFile::open(EditFile->text(), CbSheet->currentText(), error);
}

std::unique_ptr<ImportSource> TFrmImportData::SourceOf(SourceTable &table) const
{
    if (OwnFormat())
        return std::make_unique<ImportSource>(table);
    // The region boxes, each read as at least 1.
    return std::make_unique<ImportSource>(table, numberIn(EditStartRow), numberIn(EditRows), numberIn(EditStartCol),
                                          numberIn(EditCols));
}

bool TFrmImportData::ReadSource()
{
    QString error;
    const std::unique_ptr<SourceTable> table = OpenFile(&error);
    const std::unique_ptr<ImportSource> source = table ? SourceOf(*table) : nullptr;
    // Errors are taken in order: from opening, then a reader with no column names and no error of
    // its own, then the reader's error.
    if (source && source->columns().isEmpty() && source->error().isEmpty())
        error = u"源文件中没有列名"_s;
    else if (source)
        error = source->error();
    QList<QStringList> rows;
    QStringList values;
    // At most kPreviewRows rows are read, ending early when the reader returns false.
    while (error.isEmpty() && rows.size() < kPreviewRows && source->next(values))
        rows << values;
    if (error.isEmpty())
        error = source->error();
    // A workbook in this system's format must match the table by its titles; the columns that
    // match no field are kept in m_unmatched.
    if (error.isEmpty() && OwnFormat()) {
        const QList<FieldMapping> mapping =
            TableImport::mappingByHeaders(m_context.db, m_table, source->columns(), &m_unmatched);
        error = TableImport::checkOwnFormat(m_context.db, m_table, EditFile->text(), mapping);
    }
    if (!error.isEmpty()) {
        // The system's text for a workbook, then what the reader found.
        const bool workbook = kindName(SourceFile::kindOf(EditFile->text())) == u"Excel"_s;
        m_context.prompt.error(workbook ? u"没有发现Excel,或是设置有误!\n"_s + error : error);
        return false;
    }
    // m_columns changes only on a successful read.
    m_columns = source->columns();
    PreGrid->clear();
    PreGrid->setColumnCount(int(m_columns.size()));
    PreGrid->setRowCount(int(rows.size()));
    PreGrid->setHorizontalHeaderLabels(m_columns);
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows.at(r).size(); ++c)
            PreGrid->setItem(r, c, new QTableWidgetItem(rows.at(r).at(c)));
    }
    for (int c = 0; c < m_columns.size(); ++c)
        PreGrid->setColumnWidth(c, 130);
    // Reader notices and unmatched columns are only shown; the read still succeeds.
    QStringList notices = table->notices();
    if (OwnFormat() && !m_unmatched.isEmpty())
        notices << u"以下列不是可导入的字段，不导入：%1"_s.arg(m_unmatched.join(u'、'));
    if (!notices.isEmpty())
        m_context.prompt.info(notices.join(u'\n'));
    return true;
}

void TFrmImportData::FillMapping()
{
    // A workbook of this program's maps by its titles, whatever the template says.
    QList<FieldMapping> chosen = OwnFormat() ? QList<FieldMapping>() : ImportTemplate::load(m_templatePath);
    // A template that yields no mapping falls back to matching the source columns by title.
    if (chosen.isEmpty())
        chosen = TableImport::mappingByHeaders(m_context.db, m_table, m_columns);
    const QList<TableImport::TargetField> targets = TableImport::targetFields(m_context.db, m_table);
    FieldGrid->setRowCount(int(targets.size()));
    for (int r = 0; r < targets.size(); ++r) {
        const TableImport::TargetField &target = targets.at(r);
        auto *field = new QTableWidgetItem(target.field);
        auto *title = new QTableWidgetItem(target.title);
        // Only the title is locked; prefix and default cells stay editable.
        title->setFlags(title->flags() & ~Qt::ItemIsEditable);
        FieldGrid->setItem(r, FieldName, field);
        FieldGrid->setItem(r, CFieldName, title);
        FieldGrid->setItem(r, PreValue, new QTableWidgetItem);
        FieldGrid->setItem(r, DefaultValue, new QTableWidgetItem);
        auto *column = new QComboBox(FieldGrid);
        // The leading empty entry means no source column.
        column->addItem(QString());
        column->addItems(m_columns);
        for (const FieldMapping &m : std::as_const(chosen)) {
            if (m.field.compare(target.field, Qt::CaseInsensitive) == 0) {
                // setCurrentText changes nothing when the template's column is not in this file,
                // leaving the empty entry; when several mappings name this field, the last wins.
                column->setCurrentText(m.column);
                FieldGrid->item(r, PreValue)->setText(m.prefix);
                FieldGrid->item(r, DefaultValue)->setText(m.defaultValue);
            }
        }
        FieldGrid->setCellWidget(r, SFieldName, column);
    }
}

QList<FieldMapping> TFrmImportData::Mapping() const
{
    QList<FieldMapping> mapping;
    for (int r = 0; r < FieldGrid->rowCount(); ++r) {
        const QString column = static_cast<QComboBox *>(FieldGrid->cellWidget(r, SFieldName))->currentText();
        const QString prefix = FieldGrid->item(r, PreValue)->text();
        const QString defaultValue = FieldGrid->item(r, DefaultValue)->text();
        // A row is kept when any of column, prefix or default is set, so a template remembers
        // prefix-only rows too.
        if (!column.isEmpty() || !prefix.isEmpty() || !defaultValue.isEmpty())
            mapping.append({FieldGrid->item(r, FieldName)->text(), column, prefix, defaultValue});
    }
    return mapping;
}

void TFrmImportData::BtSaveModelClick()
{
    QString error;
    if (!ImportTemplate::save(m_templatePath, Mapping(), &error))
        m_context.prompt.error(error);
}

void TFrmImportData::BtDelModelClick()
{
    // Removing a template that is not there fails quietly; the grid is rebuilt from the column
    // titles, dropping unsaved edits.
    QFile::remove(m_templatePath);
    FillMapping();
}

void TFrmImportData::RunImport()
{
    QList<FieldMapping> mapping;
    // A prefix alone writes nothing: only rows with a column or a default are imported.
    for (const FieldMapping &m : Mapping()) {
        if (!m.column.isEmpty() || !m.defaultValue.isEmpty())
            mapping << m;
    }
    // Checked before the file is opened; a refusal leaves the dialog on the mapping page.
    const QString refusal = TableImport::check(m_table, mapping, m_columns);
    if (!refusal.isEmpty()) {
        m_context.prompt.error(refusal);
        return;
    }
    QString error;
    const std::unique_ptr<SourceTable> table = OpenFile(&error);
    if (!table) {
        m_context.prompt.error(error);
        return;
    }
    const std::unique_ptr<ImportSource> source = SourceOf(*table);
    // The range is the number of rows expected. In this system's format it is the table's rows
    // less its title row, so 201 rows give 200; otherwise it is the estimate in EditRows.
    ProgressBar1->setRange(0, OwnFormat() ? int(qMax<qsizetype>(table->rowCount() - 1, 1)) : numberIn(EditRows));
    TableImport import(m_context.db, m_table, mapping, CbOverwrite->isChecked());
    m_running = true;
    m_stop = false;
    // Everything but the stop button is disabled while the run lasts, and the cancel button turns
    // into 停止.
    Pages->setEnabled(false);
    BtPrior->setEnabled(false);
    BtNext->setEnabled(false);
    BtCancel->setText(u"停止"_s);
    // Between batches, with no transaction open, the operator's 停止 is heard.
    const TableImport::Result result = import.run(*source, [this](qint64 rows) {
        // Clamped to the maximum, since the estimate can fall short of the rows read.
        ProgressBar1->setValue(int(qMin<qint64>(rows, ProgressBar1->maximum())));
        // Processing events here is what lets a click on 停止 reach reject during the run.
        QCoreApplication::processEvents();
        return !m_stop;
    });
    m_running = false;
    if (!result.cancelled)
        ProgressBar1->setValue(ProgressBar1->maximum());
    // Set after a stopped run too, so the caller reads its list again.
    Imported = true;
    // Told once the last batch is committed, never while one is open.
    m_context.prompt.info(TableImport::summary(result));
    accept();
}

void TFrmImportData::reject()
{
    if (m_running) {
        // During a run, cancelling only asks the run to stop at its next progress call. The button
        // is disabled so it is not asked twice, and the dialog closes through accept when the run
        // returns.
        m_stop = true;
        BtCancel->setEnabled(false);
        return;
    }
    TFrmDlgBase::reject();
}

} // namespace tarvo::gui

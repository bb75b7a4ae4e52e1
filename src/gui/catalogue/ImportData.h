#pragma once

#include "gui/framework/DlgBase.h"
#include "gui/framework/WindowContext.h"

#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QRadioButton;
class QStackedWidget;
class QTableWidget;

namespace tarvo {
struct FieldMapping;
class ImportSource;
class SourceTable;
} // namespace tarvo

namespace tarvo::gui {

// 数据导入: rows of a workbook, CSV or DBF file into the table of the list window that
// opened it, in three pages: the source, a preview of its rows, and the mapping of
// source columns onto the table's fields. The import itself is the core's; while it
// runs, 停止 ends it after the batch being written.
class TFrmImportData : public TFrmDlgBase
{
    Q_OBJECT
public:
    // grid: the name of the caller's grid, which names the mapping template with the form's.
    TFrmImportData(WindowContext &context, const QString &table, const QString &grid, QWidget *parent = nullptr);

    // Whether an import ran, so the caller reads its list again.
    bool Imported = false;

protected:
    // While the import runs, closing the wizard asks it to stop.
    void reject() override;

private:
    void BtBrowseClick();
    // 本系统格式 reads a whole workbook of this program's from its first row: the
    // row and column settings do not apply.
    void SourceTypeChanged();
    bool OwnFormat() const;
    // Kind, sheets and size of the chosen file; the estimates start at its real size.
    void FileChosen();
    void BtNextClick();
    void BtPriorClick();
    void ShowPage(int page);
    // Reads the columns and the first rows into the preview; false after telling why.
    bool ReadSource();
    // The saved template's mapping when there is one, else the mapping by header.
    void FillMapping();
    QList<FieldMapping> Mapping() const;
    void BtSaveModelClick();
    void BtDelModelClick();
    void RunImport();
    std::unique_ptr<SourceTable> OpenFile(QString *error) const;
    std::unique_ptr<ImportSource> SourceOf(SourceTable &table) const;

    WindowContext &m_context;
    QString m_table;
    QString m_templatePath;
    QStringList m_columns;
    QStringList m_unmatched; // 本系统格式: columns that name no field
    bool m_running = false;
    bool m_stop = false;

    QStackedWidget *Pages;
    QLineEdit *EditFile;
    QRadioButton *RbExcel;
    QRadioButton *RbDbf;
    QRadioButton *RbOwn;
    QLabel *LblKind;
    QComboBox *CbSheet;
    QLineEdit *EditStartRow;
    QLineEdit *EditStartCol;
    QLineEdit *EditRows;
    QLineEdit *EditCols;
    QTableWidget *PreGrid;
    QTableWidget *FieldGrid;
    QCheckBox *CbOverwrite;
    QProgressBar *ProgressBar1;
    QPushButton *BtPrior;
    QPushButton *BtNext;
    QPushButton *BtCancel;
};

} // namespace tarvo::gui

#pragma once

#include "gui/framework/DlgBase.h"
#include "gui/framework/WindowContext.h"

#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QStackedWidget;
class QTableWidget;

namespace tarvo {
class ImportSource;
class SourceTable;
} // namespace tarvo

namespace tarvo::gui {

// 数据导入: rows of a workbook, CSV or DBF file into the table of the list window that
// opened it, in three pages: the source, a preview of its rows, and the mapping of
// source columns onto the table's fields. The import itself is the core's.
class TFrmImportData : public TFrmDlgBase
{
    Q_OBJECT
public:
    TFrmImportData(WindowContext &context, const QString &table, QWidget *parent = nullptr);

    // Whether an import ran, so the caller reads its list again.
    bool Imported = false;

private:
    void BtBrowseClick();
    // Kind, sheets and size of the chosen file; the estimates start at its real size.
    void FileChosen();
    void BtNextClick();
    void BtPriorClick();
    void ShowPage(int page);
    // Reads the columns and the first rows into the preview; false after telling why.
    bool ReadSource();
    void FillMapping();
    void RunImport();
    std::unique_ptr<SourceTable> OpenFile(QString *error) const;
    std::unique_ptr<ImportSource> SourceOf(SourceTable &table) const;

    WindowContext &m_context;
    QString m_table;
    QStringList m_columns;

    QStackedWidget *Pages;
    QLineEdit *EditFile;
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

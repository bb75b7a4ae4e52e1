#pragma once

#include "BaseD.h"
#include "core/framework/GridData.h"
#include "report/ListTemplate.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QFormLayout;
class QLineEdit;
class QPrintPreviewWidget;
class QPrinter;
class QSpinBox;
class QTableWidget;
class QVBoxLayout;

namespace tarvo::gui {

// 报表设计: edits a list report template (title, columns, fonts, paper, margins)
// with the grid's own rows shown in a live preview, and saves it under report/.
// Templates built on a list (the overdue notices) extend it with their own sections,
// preview and save.
class TFrmReportDesigner : public TFrmBaseD
{
    Q_OBJECT
public:
    // The template at path, or one titled with the caption when there is none yet.
    TFrmReportDesigner(WindowContext &context, const QString &path, const QString &caption, const GridData &grid,
                       QWidget *parent = nullptr);
    ~TFrmReportDesigner() override;

    // The template as the form now describes it.
    report::ListTemplate currentTemplate() const;
    bool Save();

protected:
    // Starts from the given template; grid's columns are what 按表格重排 sets.
    TFrmReportDesigner(WindowContext &context, const QString &path, const GridData &grid,
                       const report::ListTemplate &start, QWidget *parent);

    // Puts a further group of boxes under the columns.
    void addSection(QWidget *section);
    const QString &path() const { return m_path; }
    // Redraws the preview after a change.
    void Changed();
    virtual void paintPreview(QPrinter *printer);
    virtual bool writeTemplate(QString *error);

private:
    struct FontControls
    {
        QFontComboBox *family;
        QDoubleSpinBox *size;
        QCheckBox *bold;
    };

    FontControls addFontRow(QFormLayout *form, const QString &label, const report::ListTemplate::Font &font);
    void ShowTemplate(const report::ListTemplate &t);
    void AddColumnRow(const report::ListTemplate::Column &column);
    void MoveColumn(int step);

    QString m_path;
    GridData m_grid;
    QVBoxLayout *m_formLayout;
    QLineEdit *m_title;
    QComboBox *m_paper;
    QComboBox *m_orientation;
    QSpinBox *m_margins[4];
    FontControls m_titleFont;
    FontControls m_headerFont;
    FontControls m_bodyFont;
    QTableWidget *m_columns;
    QPrinter *m_printer;
    QPrintPreviewWidget *m_preview;
    bool m_loading = false;
};

} // namespace tarvo::gui

#pragma once

#include "report/CardTemplate.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QSpinBox;

namespace tarvo::gui {

// The card (or label) and the sheet it is printed on, as the card designer edits them:
// a preset sheet of labels, the paper (a named size, or a label printer's roll of a
// width and height), the card's size, cards across and down, gaps, margins and outline.
class CardSheetEditor : public QWidget
{
    Q_OBJECT
public:
    explicit CardSheetEditor(QWidget *parent = nullptr);

    // Shows a template's card and sheet.
    void setSheet(const report::CardTemplate &layout);
    // Gives a template the card and sheet the controls describe; its items stay as they are.
    void applyTo(report::CardTemplate &layout) const;
    QSizeF cardSize() const;

signals:
    void cardResized();
    // A preset of LabelPreset::all() was chosen (by its index there).
    void presetChosen(int preset);

private:
    void PaperChosen();
    // Shows which preset the sheet now is, if any, and whether the paper's size is typed.
    void SheetEdited();
    QPageSize paper() const;
    void ShowPaper(const QPageSize &paper);

    QComboBox *m_preset;
    QComboBox *m_paper;
    QDoubleSpinBox *m_paperSize[2];
    QDoubleSpinBox *m_cardSize[2];
    QSpinBox *m_columns;
    QSpinBox *m_rows;
    QDoubleSpinBox *m_gaps[2];
    QDoubleSpinBox *m_margins[4];
    QCheckBox *m_border;
    QCheckBox *m_mirror;
};

} // namespace tarvo::gui

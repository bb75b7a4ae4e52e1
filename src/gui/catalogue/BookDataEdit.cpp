/*
 * The editor for one catalogued copy, built on the shared book editor. It puts the copy-number box
 * into the grid cell the base leaves empty, inserts the circulation group into Panel1's layout,
 * and puts the copy-cataloguing options at the front of the option row. When an ISBN is entered,
 * it fills in the publisher. If 套录 is checked, it also copies a description with that ISBN from
 * the chosen source table.
 */
#include "BookDataEdit.h"

#include "gui/controls/FieldWidgets.h"
#include "gui/framework/FindBookSet.h"

#include "core/catalogue/BookRecords.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace tarvo::gui {

TFrmBookDataEdit::TFrmBookDataEdit(WindowContext &context, QWidget *parent)
    : TFrmBookEditBase(context, BookTable::Catalogue, parent)
{
    setObjectName(u"FrmBookDataEdit"_s);
    setWindowTitle(u"图书信息"_s);

    addPair(Grid1, 0, 0, u"书籍编号:(条形码)"_s, CopyNumberBox(Group1));
    static_cast<QBoxLayout *>(Panel1->layout())->insertWidget(2, CirculationGroup(Panel1));

    ChkSet = optionButton<QCheckBox>(Panel1, u"ChkSet"_s, u"套录"_s);
    ChkSet->setChecked(true);
    Rb2 = optionButton<QRadioButton>(Panel1, u"Rb2"_s, u"预编库"_s);
    Rb2->setChecked(true);
    Rb1 = optionButton<QRadioButton>(Panel1, u"Rb1"_s, u"图书库"_s);
    Options->insertWidget(0, ChkSet);
    Options->insertWidget(1, Rb2);
    Options->insertWidget(2, Rb1);
    Options->insertSpacing(3, 24);

    SetTabChain(QList<QWidget *>{EditCode} + DescriptionChain());
}

QWidget *TFrmBookDataEdit::FirstControl() const
{
    return EditCode;
}

void TFrmBookDataEdit::IsbnEntered()
{
    if (EditIsbn->text().trimmed().isEmpty())
        return;
    FindPublisherByIsbn();
    if (ChkSet->isChecked())
        CopyCatalogue();
}

void TFrmBookDataEdit::CopyCatalogue()
{
    // Rb2 (预编库) is checked at start, so the pre-catalogue is the default source.
    const BookTable source = Rb1->isChecked() ? BookTable::Catalogue : BookTable::PreCatalogue;
    const ResultSet sources = BookRecords::copySources(db(), source, EditIsbn->text());
    // No description with this ISBN leaves the record untouched.
    if (sources.isEmpty())
        return;
    qsizetype row = 0;
    // With one match it is copied directly. With several the operator picks one, and closing the
    // chooser without a choice copies nothing.
    if (sources.count() > 1) {
        TFrmFindBookSet chooser(context(), sources, this);
        chooser.exec();
        if (!chooser.Chosen)
            return;
        row = chooser.ChosenRow();
    }
    ChangeRecord([&](EditRecord &record) { BookRecords::copyDescription(record, sources, row); });
}

} // namespace tarvo::gui

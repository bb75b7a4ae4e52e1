#pragma once

#include "BaseD.h"
#include "report/CardData.h"
#include "report/CardTemplate.h"

class QGraphicsPathItem;
class QGraphicsScene;
class QGraphicsView;

namespace tarvo::gui {

class CardItem;
class CardItemEditor;
class CardSheetEditor;

// 报表设计 for cards (reader cards, barcode stickers, spine labels): one card drawn at its
// size with the data of the first sample row; items are chosen, moved, resized, edited,
// added and deleted, the sheet is set or taken from a preset, and the template is saved
// back to its file.
class TFrmCardDesigner : public TFrmBaseD
{
    Q_OBJECT
public:
    TFrmCardDesigner(WindowContext &context, const report::CardTemplate &layout, const QString &path,
                     const report::CardData &samples, QWidget *parent = nullptr);

    // The template as the designer now shows it.
    report::CardTemplate currentTemplate() const;
    bool Save();
    // Adds an item of a kind in the middle of the card and chooses it.
    void AddItem(report::CardTemplate::Item::Kind kind);
    void DeleteChosen();
    QList<CardItem *> items() const;
    QGraphicsView *view() const { return m_view; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // Shows a template: its card and sheet, and its items in place of those shown.
    void ShowTemplate(const report::CardTemplate &layout);
    void ChoosePreset(int preset);
    CardItem *AddCardItem(const report::CardTemplate::Item &item);
    QVariant SampleValue(const report::CardTemplate::Item &item) const;
    void SelectionChanged();
    void ItemEdited();
    void CardChanged();
    void FitCard();
    CardItem *Chosen() const;

    QString m_path;
    report::CardData m_samples;
    QSizeF m_card; // millimetres; the items live in the scene, the sheet in its editor
    QGraphicsScene *m_scene;
    QGraphicsView *m_view;
    QGraphicsPathItem *m_cardShape;
    CardSheetEditor *m_sheet;
    CardItemEditor *m_editor;
};

} // namespace tarvo::gui

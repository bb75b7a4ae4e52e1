/*
 * Builds the condition dialog's fixed frame: a caption, the panel that subclasses fill with boxes
 * made by Entry and ListBox, and the confirm and cancel buttons. Confirm runs InputValid, then
 * BuildCondition on a fresh Condition, and then accepts. Cancel only rejects.
 */
#include "BaseCond.h"

#include "gui/controls/Colours.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarvo::gui {

TFrmBaseCond::TFrmBaseCond(WindowContext &context, QWidget *parent)
    : TFrmBaseD(context, parent)
    , Label1(new QLabel(u"请输入查询条件(空格为所有):"_s, this))
    , Panel1(new QFrame(this))
    , BtConfirm(new QPushButton(u"确定"_s, this))
    , BtCancel(new QPushButton(u"取消"_s, this))
{
    setWindowTitle(u"查询条件"_s);
    resize(384, 279);
    Label1->setObjectName(u"Label1"_s);
    QFont font = Label1->font();
    font.setBold(true);
    font.setPixelSize(13);
    Label1->setFont(font);
    Label1->setStyleSheet(u"color: blue;"_s);
    Panel1->setObjectName(u"Panel1"_s);
    // Panel1 is declared as a QWidget, so a cast is needed to reach the frame settings of the
    // QFrame it was made as.
    static_cast<QFrame *>(Panel1)->setFrameShape(QFrame::StyledPanel);
    static_cast<QFrame *>(Panel1)->setFrameShadow(QFrame::Raised);
    BtConfirm->setObjectName(u"BtConfirm"_s);
    BtCancel->setObjectName(u"BtCancel"_s);
    // As the default button, Confirm is pressed by Enter from any entry of the dialog.
    BtConfirm->setDefault(true);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtConfirm);
    buttons->addWidget(BtCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Panel1, 1);
    layout->addLayout(buttons);

    connect(BtConfirm, &QPushButton::clicked, this, [this] {
        if (!InputValid())
            return;
        // Condition is cleared before each build, so pressing confirm again does not keep terms
        // from an earlier build.
        Condition = SqlCondition();
        BuildCondition();
        accept();
    });
    connect(BtCancel, &QPushButton::clicked, this, &TFrmBaseCond::reject);
}

void TFrmBaseCond::InitForm()
{
    TFrmBaseD::InitForm();
    paint(this, Colours::QueryPanel);
    paint(Panel1, Colours::QueryPanel);
}

QLineEdit *TFrmBaseCond::Entry(const QString &name)
{
    auto *box = new QLineEdit(Panel1);
    box->setObjectName(name);
    box->setMinimumWidth(150);
    return box;
}

QComboBox *TFrmBaseCond::ListBox(const QString &name)
{
    auto *box = new QComboBox(Panel1);
    box->setObjectName(name);
    // Editable, so typed text counts as well as the list's items.
    box->setEditable(true);
    return box;
}

} // namespace tarvo::gui

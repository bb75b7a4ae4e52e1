/*
 * Prints, previews or designs reader cards for the rows the caller hands in, using a front or a
 * back template picked with the two radio buttons. The rules text in Memo1 is read from the
 * parameters in InitForm. It goes with CorpName as named values into every card report, and is
 * written back when the dialog exits. Print and preview share Prepare, which loads the template
 * from the report folder under the program folder and builds the cards. ReportFile is the one
 * piece of state the radio buttons change, and every template path is built from it.
 */
#include "PrintReaderCard.h"

#include "gui/app/Guarded.h"
#include "gui/controls/Colours.h"
#include "gui/framework/CardOutput.h"

#include "core/app/AppState.h"
#include "core/app/Parameters.h"
#include "core/app/ProgramFolder.h"
#include "core/app/Prompt.h"
#include "report/CardReport.h"

#include <QDir>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarvo::gui {

namespace {
// Template file names under the report folder; ReportFile starts on kFront and Rb1Click switches
// between the two.
const QString kFront = u"ReaderCard.rmf"_s;
const QString kBack = u"ReaderCardB.rmf"_s;
const QString kCaption = u"借书证"_s;
} // namespace

// m_rows is kept as the pointer it is given and passed to each CardData; the reader list passes
// null when it has no data.
TFrmPrintReaderCard::TFrmPrintReaderCard(WindowContext &context, const GridRows *rows, const QStringList &fields,
                                         QWidget *parent)
    : TFrmBaseD(context, parent)
    , ReportFile(kFront)
    , SbtPrint(new QPushButton(u"打印"_s, this))
    , SbtPreview(new QPushButton(u"打印预览"_s, this))
    , SbtDesign(new QPushButton(u"报表设计"_s, this))
    , Rb1(new QRadioButton(u"打印借书证正面"_s, this))
    , Rb2(new QRadioButton(u"打印借书证背面"_s, this))
    , Memo1(new QPlainTextEdit(this))
    , BtExit(new QPushButton(u"退出(&E)"_s, this))
    , m_rows(rows)
    , m_fields(fields)
{
    setObjectName(u"FrmPrintReaderCard"_s);
    setWindowTitle(u"打印借书证"_s);
    // No button is auto-default, so moving focus onto a button does not make it the target of
    // Enter.
    const std::pair<QPushButton *, QString> buttons[] = {
        {SbtPrint, u"SbtPrint"_s}, {SbtPreview, u"SbtPreview"_s}, {SbtDesign, u"SbtDesign"_s}, {BtExit, u"BtExit"_s}};
    for (const auto &[button, name] : buttons) {
        button->setObjectName(name);
        button->setAutoDefault(false);
        button->setMinimumWidth(84);
    }
    Rb1->setObjectName(u"Rb1"_s);
    Rb2->setObjectName(u"Rb2"_s);
    // Checked before the toggled signals are connected, matching the kFront that ReportFile
    // already holds.
    Rb1->setChecked(true);
    Memo1->setObjectName(u"Memo1"_s);
    // As wide as the longest designed rule line, so that the lines wrap as on the card.
    const QFontMetrics metrics(Memo1->font());
    Memo1->setMinimumWidth(metrics.horizontalAdvance(u"2、此证仅作借阅凭证，不具有其它功能。"_s) + 40);
    // Room for about seven lines of rules.
    Memo1->setMinimumHeight(metrics.lineSpacing() * 7);

    auto *panel = new QWidget(this);
    panel->setObjectName(u"Panel1"_s);
    paint(panel, Colours::ToolBar);
    auto *top = new QHBoxLayout(panel);
    top->setContentsMargins(8, 6, 8, 6);
    top->addWidget(SbtPrint);
    top->addWidget(SbtPreview);
    top->addWidget(SbtDesign);
    top->addStretch(1);

    auto *side = new QGroupBox(u"打印内容"_s, this);
    auto *sides = new QHBoxLayout(side);
    sides->addWidget(Rb1);
    sides->addWidget(Rb2);
    sides->addStretch(1);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(10, 8, 10, 8);
    body->addWidget(side);
    body->addWidget(new QLabel(u"借书证背面使用须知:"_s, this));
    body->addWidget(Memo1, 1);
    auto *foot = new QHBoxLayout;
    foot->addStretch(1);
    foot->addWidget(BtExit);
    body->addLayout(foot);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(panel);
    layout->addLayout(body, 1);
    paint(this, Colours::QueryPanel);

    // Both buttons go to Rb1Click: a switch toggles both, so it runs twice, and each run reads
    // only Rb2, so the outcome is the same.
    connect(Rb1, &QRadioButton::toggled, this, &TFrmPrintReaderCard::Rb1Click);
    connect(Rb2, &QRadioButton::toggled, this, &TFrmPrintReaderCard::Rb1Click);
    connect(SbtPrint, &QPushButton::clicked, this, &TFrmPrintReaderCard::SbtPrintClick);
    connect(SbtPreview, &QPushButton::clicked, this, &TFrmPrintReaderCard::SbtPreviewClick);
    connect(SbtDesign, &QPushButton::clicked, this, &TFrmPrintReaderCard::SbtDesignClick);
    connect(BtExit, &QPushButton::clicked, this, &TFrmPrintReaderCard::BtExitClick);
}

void TFrmPrintReaderCard::InitForm()
{
    TFrmBaseD::InitForm();
    // The rules box shows the stored text; Guarded hands a failure to the prompt.
    Guarded(prompt(), [this] { Memo1->setPlainText(Parameters::cardRules(db())); });
    // Back to the front, as Rb1 is checked from the start.
    ReportFile = kFront;
}

void TFrmPrintReaderCard::keyPressEvent(QKeyEvent *event)
{
    // Escape goes through BtExit, so the rules are saved and the dialog accepted, as on the exit
    // button.
    if (event->key() == Qt::Key_Escape) {
        BtExit->click();
        return;
    }
    TFrmBaseD::keyPressEvent(event);
}

void TFrmPrintReaderCard::Rb1Click()
{
    // Rb2 checked gives ReaderCardB.rmf; otherwise ReaderCard.rmf.
    ReportFile = Rb2->isChecked() ? kBack : kFront;
}

QString TFrmPrintReaderCard::TemplatePath() const
{
    // For example report/ReaderCard.rmf inside the program folder.
    return QDir(programFolder()).filePath(u"report/"_s + ReportFile);
}

QHash<QString, QString> TFrmPrintReaderCard::NamedValues() const
{
    // The rules as the box shows them now, so that a preview shows what is being typed.
    return {{u"CorpName"_s, state().sysParams.CorpName}, {u"Rcardmemo"_s, Memo1->toPlainText()}};
}

// No cards come back in two cases: the template cannot be loaded, which is reported with the
// loader's error text, or the data yield no card, which passes without a message.
std::optional<report::CardReport> TFrmPrintReaderCard::Prepare()
{
    QString error;
    std::optional<report::CardTemplate> layout = report::CardTemplate::load(TemplatePath(), &error);
    if (!layout) {
        prompt().error(error);
        return std::nullopt;
    }
    // The loaded template is moved into the report together with the rows, their field names and
    // the named values of this moment.
    report::CardReport cards(std::move(*layout), report::CardData(m_rows, m_fields, NamedValues()));
    if (cards.cardCount() == 0)
        return std::nullopt;
    return cards;
}

void TFrmPrintReaderCard::SbtPrintClick()
{
    Guarded(prompt(), [this] {
        // Nothing is printed when Prepare gave no cards.
        if (const auto cards = Prepare())
            PrintCards(this, context(), *cards, kCaption);
    });
}

void TFrmPrintReaderCard::SbtPreviewClick()
{
    Guarded(prompt(), [this] {
        if (const auto cards = Prepare())
            PreviewCards(this, context(), *cards, kCaption);
    });
}

void TFrmPrintReaderCard::SbtDesignClick()
{
    // Design takes the template path rather than a loaded template, and it does not stop on zero
    // cards as Prepare does.
    DesignCards(this, context(), TemplatePath(), report::CardData(m_rows, m_fields, NamedValues()));
}

void TFrmPrintReaderCard::BtExitClick()
{
    // The dialog closes only when the rules were saved; otherwise it stays open with the text
    // still in the box.
    if (Guarded(prompt(), [this] { Parameters::saveCardRules(db(), Memo1->toPlainText()); }))
        accept();
}

} // namespace tarvo::gui

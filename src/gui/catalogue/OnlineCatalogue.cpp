/*
 * A dialog that searches Z39.50 catalogue servers for a book and hands the chosen MARC record back
 * in Chosen. Search starts one thread-pool task per selected server. Each task fills a QPromise,
 * and that promise's watcher, back on the GUI thread, passes the answer to ShowAnswer with the
 * number of the search it belongs to. m_search, m_waiting and a shared cancel flag tie these
 * together. StopWaiting raises the flag for running tasks and raises m_search so that late answers
 * are dropped; it runs before each new search, in done and in the destructor.
 */
#include "OnlineCatalogue.h"

#include "CatalogueServerSet.h"
#include "gui/controls/ToolButtons.h"

#include "core/app/ProgramFolder.h"
#include "core/app/Prompt.h"

#include <QComboBox>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPromise>
#include <QPushButton>
#include <QTableWidget>
#include <QThreadPool>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarvo::gui {

namespace {

// The data of the 全部 item. It can never equal a server's index, since those start at 0.
constexpr int kAllServers = -1;

} // namespace

TFrmOnlineCatalogue::TFrmOnlineCatalogue(WindowContext &context, Z3950Search::Kind kind, const QString &text,
                                         QWidget *parent)
    : TFrmBaseD(context, parent)
{
    setObjectName(u"FrmOnlineCatalogue"_s);
    setWindowTitle(u"联机套录"_s);
    BuildForm();
    CmbKind->setCurrentIndex(CmbKind->findData(int(kind)));
    EditText->setText(text);
    // The servers are loaded after BuildForm, because LoadServers fills CmbServer and may write to
    // LbStatus.
    LoadServers();
}

TFrmOnlineCatalogue::~TFrmOnlineCatalogue()
{
    StopWaiting();
}

void TFrmOnlineCatalogue::BuildForm()
{
    CmbKind = new QComboBox(this);
    CmbKind->setObjectName(u"CmbKind"_s);
    CmbKind->addItem(u"ISBN"_s, int(Z3950Search::Kind::Isbn));
    CmbKind->addItem(u"题名"_s, int(Z3950Search::Kind::Title));
    CmbKind->addItem(u"责任者"_s, int(Z3950Search::Kind::Author));
    EditText = new QLineEdit(this);
    EditText->setObjectName(u"EditText"_s);
    // The filter turns Enter into a search and Down into a move to the results.
    EditText->installEventFilter(this);
    CmbServer = new QComboBox(this);
    CmbServer->setObjectName(u"CmbServer"_s);
    BtSearch = plainButton(this, u"BtSearch"_s, u"检索(&S)"_s);
    BtServers = plainButton(this, u"BtServers"_s, u"服务器设置(&P)"_s);

    GridResult = new QTableWidget(0, 6, this);
    GridResult->setObjectName(u"GridResult"_s);
    GridResult->setHorizontalHeaderLabels({u"题名"_s, u"责任者"_s, u"出版社"_s, u"出版年"_s, u"ISBN"_s, u"服务器"_s});
    GridResult->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridResult->setSelectionMode(QAbstractItemView::SingleSelection);
    GridResult->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridResult->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    GridResult->verticalHeader()->hide();
    GridResult->installEventFilter(this);
    LbStatus = new QLabel(this);
    LbStatus->setObjectName(u"LbStatus"_s);
    LbStatus->setWordWrap(true);
    BtTake = plainButton(this, u"BtTake"_s, u"套录(&C)"_s);
    BtClose = plainButton(this, u"BtClose"_s, u"关闭(&E)"_s);

    connect(BtSearch, &QPushButton::clicked, this, &TFrmOnlineCatalogue::Search);
    connect(BtServers, &QPushButton::clicked, this, &TFrmOnlineCatalogue::EditServers);
    connect(GridResult, &QTableWidget::cellDoubleClicked, this, &TFrmOnlineCatalogue::Take);
    connect(BtTake, &QPushButton::clicked, this, &TFrmOnlineCatalogue::Take);
    connect(BtClose, &QPushButton::clicked, this, &QDialog::reject);

    auto *query = new QHBoxLayout;
    query->addWidget(CmbKind);
    query->addWidget(EditText, 1);
    query->addWidget(new QLabel(u"服务器:"_s, this));
    query->addWidget(CmbServer);
    query->addWidget(BtSearch);
    query->addWidget(BtServers);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(LbStatus, 1);
    buttons->addWidget(BtTake);
    buttons->addWidget(BtClose);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(query);
    layout->addWidget(GridResult, 1);
    layout->addLayout(buttons);
    resize(860, 420);
}

void TFrmOnlineCatalogue::InitForm()
{
    TFrmBaseD::InitForm();
    EditText->setFocus();
    EditText->selectAll();
}

void TFrmOnlineCatalogue::LoadServers()
{
    m_servers = CatalogueServers::load(programFolder());
    CmbServer->clear();
    CmbServer->addItem(u"全部"_s, kAllServers);
    // Each server item's data is its index in m_servers, which Search compares with the loop
    // index.
    for (int i = 0; i < m_servers.size(); ++i)
        CmbServer->addItem(m_servers[i].name, i);
    if (m_servers.isEmpty())
        LbStatus->setText(u"尚未设置联机编目服务器，请按“服务器设置”增加"_s);
}

void TFrmOnlineCatalogue::EditServers()
{
    TFrmCatalogueServerSet servers(context(), this);
    // The list is reloaded only when the settings dialog is accepted.
    if (servers.exec() == QDialog::Accepted)
        LoadServers();
}

void TFrmOnlineCatalogue::Search()
{
    const QString text = EditText->text().trimmed();
    if (text.isEmpty()) {
        prompt().info(u"请输入检索词！"_s);
        EditText->setFocus();
        return;
    }
    if (m_servers.isEmpty()) {
        prompt().info(u"尚未设置联机编目服务器，请按“服务器设置”增加"_s);
        return;
    }
    // The old search is stopped first. The new flag is a separate object, so older tasks keep
    // seeing their own raised flag.
    StopWaiting();
    m_cancel = std::make_shared<std::atomic_bool>(false);
    // This number goes to every watcher of the search, and ShowAnswer drops answers whose number
    // is not current.
    const quint64 search = ++m_search;
    m_books.clear();
    m_failures.clear();
    GridResult->setRowCount(0);

    const auto kind = Z3950Search::Kind(CmbKind->currentData().toInt());
    const int only = CmbServer->currentData().toInt();
    Z3950Search::Options options;
    options.timeoutSeconds = TimeoutSeconds;
    // m_waiting counts the tasks started below, and each answer lowers it by one.
    m_waiting = 0;
    for (int i = 0; i < m_servers.size(); ++i) {
        // only is kAllServers or a single index, so either every server or exactly one is asked.
        if (only != kAllServers && only != i)
            continue;
        auto promise = std::make_shared<QPromise<Z3950Search::Answer>>();
        auto *watcher = new QFutureWatcher<Z3950Search::Answer>(this);
        connect(watcher, &QFutureWatcher<Z3950Search::Answer>::finished, this, [this, watcher, search] {
            // The handler runs on the GUI thread. It shows the answer only when the promise holds
            // a result, then deletes the watcher.
            if (watcher->future().resultCount() > 0)
                ShowAnswer(search, watcher->result());
            watcher->deleteLater();
        });
        watcher->setFuture(promise->future());
        promise->start();
        // The task takes its own copies of the server, text and options. Its share of the cancel
        // flag keeps that flag alive even after the dialog is gone.
        QThreadPool::globalInstance()->start([promise, server = m_servers[i], kind, text, options, cancel = m_cancel] {
            promise->addResult(Z3950Search::search(server, kind, text, options, cancel.get()));
            promise->finish();
        });
        ++m_waiting;
    }
    LbStatus->setText(u"正在检索……"_s);
}

// Whatever is still on its way is no longer waited for; the searches give up at their
// next step or their time-out.
void TFrmOnlineCatalogue::StopWaiting()
{
    if (m_cancel)
        m_cancel->store(true);
    // Raising the number makes every answer still on its way fail the check in ShowAnswer.
    ++m_search;
    m_waiting = 0;
}

void TFrmOnlineCatalogue::ShowAnswer(quint64 search, const Z3950Search::Answer &answer)
{
    // An answer of an earlier search is ignored and does not change m_waiting.
    if (search != m_search)
        return;
    --m_waiting;
    if (!answer.error.isEmpty())
        m_failures << answer.error;
    for (const MarcBook &book : answer.books) {
        const int row = GridResult->rowCount();
        GridResult->insertRow(row);
        // The cells follow the header order, and the last one names the server that answered.
        const QStringList cells{book.text(MarcBook::Name),      book.text(MarcBook::Writer),
                                book.text(MarcBook::Publisher), book.text(MarcBook::PubDate),
                                book.text(MarcBook::BookIsbn),  answer.server};
        for (int column = 0; column < cells.size(); ++column)
            GridResult->setItem(row, column, new QTableWidgetItem(cells[column]));
        // m_books gets one entry per grid row in the same order, so Take can use the grid's row
        // number as an index into it.
        m_books << book;
    }
    // The first row is selected only when nothing is selected yet, so later answers do not move
    // the operator's choice.
    if (GridResult->currentRow() < 0 && GridResult->rowCount() > 0)
        GridResult->setCurrentCell(0, 0);

    // Example: with two servers asked and the first answering with 3 books, the status reads
    // 正在检索……已找到 3 条 until the second answers.
    QString status =
        m_waiting > 0 ? u"正在检索……已找到 %1 条"_s.arg(m_books.size()) : u"检索完毕，找到 %1 条"_s.arg(m_books.size());
    for (const QString &failure : m_failures)
        status += u'\n' + failure;
    LbStatus->setText(status);
    // The message box appears only once every server has answered and none found a book; it shows
    // the failures when there are any.
    if (m_waiting == 0 && m_books.isEmpty())
        prompt().info(m_failures.isEmpty() ? u"没有找到符合条件的书目记录"_s : m_failures.join(u'\n'));
}

void TFrmOnlineCatalogue::Take()
{
    const int row = GridResult->currentRow();
    // A row with no matching book does nothing.
    if (row < 0 || row >= m_books.size())
        return;
    Chosen = m_books[row];
    accept();
}

void TFrmOnlineCatalogue::done(int result)
{
    // done is reached on accept, reject and closing alike, so every way out stops the waiting.
    StopWaiting();
    TFrmBaseD::done(result);
}

bool TFrmOnlineCatalogue::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (watched == EditText && enter) {
            Search();
            return true;
        }
        // Down moves to the results only when there are rows.
        if (watched == EditText && key == Qt::Key_Down && GridResult->rowCount() > 0) {
            GridResult->setFocus();
            return true;
        }
        // Enter in the results takes the selected book, the same as a double click.
        if (watched == GridResult && enter) {
            Take();
            return true;
        }
    }
    return TFrmBaseD::eventFilter(watched, event);
}

} // namespace tarvo::gui

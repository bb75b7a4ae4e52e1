/*
 * Edits the list of catalogue servers kept in the program folder: the list widget on the left
 * names them, and the form on the right shows the one selected. m_servers is the working copy, and
 * m_shown is the index whose values the form holds. Before the form shows another row, TakeServer
 * writes the form back into m_servers[m_shown]. Nothing reaches disk until 确定, which checks the
 * whole list and saves it, staying open on a refusal or a failed save.
 */
#include "CatalogueServerSet.h"

#include "gui/controls/ToolButtons.h"

#include "core/app/ProgramFolder.h"
#include "core/app/Prompt.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarvo::gui {

namespace {

// Each enum value is stored as an int in the item data, which choose and chosen look up and cast
// back.
template <class Enum> void addChoices(QComboBox *box, std::initializer_list<std::pair<QString, Enum>> choices)
{
    for (const auto &[text, value] : choices)
        box->addItem(text, QVariant::fromValue(int(value)));
}

template <class Enum> void choose(QComboBox *box, Enum value)
{
    // findData gives -1 for a value with no entry, so such a value shows the first choice; once
    // taken back it is kept as that choice.
    box->setCurrentIndex(std::max(0, box->findData(int(value))));
}

template <class Enum> Enum chosen(const QComboBox *box)
{
    return Enum(box->currentData().toInt());
}

} // namespace

TFrmCatalogueServerSet::TFrmCatalogueServerSet(WindowContext &context, QWidget *parent)
    : TFrmBaseD(context, parent)
    , m_servers(CatalogueServers::load(programFolder()))
{
    setObjectName(u"FrmCatalogueServerSet"_s);
    setWindowTitle(u"联机编目服务器"_s);
    BuildForm();
    for (const CatalogueServer &s : m_servers)
        ListServers->addItem(s.name);
    connect(ListServers, &QListWidget::currentRowChanged, this, &TFrmCatalogueServerSet::ShowServer);
    // setCurrentRow(0) already fires ShowServer through the signal; the direct call covers an
    // empty list, where the row stays -1, no signal fires, and the form must be blanked and
    // disabled.
    ListServers->setCurrentRow(m_servers.isEmpty() ? -1 : 0);
    ShowServer(ListServers->currentRow());
}

void TFrmCatalogueServerSet::BuildForm()
{
    ListServers = new QListWidget(this);
    ListServers->setObjectName(u"ListServers"_s);
    const auto edit = [this](const QString &name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(name);
        return e;
    };
    EditName = edit(u"EditName"_s);
    EditHost = edit(u"EditHost"_s);
    SpinPort = new QSpinBox(this);
    SpinPort->setObjectName(u"SpinPort"_s);
    // Ports outside 1 to 65535 are clamped by the spin box when a server is shown.
    SpinPort->setRange(1, 65535);
    EditDatabase = edit(u"EditDatabase"_s);
    CmbProtocol = new QComboBox(this);
    CmbProtocol->setObjectName(u"CmbProtocol"_s);
    addChoices(CmbProtocol, {std::pair{u"Z39.50"_s, CatalogueServer::Protocol::Z3950},
                             std::pair{u"SRU"_s, CatalogueServer::Protocol::Sru}});
    CmbSyntax = new QComboBox(this);
    CmbSyntax->setObjectName(u"CmbSyntax"_s);
    addChoices(CmbSyntax, {std::pair{u"UNIMARC/CNMARC"_s, CatalogueServer::Syntax::Unimarc},
                           std::pair{u"MARC 21"_s, CatalogueServer::Syntax::Marc21}});
    CmbCharset = new QComboBox(this);
    CmbCharset->setObjectName(u"CmbCharset"_s);
    addChoices(CmbCharset, {std::pair{u"UTF-8"_s, MarcEncoding::Utf8}, std::pair{u"GBK"_s, MarcEncoding::Gbk},
                            std::pair{u"MARC-8"_s, MarcEncoding::Marc8}});
    EditUser = edit(u"EditUser"_s);
    EditPassword = edit(u"EditPassword"_s);
    EditPassword->setEchoMode(QLineEdit::Password);

    auto *form = new QFormLayout;
    form->addRow(u"名称:"_s, EditName);
    form->addRow(u"地址:"_s, EditHost);
    form->addRow(u"端口:"_s, SpinPort);
    form->addRow(u"数据库:"_s, EditDatabase);
    form->addRow(u"协议:"_s, CmbProtocol);
    form->addRow(u"记录格式:"_s, CmbSyntax);
    form->addRow(u"字符集:"_s, CmbCharset);
    form->addRow(u"用户名:"_s, EditUser);
    form->addRow(u"密码:"_s, EditPassword);

    BtAdd = plainButton(this, u"BtAdd"_s, u"增加(&A)"_s);
    BtDelete = plainButton(this, u"BtDelete"_s, u"删除(&D)"_s);
    BtOk = plainButton(this, u"BtOk"_s, u"确定(&O)"_s);
    BtCancel = plainButton(this, u"BtCancel"_s, u"取消(&C)"_s);
    connect(BtAdd, &QPushButton::clicked, this, &TFrmCatalogueServerSet::AddServer);
    connect(BtDelete, &QPushButton::clicked, this, &TFrmCatalogueServerSet::DeleteServer);
    connect(BtOk, &QPushButton::clicked, this, &TFrmCatalogueServerSet::Confirm);
    connect(BtCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {BtAdd, BtDelete})
        buttons->addWidget(b);
    buttons->addStretch();
    for (QPushButton *b : {BtOk, BtCancel})
        buttons->addWidget(b);
    auto *top = new QHBoxLayout;
    top->addWidget(ListServers, 1);
    top->addLayout(form, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    resize(560, 340);
}

void TFrmCatalogueServerSet::ShowServer(int row)
{
    // The form is taken back before m_shown moves, so the edits land in the server they were made
    // on.
    TakeServer();
    m_shown = row;
    // With no valid row the form shows an empty server, and every box and 删除 are disabled.
    const bool any = row >= 0 && row < m_servers.size();
    const CatalogueServer s = any ? m_servers[row] : CatalogueServer{};
    for (QWidget *w : std::initializer_list<QWidget *>{EditName, EditHost, SpinPort, EditDatabase, CmbProtocol,
                                                       CmbSyntax, CmbCharset, EditUser, EditPassword, BtDelete})
        w->setEnabled(any);
    EditName->setText(s.name);
    EditHost->setText(s.host);
    SpinPort->setValue(s.port);
    EditDatabase->setText(s.database);
    choose(CmbProtocol, s.protocol);
    choose(CmbSyntax, s.syntax);
    choose(CmbCharset, s.encoding);
    EditUser->setText(s.user);
    EditPassword->setText(s.password);
}

// What the form shows goes back into the server it shows.
void TFrmCatalogueServerSet::TakeServer()
{
    if (m_shown < 0 || m_shown >= m_servers.size())
        return;
    CatalogueServer &s = m_servers[m_shown];
    // Name, host and database are trimmed; user and password are kept exactly as typed.
    s.name = EditName->text().trimmed();
    s.host = EditHost->text().trimmed();
    s.port = SpinPort->value();
    s.database = EditDatabase->text().trimmed();
    s.protocol = chosen<CatalogueServer::Protocol>(CmbProtocol);
    s.syntax = chosen<CatalogueServer::Syntax>(CmbSyntax);
    s.encoding = chosen<MarcEncoding>(CmbCharset);
    s.user = EditUser->text();
    s.password = EditPassword->text();
    // The list entry follows a rename at once.
    ListServers->item(m_shown)->setText(s.name);
}

void TFrmCatalogueServerSet::AddServer()
{
    TakeServer();
    CatalogueServer s;
    s.name = u"新服务器"_s;
    // The server is appended before its list entry, so the ShowServer that setCurrentRow fires
    // finds it in m_servers.
    m_servers << s;
    ListServers->addItem(s.name);
    ListServers->setCurrentRow(int(m_servers.size()) - 1);
    // Its placeholder name is selected for overtyping.
    EditName->setFocus();
    EditName->selectAll();
}

void TFrmCatalogueServerSet::DeleteServer()
{
    const int row = m_shown;
    if (row < 0 || row >= m_servers.size())
        return;
    m_shown = -1; // gone: nothing to take back from the form
    // Removed from m_servers before the list, so both agree on indices when takeItem moves the
    // current row and fires ShowServer; with m_shown at -1 that ShowServer writes the form into no
    // server, where it would otherwise overwrite the server now at this index.
    m_servers.removeAt(row);
    delete ListServers->takeItem(row);
    // Shows whichever row the list moved to, or blanks the form when the list is now empty.
    ShowServer(ListServers->currentRow());
}

void TFrmCatalogueServerSet::Confirm()
{
    // The last edits in the form count before the check.
    TakeServer();
    if (const QString reason = CatalogueServers::check(m_servers); !reason.isEmpty()) {
        // A refusal from the check is shown and the dialog stays open for correction.
        prompt().info(reason);
        return;
    }
    if (const QString failure = CatalogueServers::save(programFolder(), m_servers); !failure.isEmpty()) {
        prompt().error(failure);
        return;
    }
    accept();
}

} // namespace tarvo::gui

#pragma once

#include "gui/framework/BaseD.h"

#include "core/catalogue/CatalogueServers.h"
#include "core/catalogue/Z3950Search.h"

#include <atomic>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tarvo::gui {

// 联机套录: finds a book in the union catalogues the desk knows (Z39.50 or SRU) by
// ISBN, title or author, and hands the chosen description to the editor. Each server
// is searched on a thread of its own and its records are listed as they arrive, so
// the window never waits on the network; closing it stops waiting.
class TFrmOnlineCatalogue : public TFrmBaseD
{
    Q_OBJECT
public:
    TFrmOnlineCatalogue(WindowContext &context, Z3950Search::Kind kind, const QString &text, QWidget *parent = nullptr);
    ~TFrmOnlineCatalogue() override;

    // The description taken, once the dialog is accepted.
    std::optional<MarcBook> Chosen;
    // Each server waits at most this long for an answer.
    int TimeoutSeconds = 20;

protected:
    void InitForm() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    void BuildForm();
    void LoadServers();
    void EditServers();
    void Search();
    void StopWaiting();
    void ShowAnswer(quint64 search, const Z3950Search::Answer &answer);
    void Take();

    QList<CatalogueServer> m_servers;
    QList<MarcBook> m_books; // by row of the list
    QStringList m_failures;
    quint64 m_search = 0; // answers of an earlier search are dropped
    int m_waiting = 0;
    std::shared_ptr<std::atomic_bool> m_cancel;

    QComboBox *CmbKind;
    QLineEdit *EditText;
    QComboBox *CmbServer;
    QPushButton *BtSearch;
    QPushButton *BtServers;
    QTableWidget *GridResult;
    QLabel *LbStatus;
    QPushButton *BtTake;
    QPushButton *BtClose;
};

} // namespace tarvo::gui

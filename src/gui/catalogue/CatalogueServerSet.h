#pragma once

#include "gui/framework/BaseD.h"

#include "core/catalogue/CatalogueServers.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace tarvo::gui {

// 联机编目服务器: the union catalogues this desk copies descriptions from. The list on
// the left, the server chosen in it on the right; "确定" checks and keeps the whole list.
class TFrmCatalogueServerSet : public TFrmBaseD
{
    Q_OBJECT
public:
    explicit TFrmCatalogueServerSet(WindowContext &context, QWidget *parent = nullptr);

private:
    void BuildForm();
    void ShowServer(int row);
    void TakeServer();
    void AddServer();
    void DeleteServer();
    void Confirm();

    QList<CatalogueServer> m_servers;
    int m_shown = -1;

    QListWidget *ListServers;
    QLineEdit *EditName;
    QLineEdit *EditHost;
    QSpinBox *SpinPort;
    QLineEdit *EditDatabase;
    QComboBox *CmbProtocol;
    QComboBox *CmbSyntax;
    QComboBox *CmbCharset;
    QLineEdit *EditUser;
    QLineEdit *EditPassword;
    QPushButton *BtAdd;
    QPushButton *BtDelete;
    QPushButton *BtOk;
    QPushButton *BtCancel;
};

} // namespace tarvo::gui

#pragma once

#include "gui/framework/BaseD.h"

#include <functional>

class QDateEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace tarvo::gui {

// 清理数据: deletes whole groups of data, or the returned loans of a period, after
// offering a backup (of a library file) and asking what goes and how many rows.
// 取消 is the default button: Enter alone never clears.
class TFrmClearData : public TFrmBaseD
{
    Q_OBJECT
public:
    explicit TFrmClearData(WindowContext &context, QWidget *parent = nullptr);

    // Backs the library up, as 数据备份 does; none: no backup is offered.
    std::function<void()> BackupFirst;

protected:
    void InitForm() override;

private:
    void BtOkClick();

    QRadioButton *RadioAll;
    QRadioButton *RadioCirculation;
    QRadioButton *RadioReturned;
    QDateEdit *DateFrom;
    QDateEdit *DateTo;
    QProgressBar *ProgressBar1;
    QPushButton *BtOk;
    QPushButton *BtCancel;
};

} // namespace tarvo::gui

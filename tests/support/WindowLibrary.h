#pragma once

#include "support/ScriptedPrompt.h"

#include "core/app/AppState.h"
#include "core/db/Database.h"
#include "core/db/DeliveredDatabase.h"
#include "gui/framework/WindowContext.h"

#include <QAbstractItemModel>
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

namespace tarvo::test {

// Puts every item model of the program's own in a window that is shown under
// QAbstractItemModelTester, which fails the test function on the first broken
// promise of the model (row counts, parents, signals around changes) from then on.
// Qt's own models (a combo box's, a dialog's) are Qt's to test.
class ModelWatch : public QObject
{
public:
    ModelWatch() { qApp->installEventFilter(this); }
    ~ModelWatch() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType())
            watch(static_cast<QWidget *>(watched)->window());
        return false;
    }

private:
    static void watch(QWidget *window)
    {
        const auto models = window->findChildren<QAbstractItemModel *>();
        for (QAbstractItemModel *model : models) {
            if (model->property(kWatched).toBool() ||
                !QByteArray(model->metaObject()->className()).startsWith("tarvo::"))
                continue;
            model->setProperty(kWatched, true);
            new QAbstractItemModelTester(model, QAbstractItemModelTester::FailureReportingMode::QtTest, model);
        }
    }

    static constexpr const char *kWatched = "tarvoModelTester";
};

// What a window test gives its windows: a fresh delivered library (SQLite, in a
// temporary folder), the state of the run and a scripted prompt. One per test function;
// a prompt shown inside an open transaction fails that function, and so does an item
// model of a shown window that breaks the model rules.
class WindowLibrary
{
public:
    WindowLibrary()
    {
        QTest::failOnWarning(
            QRegularExpression(u'^' + QRegularExpression::escape(QLatin1String(Prompt::kInsideTransaction))));
        const ConnectionTarget target{Engine::SQLite, m_folder.filePath(QStringLiteral("tarvo.dat")), false};
        DeliveredDatabase::create(target);
        db.open(target);
    }

    QString filePath(const QString &name) const { return m_folder.filePath(name); }
    QString text(const QString &sql, const QVariantList &params = {}) { return db.scalar(sql, params).toString(); }
    int count(const QString &sql, const QVariantList &params = {}) { return db.scalar(sql, params).toInt(); }

private:
    ModelWatch m_models;
    QTemporaryDir m_folder; // before the connection, which must close first

public:
    Database db;
    AppState state;
    ScriptedPrompt prompt;
    gui::WindowContext context{db, state, prompt};
};

} // namespace tarvo::test

#pragma once

// What the card and label tests share: rows held in a list, the delivered templates,
// and poppler's and zbar's command-line tools to read a PDF back.

#include "core/framework/GridData.h"
#include "report/CardTemplate.h"
#include "support/ListRows.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace tarvo::test {

using namespace Qt::StringLiterals;

// A template of resources/report/.
inline report::CardTemplate delivered(const QString &name)
{
    QString error;
    const auto layout = report::CardTemplate::load(
        QDir(QStringLiteral(TARVO_SOURCE_DIR)).filePath(u"resources/report/"_s + name), &error);
    EXPECT_TRUE(layout.has_value()) << error.toStdString();
    return layout.value_or(report::CardTemplate());
}

// What a command-line tool writes to its standard output.
inline QString run(const QString &program, const QStringList &arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    EXPECT_TRUE(tool.waitForFinished(120000)) << program.toStdString();
    EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit) << program.toStdString();
    return QString::fromUtf8(tool.readAllStandardOutput());
}

// The text of every page, as poppler reads it back from the file.
inline QStringList pdfPages(const QString &pdf)
{
    QStringList pages = run(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s}).split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

inline QString squeezed(QString text)
{
    return text.remove(QRegularExpression(u"\\s"_s));
}

// Every page of a PDF printed at 300 dpi, as a scanner would read it: each symbol zbar
// finds, in no particular order. Only the symbologies named are looked for.
inline QStringList scannedFromPdf(const QString &pdf, const QString &folder, const QStringList &symbologies)
{
    const QString stem = QDir(folder).filePath(u"scan"_s);
    run(u"pdftoppm"_s, {u"-r"_s, u"300"_s, u"-gray"_s, u"-png"_s, pdf, stem});
    QStringList arguments{u"--quiet"_s, u"--raw"_s, u"-Sdisable"_s};
    for (const QString &symbology : symbologies)
        arguments << u"-S%1.enable"_s.arg(symbology);
    const QStringList pages = QDir(folder).entryList({u"scan-*.png"_s}, QDir::Files, QDir::Name);
    EXPECT_FALSE(pages.isEmpty()) << pdf.toStdString();
    for (const QString &page : pages)
        arguments << QDir(folder).filePath(page);
    return run(u"zbarimg"_s, arguments).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace tarvo::test

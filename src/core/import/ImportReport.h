#pragma once

#include <QString>
#include <QStringList>

namespace tarvo {

// Cuts a text to `size` characters as the database counts them (code points);
// true when it was longer.
bool cutToSize(QString &text, int size);

// Adds a heading and the first lines of a list to an import's summary; a long list
// ends in an ellipsis, since the operator reads the summary in a message box.
void appendListed(QString &text, const QString &heading, const QStringList &lines);

} // namespace tarvo

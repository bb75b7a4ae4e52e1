#pragma once

#include <QList>

namespace tarvo {

class MarcBook;
class MarcField;

// Reads a MARC 21 record onto the columns a UNIMARC record fills (see MarcBook). The
// first field of a tag that has the subfield counts. An 880 field holding the
// vernacular (Chinese) form of a field it is linked to by $6 is read in preference,
// its subfields before the romanised ones. Values lose their ISBD punctuation and the
// blanks between Chinese words.
class Marc21Book
{
public:
    static MarcBook read(const QList<MarcField> &fields);

    // The fields with each linked 880 field merged into the field it stands for, and
    // an unlinked one read under the tag its $6 names.
    static QList<MarcField> withVernacular(const QList<MarcField> &fields);
};

} // namespace tarvo

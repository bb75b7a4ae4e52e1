#pragma once

#include <QString>

namespace tarvo::IsbdText {

// A MARC 21 value without the ISBD punctuation that ends it before the next element
// (" /", " :", " ;", " =", " +", a comma, a closing full point). A point that ends an
// initial ("J. R. R."), an ellipsis or a common abbreviation stays, and with
// `keepPoint` (extents and sizes: "244 p.", "19 cm.") every final point stays.
QString stripped(QString value, bool keepPoint = false);

// Chinese text without the blanks that some catalogues put between its words
// ("四川　人民　出版社"): a blank between two Han characters is dropped, blanks
// elsewhere (Latin words, Korean) stay.
QString withoutHanSpaces(const QString &value);

} // namespace tarvo::IsbdText

#pragma once

#include <QStringList>

namespace kestrava {

// The stream languages a subtitle tab can carry: 136 items, each a two-letter code, a blank and
// the language's name. The whole item is what a tab stores; the code is the text before the
// first blank.
const QStringList& subtitleLanguages();

// The 17 DivX subtitle types; item i stands for type i + 1.
const QStringList& subtitleTypes();

}  // namespace kestrava

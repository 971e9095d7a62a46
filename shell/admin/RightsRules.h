#pragma once

#include "data/RightsCatalogue.h"

#include <QStringList>

// The working list of a user's right keys after a box was ticked or unticked:
// ticking adds the box's key and the keys it needs, unticking removes its key
// and the keys that need it, one level deep. A key is never listed twice.
QStringList ApplyRightBoxClick(const QStringList& rights, const RightBox& box, bool ticked);

// The same for every box of a page, one after the other in display order
// (a "Tout sélectionner" box).
QStringList ApplyRightsPageClick(const QStringList& rights, int page, bool ticked);

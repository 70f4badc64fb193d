#pragma once

#include <QFont>
#include <QString>

namespace tav {

// The program names fonts that a Linux desktop rarely has ("Andale Mono",
// "Courier New"); free monospace families stand in for them. Call once the
// application object exists.
void installFontStandIns();

// Whether the family, or one of its stand-ins, is installed.
bool fontFamilyAvailable(const QString& family);

// A fixed-pitch font of the family (or its stand-in) at the given size.
QFont fixedPitchFont(const QString& family, qreal pointSize);

} // namespace tav

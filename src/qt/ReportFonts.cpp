/*
 * Maps the report font and Courier New to free monospace families through Qt's font substitution
 * table, and answers font checks against that table.
 */
#include "qt/ReportFonts.h"

#include "report/Printer.h"
#include <QFontDatabase>
#include <QStringList>

namespace tav {

void installFontStandIns()
{
    const QStringList standIns {QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")};
    for (const QString& family : {QString::fromLatin1(ReportFont), QStringLiteral("Courier New")}) {
        // Substitutions already set for a family are kept, so calling again changes nothing.
        if (QFont::substitutes(family).isEmpty())
            QFont::insertSubstitutions(family, standIns);
    }
}

bool fontFamilyAvailable(const QString& family)
{
    if (QFontDatabase::hasFamily(family))
        return true;
    const QStringList standIns = QFont::substitutes(family);
    for (const QString& standIn : standIns)
        if (QFontDatabase::hasFamily(standIn))
            return true;
    return false;
}

QFont fixedPitchFont(const QString& family, qreal pointSize)
{
    QFont font(family);
    // The TypeWriter hint and fixed pitch steer matching toward a monospace family when the named
    // one is missing.
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSizeF(pointSize);
    return font;
}

} // namespace tav

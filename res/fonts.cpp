#include "res/fonts.h"

namespace velmora {

QFont GothicUiFont(int pointSize)
{
    QFont font(QStringLiteral("IPAPGothic"), pointSize);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

QFont GothicFixedFont()
{
    QFont font(QStringLiteral("IPAGothic"));
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

}  // namespace velmora
